// The touch controller taken in turns.
#include "controller/ControllerLock.h"

#include "controller/ControllerInfo.h"
#include "controller/ControllerLink.h"
#include "controller/SerialTransport.h"

namespace suite {

// Only the steps the record marks are redone. The driver is opened and its screens enumerated
// first, because SetScreenMode addresses screen 0 of that fresh table; it is closed again
// afterwards. The record is cleared only after both steps have run.
void PutControllerBack(const ControllerPorts& ports, const HoldRecord& left) {
  if (!left.open) return;
  CTouchDriver& driver = ports.touchDriver;
  if (left.modeSaved || left.accessTaken) {
    driver.OpenTouchDriver();
    driver.EnumerateDriverScreens();
    if (left.modeSaved) driver.SetScreenMode(0, left.savedMode);
    if (left.accessTaken) driver.SetDriverAccess(DRIVER_ACCESS_RELEASED);
    driver.CloseTouchDriver();
  }
  if (left.loaderClosed) {
    CSerialTransport serial(ports.serialPorts, ports.desktopWindows, ports.clock);
    serial.RestartXyLoader();
  }
  if (ports.hold != nullptr) ports.hold->Clear();
}

CControllerLock::CControllerLock(ISharedLocks& locks, const ControllerPorts& ports)
    : m_locks(locks), m_ports(ports) {}

CControllerLock::~CControllerLock() { Release(); }

bool CControllerLock::Open() {
  // Calling Open on a lock that is already open returns true and leaves m_nOpenError as it was.
  if (m_lock != nullptr) return true;
  const OsStatus opened = m_locks.Open(LOCK_NAME, m_lock);
  m_nOpenError = opened.Error();
  // On failure, any handle the port may have filled is dropped, so IsOpen stays false.
  if (!opened) m_lock.reset();
  return m_lock != nullptr;
}

ControllerTurn CControllerLock::Take(std::uint32_t waitMs) {
  // The flag only describes this call: it is cleared even when the result is BUSY or the lock is
  // already held.
  m_bPutBack = false;
  // There is no nesting count, so a single Release frees the lock however many times it was taken.
  if (m_bHeld) return ControllerTurn::TAKEN;
  if (!Open()) return ControllerTurn::UNAVAILABLE;
  const LockTake took = m_lock->Take(waitMs);
  if (took == LockTake::BUSY) return ControllerTurn::BUSY;
  if (took == LockTake::FAILED) return ControllerTurn::UNAVAILABLE;
  m_bHeld = true;
  HoldRecord left;
  // read is false when there is no record port or the record cannot be read.
  const bool read = m_ports.hold != nullptr && m_ports.hold->ReadLeft(left);
  if (took == LockTake::ABANDONED && !read) {
    // The holder died and what it changed cannot be read: at least the
    // driver's access goes back, which costs nothing when it was not taken.
    left.open = true;
    left.accessTaken = true;
  }
  // This also runs after a clean take when the previous holder's record is still open.
  if (left.open) {
    PutControllerBack(m_ports, left);
    m_bPutBack = true;
  }
  return ControllerTurn::TAKEN;
}

void CControllerLock::Release() {
  // Because of this guard, the destructor does nothing after an explicit Release.
  if (!m_bHeld) return;
  m_bHeld = false;
  if (m_lock != nullptr) m_lock->Release();
}

}  // namespace suite
