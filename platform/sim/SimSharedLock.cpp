// Shared locks and records for host tests.
#include "platform/sim/SimSharedLock.h"

#include <algorithm>

namespace suite {

// Marks the program ended first, so that destroying its handles later changes nothing. Each lock
// it held becomes free and abandoned, so the next Take reports ABANDONED. Each lock loses the
// program's handle count, and a lock that no program keeps open is erased.
void SimSharedWorld::EndProgram(int program) {
  m_ended.insert(program);
  for (auto it = m_locks.begin(); it != m_locks.end();) {
    LockState& state = it->second;
    if (state.holder == program) {
      state.holder = 0;
      state.depth = 0;
      state.abandoned = true;
    }
    state.handles.erase(program);
    // erase hands back the following iterator, so the loop advances whether or not the entry was
    // removed.
    it = state.handles.empty() ? m_locks.erase(it) : std::next(it);
  }
}

int SimSharedWorld::Holder(const std::string& name) const {
  const LockState* state = Lock(name);
  return state != nullptr ? state->holder : 0;
}

const SimSharedWorld::LockState* SimSharedWorld::Lock(const std::string& name) const {
  const auto it = m_locks.find(name);
  return it != m_locks.end() ? &it->second : nullptr;
}

std::vector<std::uint8_t> SimSharedWorld::Record(const std::string& name) const {
  const auto it = m_records.find(name);
  return it != m_records.end() ? it->second : std::vector<std::uint8_t>();
}

class SimSharedLockHandle : public ISharedLock {
 public:
  SimSharedLockHandle(SimSharedLocks& owner, std::string name) : m_owner(owner), m_strName(std::move(name)) {}
  ~SimSharedLockHandle() override {
    SimSharedWorld& world = m_owner.m_world;
    // EndProgram has already dropped this program's handle counts, so there is nothing left to
    // count down.
    if (world.HasEnded(m_owner.m_nProgram)) return;  // its handles went with it
    const auto it = world.m_locks.find(m_strName);
    if (it == world.m_locks.end()) return;
    // As on Windows, closing the handle does not release a lock still held:
    // it stays held until the program ends.
    SimSharedWorld::LockState& state = it->second;
    // One program may open the same name several times, so handles counts per program. The entry
    // goes at zero, which keeps handles.empty() meaning that no program has the lock open.
    if (--state.handles[m_owner.m_nProgram] <= 0) state.handles.erase(m_owner.m_nProgram);
    // A lock that is still held outlives its last handle and is only erased through EndProgram.
    if (state.handles.empty() && state.holder == 0) world.m_locks.erase(it);
  }

  // A scheduled TAKE fault fails before the lock is looked at. The holder may take again, which
  // raises depth. On a clock whose Sleep advances ticks by exactly the time asked, waitMs 25
  // checks at 0, 10 and 20, sleeps min(10, 5) = 5, and returns BUSY at 25.
  LockTake Take(std::uint32_t waitMs) override {
    if (m_owner.m_faults.Next(SharedOp::TAKE)) return LockTake::FAILED;
    IClock& clock = m_owner.m_clock;
    const std::uint32_t start = clock.GetTickCount();
    for (;;) {
      SimSharedWorld::LockState* state = Find();
      // The lock can vanish during the wait, for example when this program is ended by an event
      // that runs while it sleeps.
      if (state == nullptr) return LockTake::FAILED;
      if (state->holder == 0 || state->holder == m_owner.m_nProgram) {
        state->holder = m_owner.m_nProgram;
        ++state->depth;
        ++state->takes;
        // Abandonment is reported to the first taker only and is then cleared.
        const bool abandoned = state->abandoned;
        state->abandoned = false;
        return abandoned ? LockTake::ABANDONED : LockTake::TAKEN;
      }
      // Unsigned subtraction gives the right elapsed time even across a tick counter wrap.
      const std::uint32_t waited = clock.GetTickCount() - start;
      if (waited >= waitMs) return LockTake::BUSY;
      clock.Sleep(std::min(SimSharedLocks::WAIT_STEP_MS, waitMs - waited));
    }
  }

  void Release() override {
    SimSharedWorld::LockState* state = Find();
    if (state == nullptr || state->holder != m_owner.m_nProgram) return;
    // Takes and releases pair up. A release by a program that is not the holder, or one beyond the
    // last take, does nothing.
    if (--state->depth <= 0) {
      state->depth = 0;
      state->holder = 0;
    }
  }

 private:
  SimSharedWorld::LockState* Find() {
    const auto it = m_owner.m_world.m_locks.find(m_strName);
    return it != m_owner.m_world.m_locks.end() ? &it->second : nullptr;
  }

  SimSharedLocks& m_owner;
  std::string m_strName;
};

OsStatus SimSharedLocks::Open(const char* name, std::unique_ptr<ISharedLock>& lock) {
  // The handle is cleared first, so a failed open leaves the caller with none.
  lock.reset();
  const OsStatus fault = m_faults.NextStatus(SharedOp::OPEN, os_error::ACCESS_DENIED);
  if (!fault) return fault;
  // operator[] creates the lock on its first open. Counting the handle keeps the lock alive until
  // the handle's destructor counts it down.
  ++m_world.m_locks[name].handles[m_nProgram];
  lock = std::make_unique<SimSharedLockHandle>(*this, name);
  return OsStatus();
}

OsResult<bool> SimSharedLocks::Exists(const char* name) {
  const OsStatus fault = m_faults.NextStatus(SharedOp::EXISTS, os_error::ACCESS_DENIED);
  if (!fault) return fault;
  return m_world.LockExists(name);
}

OsResult<std::size_t> SimSharedLocks::Read(const char* name, std::uint8_t* bytes, std::size_t capacity) {
  const OsStatus fault = m_faults.NextStatus(SharedOp::READ, os_error::ACCESS_DENIED);
  if (!fault) return fault;
  const std::vector<std::uint8_t> record = m_world.Record(name);
  // A record longer than capacity is cut to capacity; a missing record reads as 0 bytes.
  const std::size_t count = std::min(capacity, record.size());
  std::copy(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(count), bytes);
  return count;
}

OsStatus SimSharedLocks::Write(const char* name, const std::uint8_t* bytes, std::size_t size) {
  const OsStatus fault = m_faults.NextStatus(SharedOp::WRITE, os_error::ACCESS_DENIED);
  if (!fault) return fault;
  std::vector<std::uint8_t>& record = m_world.m_records[name];
  // The record only grows. Writing 3 bytes over a 5-byte record replaces bytes 0 to 2 and keeps
  // bytes 3 and 4.
  if (record.size() < size) record.resize(size);
  std::copy(bytes, bytes + size, record.begin());
  return OsStatus();
}

}  // namespace suite
