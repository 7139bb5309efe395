// Recording lock port for host tests.
#include "platform/sim/SimLock.h"

namespace suite {

namespace {

class SimLock : public ILock {
 public:
  SimLock(SimLockFactory& factory, std::shared_ptr<SimLockFactory::State> state, std::size_t index)
      : factory_(factory), state_(std::move(state)), index_(index) {}
  void Enter() override {
    ++state_->enters;
    ++state_->depth;
    if (factory_.onChange) factory_.onChange(index_, true);
  }
  void Leave() override {
    ++state_->leaves;
    --state_->depth;
    if (factory_.onChange) factory_.onChange(index_, false);
  }

 private:
  SimLockFactory& factory_;
  std::shared_ptr<SimLockFactory::State> state_;
  std::size_t index_;
};

}  // namespace

std::unique_ptr<ILock> SimLockFactory::CreateLock() {
  states_.push_back(std::make_shared<State>());
  return std::make_unique<SimLock>(*this, states_.back(), states_.size() - 1);
}

bool SimLockFactory::AnyHeld() const {
  for (const auto& state : states_) {
    if (state->depth > 0) return true;
  }
  return false;
}

}  // namespace suite
