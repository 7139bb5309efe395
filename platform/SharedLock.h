// Shared-lock port: one lock that programs take turns on whatever session
// or account they run in (a named mutex in the global namespace on
// Windows), and a small record beside it that every account may read and
// write and that outlives the programs (a file in the computer's common
// application data on Windows). A lock belongs to the thread that took it:
// it is taken and released on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/OsResult.h"

namespace suite {

enum class LockTake {
  TAKEN,      // the caller holds the lock now
  ABANDONED,  // the caller holds it now; the last holder ended while it held it
  BUSY,       // another holder kept it for the whole wait
  FAILED,     // the wait itself failed
};

class ISharedLock {
 public:
  virtual ~ISharedLock() = default;
  // Waits at most waitMs (0: only looks) for the lock.
  virtual LockTake Take(std::uint32_t waitMs) = 0;
  // Gives the lock up; the caller must hold it.
  virtual void Release() = 0;
};

class ISharedLocks {
 public:
  virtual ~ISharedLocks() = default;
  // Opens the lock of this name, or makes it (open to every account) when
  // there is none. The lock object lives while anyone keeps it open.
  virtual OsStatus Open(const char* name, std::unique_ptr<ISharedLock>& lock) = 0;
  // Whether a lock of this name exists now, without making one. A lock
  // that exists but may not be opened exists.
  virtual OsResult<bool> Exists(const char* name) = 0;
};

class ISharedRecords {
 public:
  virtual ~ISharedRecords() = default;
  // Reads the record of this name: up to capacity bytes, the count read
  // (0 when there is no record).
  virtual OsResult<std::size_t> Read(const char* name, std::uint8_t* bytes, std::size_t capacity) = 0;
  // Puts these bytes in the record's place, from its start; they stay
  // after the program ends and over a restart of the computer.
  virtual OsStatus Write(const char* name, const std::uint8_t* bytes, std::size_t size) = 0;
};

}  // namespace suite
