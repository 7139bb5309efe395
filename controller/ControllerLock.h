// The touch controller taken in turns: every program that exchanges with
// the controller holds one lock for it, in every session and account of
// the computer (lumwatch.exe for one poll or one search, beamview.exe for as
// long as it uses the controller). Whoever takes it after a holder that
// ended with the controller still taken puts the controller back first.
#pragma once

#include <cstdint>
#include <memory>

#include "controller/ControllerHold.h"
#include "controller/ControllerPorts.h"
#include "platform/SharedLock.h"

namespace suite {

enum class ControllerTurn {
  TAKEN,        // the caller may use the controller until it releases it
  BUSY,         // another program held it for the whole wait
  UNAVAILABLE,  // no lock could be had at all
};

// What the monitor's poll cycle needs of the lock; its tests put a scripted one in.
class IControllerLock {
 public:
  virtual ~IControllerLock() = default;
  // Waits at most waitMs (0: only looks). Take and Release on one thread.
  virtual ControllerTurn Take(std::uint32_t waitMs) = 0;
  // Gives the lock up; harmless when it is not held.
  virtual void Release() = 0;
  // The last take found the controller left taken by a holder that ended
  // and put it back.
  virtual bool PutBackOnLastTake() const { return false; }
};

// The controller put back as a clean close would have left it, after the
// holder that wrote left: its screen's own mode, the driver's access
// released, the XY-loader started again.
void PutControllerBack(const ControllerPorts& ports, const HoldRecord& left);

class CControllerLock final : public IControllerLock {
 public:
  // The lock's name; the shared-lock port puts it in the global namespace.
  static constexpr const char* LOCK_NAME = "QuelvarTouchController";

  // ports: the links' ports; their hold record is read after each take.
  CControllerLock(ISharedLocks& locks, const ControllerPorts& ports);
  // Releases the lock when it is held.
  ~CControllerLock() override;
  CControllerLock(const CControllerLock&) = delete;
  CControllerLock& operator=(const CControllerLock&) = delete;

  // Opens the lock, or makes it when no program has; it stays open as long
  // as this object lives. False when it cannot be had (OpenError says why).
  bool Open();
  bool IsOpen() const { return m_lock != nullptr; }
  OsError OpenError() const { return m_nOpenError; }

  // Opens first when needed. A holder that ended with the controller taken
  // (the lock abandoned, or the record of its open left open) is made good
  // before this returns TAKEN.
  ControllerTurn Take(std::uint32_t waitMs) override;
  void Release() override;
  bool IsHeld() const { return m_bHeld; }
  bool PutBackOnLastTake() const override { return m_bPutBack; }

 private:
  ISharedLocks& m_locks;
  const ControllerPorts& m_ports;
  std::unique_ptr<ISharedLock> m_lock;
  OsError m_nOpenError = os_error::NONE;
  bool m_bHeld = false;
  bool m_bPutBack = false;
};

}  // namespace suite
