// Recording lock port for host tests.
#include "platform/sim/SimLock.h"

namespace suite {

namespace {

// Each call updates the State it was made with before calling the factory's onChange, so the
// callback already sees the new depth; the factory shares that State, so it stays readable after
// the lock is destroyed.
class SimLock : public ILock {
 public:
  SimLock(SimLockFactory& factory, std::shared_ptr<SimLockFactory::State> state, std::size_t index)
      : m_factory(factory), m_pState(std::move(state)), m_nIndex(index) {}
  void Enter() override {
    ++m_pState->enters;
    ++m_pState->depth;
    if (m_factory.onChange) m_factory.onChange(m_nIndex, true);
  }
  void Leave() override {
    ++m_pState->leaves;
    --m_pState->depth;
    if (m_factory.onChange) m_factory.onChange(m_nIndex, false);
  }

 private:
  SimLockFactory& m_factory;
  std::shared_ptr<SimLockFactory::State> m_pState;
  std::size_t m_nIndex;
};

}  // namespace

std::unique_ptr<ILock> SimLockFactory::CreateLock() {
  m_states.push_back(std::make_shared<State>());
  // The index given is the State's position in m_states, the one Lock(index) and onChange use.
  return std::make_unique<SimLock>(*this, m_states.back(), m_states.size() - 1);
}

bool SimLockFactory::AnyHeld() const {
  for (const auto& state : m_states) {
    if (state->depth > 0) return true;
  }
  return false;
}

}  // namespace suite
