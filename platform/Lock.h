// Lock port: a lock that one object owns (a critical section on Windows).
//
// The one owner is the controller link (CControllerLink::m_lock), by design:
// it holds its lock around Close, the one call that gives the serial port
// and the touch driver back. The monitor is a single-threaded program, so
// the lock never waits; it keeps Close whole should the link ever be used
// from a second thread. Nothing else takes a lock.
#pragma once

#include <memory>

namespace suite {

class ILock {
 public:
  virtual ~ILock() = default;
  virtual void Enter() = 0;
  virtual void Leave() = 0;
};

// Makes the locks that objects own for their whole life.
class ILockFactory {
 public:
  virtual ~ILockFactory() = default;
  virtual std::unique_ptr<ILock> CreateLock() = 0;
};

// Holds a lock for the life of a scope.
class LockGuard {
 public:
  explicit LockGuard(ILock& lock) : m_lock(lock) { m_lock.Enter(); }
  ~LockGuard() { m_lock.Leave(); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  ILock& m_lock;
};

}  // namespace suite
