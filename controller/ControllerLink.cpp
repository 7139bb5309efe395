// One connection to one touch controller.
#include "controller/ControllerLink.h"

namespace suite {

namespace {
// A receive on its own is bounded by the receiver's budget only.
constexpr std::uint32_t NO_TIME_LIMIT = 0xFFFFFFFFu;

bool IsKnownTransport(std::int32_t transport) {
  return transport == TRANSPORT_SERIAL || transport == TRANSPORT_DRIVER;
}

// The record of an open under way on this transport, before its first change.
HoldRecord OpenRecord(std::int32_t transport) {
  HoldRecord record;
  record.open = true;
  record.transport = static_cast<std::uint8_t>(transport);
  return record;
}
}  // namespace

CControllerLink::CControllerLink(const ControllerPorts& ports)
    : m_ports(ports),
      m_serial(ports.serialPorts, ports.desktopWindows, ports.clock),
      m_lock(ports.locks.CreateLock()) {}

CControllerLink::~CControllerLink() { CControllerLink::Close(); }

bool CControllerLink::Open(const CControllerInfo& info) {
  m_nLastOpenError = os_error::NONE;
  switch (info.GetTransport()) {
    case TRANSPORT_SERIAL:
      return OpenSerial(info);
    case TRANSPORT_DRIVER:
      return OpenDriver(info);
    default:
      return false;
  }
}

void CControllerLink::GiveBackDriver() {
  CTouchDriver& driver = m_ports.touchDriver;
  driver.OpenTouchDriver();
  driver.EnumerateDriverScreens();
  driver.SetDriverAccess(DRIVER_ACCESS_RELEASED);
  driver.CloseTouchDriver();
}

bool CControllerLink::OpenSerial(const CControllerInfo& info) {
  CTouchDriver& driver = m_ports.touchDriver;
  // Each change is noted before it is made: a holder that dies in between
  // leaves the next one a change too many to undo, never one too few.
  HoldRecord note = OpenRecord(TRANSPORT_SERIAL);
  note.accessTaken = true;
  note.loaderClosed = m_bLoaderClosed;
  NoteHold(note);
  driver.OpenTouchDriver();
  driver.EnumerateDriverScreens();
  driver.SetDriverAccess(DRIVER_ACCESS_MONITOR);
  if (!note.loaderClosed && m_serial.FindXyLoader() != NO_HANDLE) {
    note.loaderClosed = true;
    NoteHold(note);
  }
  bool loaderClosed = m_serial.StandAsideXyLoader();
  const OsResult<PortHandle> port = m_serial.OpenPort(info.GetName(), info.GetBaudRate());
  if (port) {
    if (loaderClosed) m_bLoaderClosed = true;
    if (note.loaderClosed != m_bLoaderClosed) {
      note.loaderClosed = m_bLoaderClosed;
      NoteHold(note);
    }
    m_hPort.Reset(port.Value());
    m_info = info;
    return true;
  }
  m_nLastOpenError = port.Error();
  // Nothing was taken: the XY-loader that this open closed comes back, as
  // it would at Close, and the driver gets the controller again.
  if (loaderClosed) m_serial.RestartXyLoader();
  GiveBackDriver();
  if (!m_bLoaderClosed) ClearHold();
  return false;
}

bool CControllerLink::OpenDriver(const CControllerInfo& info) {
  CTouchDriver& driver = m_ports.touchDriver;
  m_nSavedMode = NO_SAVED_MODE;
  if (driver.OpenTouchDriver() != DRIVER_OK) return false;
  m_bDriverHeld = true;
  if (driver.EnumerateDriverScreens() != DRIVER_OK) {
    // Nothing of the driver was changed yet, and without a screen this link
    // is never closed as a driver link: give the device back now, or it
    // stays open until some later open succeeds.
    driver.CloseTouchDriver();
    m_bDriverHeld = false;
    return false;
  }
  m_info = info;
  if (driver.GetScreenMode(0, &m_nSavedMode) != DRIVER_OK) return false;
  HoldRecord note = OpenRecord(TRANSPORT_DRIVER);
  note.modeSaved = true;
  note.savedMode = m_nSavedMode;
  NoteHold(note);
  if (driver.SetScreenMode(0, DRIVER_SCREEN_MONITOR_MODE) != DRIVER_OK) return false;
  if (driver.BeginScreen(0) != DRIVER_OK) {
    // The screen was switched to the monitor's mode: switch it back now, or
    // the next open would save the monitor's mode as the screen's own.
    driver.SetScreenMode(0, m_nSavedMode);
    return false;
  }
  note.accessTaken = true;
  NoteHold(note);
  driver.SetDriverAccess(DRIVER_ACCESS_MONITOR);
  return true;
}

void CControllerLink::Close() {
  LockGuard hold(*m_lock);
  CTouchDriver& driver = m_ports.touchDriver;
  switch (m_info.GetTransport()) {
    case TRANSPORT_SERIAL:
      m_hPort.Reset();
      if (m_bLoaderClosed) m_serial.RestartXyLoader();
      m_bLoaderClosed = false;
      driver.SetDriverAccess(DRIVER_ACCESS_RELEASED);
      driver.CloseTouchDriver();
      break;
    case TRANSPORT_DRIVER:
      if (!m_bDriverHeld) break;
      if (m_nSavedMode != NO_SAVED_MODE) driver.SetScreenMode(0, m_nSavedMode);
      driver.SetDriverAccess(DRIVER_ACCESS_RELEASED);
      driver.CloseTouchDriver();
      m_bDriverHeld = false;
      break;
    default:
      break;
  }
  // Last: a close cut short leaves the record for the next holder.
  ClearHold();
}

void CControllerLink::NoteHold(const HoldRecord& record) {
  if (m_ports.hold != nullptr) m_ports.hold->Note(record);
}

void CControllerLink::ClearHold() {
  if (m_ports.hold != nullptr && m_ports.hold->Current().open) m_ports.hold->Clear();
}

CControllerInfo CControllerLink::GetInfo() const { return m_info; }

bool CControllerLink::SendPacket(const ControllerPacket& packet) {
  switch (m_info.GetTransport()) {
    case TRANSPORT_SERIAL:
      return m_serial.WriteFrame(m_hPort.Get(), packet);
    case TRANSPORT_DRIVER:
      return m_ports.touchDriver.SendDriverPacket(packet);
    default:
      return false;
  }
}

bool CControllerLink::ReceivePacket(ControllerPacket& packet) {
  return ReceiveWithin(packet, m_ports.clock.GetTickCount(), NO_TIME_LIMIT, false, 0);
}

bool CControllerLink::ReceiveWithin(ControllerPacket& packet, std::uint32_t start, std::uint32_t limitMs,
                                    bool frameDue, std::uint8_t lastLetter) {
  switch (m_info.GetTransport()) {
    case TRANSPORT_SERIAL: {
      CFrameReceiver receiver;
      for (;;) {
        std::uint32_t elapsed = TicksSince(m_ports.clock, start);
        if (elapsed >= limitMs) return false;
        // Bytes on their way: the rest of the frame under way, or between
        // the frames of a reply the lead byte of the next. The last byte of
        // the frame that ends the exchange is waited for as it comes, so that
        // the exchange ends with it.
        std::size_t awaited = receiver.Awaited();
        if (awaited == 0 && frameDue) awaited = 1;
        if (awaited > 0 && lastLetter != 0 && receiver.Letter() == lastLetter) --awaited;
        std::uint8_t byte = 0;
        if (!m_serial.ReadByte(m_hPort.Get(), &byte, awaited, limitMs - elapsed)) return false;
        switch (receiver.Feed(byte, packet)) {
          case CFrameReceiver::Result::PACKET:
            return true;
          case CFrameReceiver::Result::GIVE_UP:
            return false;
          case CFrameReceiver::Result::MORE:
            break;
        }
      }
    }
    case TRANSPORT_DRIVER:
      return m_ports.touchDriver.ReceiveDriverPacket(packet);
    default:
      return false;
  }
}

bool CControllerLink::WaitForReply(ControllerPacket& packet, std::uint8_t letter) {
  // No receive can succeed on an unknown transport: fail now rather than
  // spin for the whole wait.
  if (!IsKnownTransport(m_info.GetTransport())) return false;
  IClock& clock = m_ports.clock;
  std::uint32_t start = clock.GetTickCount();
  bool frameDue = false;
  while (TicksSince(clock, start) < REPLY_WAIT_MS) {
    frameDue = ReceiveWithin(packet, start, REPLY_WAIT_MS, frameDue, letter);
    if (frameDue && packet.Letter() == letter) return true;
  }
  return false;
}

bool CControllerLink::Synchronize() {
  if (!SendPacket(MakeSyncCommand())) return false;
  // The wait takes up the acknowledgement and anything still queued; the
  // controller is usable whether or not the 'A' came.
  ControllerPacket scratch;
  WaitForReply(scratch, PACKET_LETTER_ACK);
  return true;
}

bool CControllerLink::Identify() {
  if (m_info.GetTransport() == TRANSPORT_SERIAL && !m_serial.IsDsrOn(m_hPort.Get())) return false;
  if (!Synchronize()) return false;
  if (!SendPacket(MakeIdentifyCommand())) return false;
  ControllerPacket identity;
  if (!WaitForReply(identity, PACKET_LETTER_IDENTITY)) return false;
  ControllerPacket scratch;
  if (!WaitForReply(scratch, PACKET_LETTER_ACK)) return false;
  m_info.SetType(ControllerTypeFromByte(m_info.GetTransport(), identity[7]));
  return true;
}

std::int32_t CControllerLink::Request(std::uint8_t index, ControllerPacket* records, std::int32_t capacity) {
  if (!SendPacket(MakeStatusRequest(index))) return 0;
  if (capacity < 0 || records == nullptr) capacity = 0;
  IClock& clock = m_ports.clock;
  std::uint32_t start = clock.GetTickCount();
  std::int32_t count = 0;
  for (std::uint32_t read = 0; read < REQUEST_MAX_PACKETS && TicksSince(clock, start) < REQUEST_MAX_MS; ++read) {
    if (count < capacity) {
      // 'T' and 'A' packets land in the slot after the last record and
      // are overwritten by the next packet.
      ControllerPacket& slot = records[count];
      if (!ReceiveWithin(slot, start, REQUEST_MAX_MS, read > 0, PACKET_LETTER_ACK)) return 0;
      if (slot.Letter() == PACKET_LETTER_ACK) return count;
      if (slot.Letter() != PACKET_LETTER_TOUCH) ++count;
    } else {
      ControllerPacket scratch;
      if (!ReceiveWithin(scratch, start, REQUEST_MAX_MS, read > 0, PACKET_LETTER_ACK)) return 0;
      if (scratch.Letter() == PACKET_LETTER_ACK) return capacity;
    }
  }
  // The controller kept sending without closing its reply.
  return 0;
}

}  // namespace suite
