// Lock port: a lock that one object owns (a critical section on Windows).
//
// The objects that two threads share, and the lock that guards each, are
// these; every other object of the suite lives on one thread.
// - CBeamViewModel (beamview/BeamViewModel.h): the live view's worker
//   thread steps it while the window's thread reads snapshots and resets
//   the counts; its m_lock guards the state, grid, counts and busy ports
//   that both read, and its stop request is an atomic flag instead.
// - CQuietMessageBoxes (beamview/QuietMessageBoxes.h): the worker keeps the
//   texts of the boxes it does not show while the window reads them; its
//   m_lock guards the kept texts.
// One more object owns a lock without being shared: CControllerLink
// (controller/ControllerLink.h) holds its m_lock around Close, the one call
// that gives the serial port and the touch driver back. Each program uses
// its links from one thread (the monitor's window thread, the beam view's
// worker), so the lock never waits; it keeps Close whole should a link ever
// be used from a second thread.
// Programs (not threads) take turns on the controller through one lock
// between processes, the shared-lock port of platform/SharedLock.h, which
// CControllerLock (controller/ControllerLock.h) holds.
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
