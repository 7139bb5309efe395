// Recording lock port for host tests.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Lock.h"

namespace suite {

// Every lock it makes records how often it was entered and left and how
// deeply it is held right now, so a test can ask, from inside another port's
// callback, whether the owner holds its lock at that moment.
class SimLockFactory : public ILockFactory {
 public:
  struct State {
    int enters = 0;
    int leaves = 0;
    int depth = 0;  // held while above 0
  };

  std::unique_ptr<ILock> CreateLock() override;

  // Test side: locks in the order they were made; a lock's state outlives it.
  std::size_t Count() const { return m_states.size(); }
  const State& Lock(std::size_t index) const { return *m_states.at(index); }
  // True when any lock made here is held.
  bool AnyHeld() const;
  // Runs at every Enter and Leave (index of the lock, true for Enter).
  std::function<void(std::size_t, bool)> onChange;

 private:
  std::vector<std::shared_ptr<State>> m_states;
};

}  // namespace suite
