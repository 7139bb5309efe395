// Shared locks and records for host tests: several simulated programs, each
// with its own SimSharedLocks, meet in one SimSharedWorld, as programs of
// several sessions meet in the system's global namespace.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/SharedLock.h"
#include "platform/sim/FaultSchedule.h"

namespace suite {

class SimSharedWorld {
 public:
  struct LockState {
    std::map<int, int> handles;  // per program, the handles it keeps open
    int holder = 0;              // the program that holds it; 0: free
    int depth = 0;               // takes by the holder not yet released
    bool abandoned = false;      // its holder ended while holding it
    int takes = 0;               // successful takes, over the lock's life
  };

  // A program ends outright: the locks it held are abandoned and its handles
  // close; a lock that nobody keeps open any more is gone.
  void EndProgram(int program);
  bool HasEnded(int program) const { return m_ended.count(program) != 0; }

  bool LockExists(const std::string& name) const { return m_locks.count(name) != 0; }
  // The program that holds the lock; 0 when it is free or does not exist.
  int Holder(const std::string& name) const;
  const LockState* Lock(const std::string& name) const;
  // The record's bytes; empty when there is none.
  std::vector<std::uint8_t> Record(const std::string& name) const;
  void PutRecord(const std::string& name, std::vector<std::uint8_t> bytes) { m_records[name] = std::move(bytes); }

 private:
  friend class SimSharedLocks;
  friend class SimSharedLockHandle;
  std::map<std::string, LockState> m_locks;
  std::map<std::string, std::vector<std::uint8_t>> m_records;
  std::set<int> m_ended;
};

enum class SharedOp { OPEN, EXISTS, TAKE, READ, WRITE };

// One program's view of the world. A take that finds the lock held waits on
// clock, in steps of WAIT_STEP_MS, so that events scheduled on a sim clock
// (another program releasing or ending) can free it during the wait.
class SimSharedLocks : public ISharedLocks, public ISharedRecords {
 public:
  static constexpr std::uint32_t WAIT_STEP_MS = 10;

  SimSharedLocks(SimSharedWorld& world, int program, IClock& clock)
      : m_world(world), m_nProgram(program), m_clock(clock) {}

  OsStatus Open(const char* name, std::unique_ptr<ISharedLock>& lock) override;
  OsResult<bool> Exists(const char* name) override;
  OsResult<std::size_t> Read(const char* name, std::uint8_t* bytes, std::size_t capacity) override;
  OsStatus Write(const char* name, const std::uint8_t* bytes, std::size_t size) override;

  int Program() const { return m_nProgram; }
  FaultSchedule& Faults() { return m_faults; }
  // Writes to records so far.
  int Writes() const { return m_faults.Calls(SharedOp::WRITE); }

 private:
  friend class SimSharedLockHandle;
  SimSharedWorld& m_world;
  int m_nProgram;
  IClock& m_clock;
  FaultSchedule m_faults;
};

}  // namespace suite
