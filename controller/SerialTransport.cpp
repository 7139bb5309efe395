// Serial-port primitives and the XY-loader exchange.
#include "controller/SerialTransport.h"

namespace suite {

const char* const XY_LOADER_WINDOW_CLASS = "RyxXyLdrAppClass";
const char* const POLYSCR_PROGRAM = "C:\\Windows\\System\\Polyscr.exe";

namespace {
const char OPEN_VERB[] = "open";
// Only a loader window with an empty title is the one to close.
const char XY_LOADER_TITLE[] = "";
constexpr std::uint32_t XY_LOADER_POLL_SLEEP_MS = 1;
// A start bit, 8 data bits and a stop bit.
constexpr std::uint64_t BITS_PER_BYTE = 10;
}  // namespace

CSerialTransport::CSerialTransport(ISerialPorts& ports, IDesktopWindows& desktopWindows, IClock& clock)
    : m_ports(ports), m_desktopWindows(desktopWindows), m_clock(clock) {}

OsResult<PortHandle> CSerialTransport::OpenPort(const std::string& name, std::int32_t baudRate) {
  DropReceived();
  const OsResult<PortHandle> opened = m_ports.Open(name);
  if (!opened) return opened.Status();
  // Closed again on every way out but success.
  ScopedPort port(m_ports, opened);
  SerialLineSettings line{static_cast<std::uint32_t>(baudRate), SERIAL_DATA_BITS, NO_PARITY, ONE_STOP_BIT};
  OsStatus status = m_ports.Configure(port.Get(), line);
  if (status) status = m_ports.SetTimeouts(port.Get(), SERIAL_PORT_TIMEOUTS);
  if (!status) return status;
  m_nBaudRate = line.baudRate;
  DiscardQueued(port.Get());
  return port.Release();
}

void CSerialTransport::DiscardQueued(PortHandle port) {
  // Windows empties a port's input when it is opened; a line that kept
  // what came while nobody held it (the rest of a reply to a program that
  // was ended in mid-exchange) would answer this link's first request
  // with another's bytes.
  std::uint8_t scrap[256];
  for (int reads = 0; reads < DISCARD_MAX_READS; ++reads) {
    std::size_t queued = 0;
    if (!m_ports.GetQueued(port, &queued) || queued == 0) return;
    std::size_t got = 0;
    const std::size_t want = queued < sizeof scrap ? queued : sizeof scrap;
    if (!m_ports.Read(port, scrap, want, &got) || got == 0) return;
  }
}

void CSerialTransport::DropReceived() {
  m_nReceivedNext = 0;
  m_nReceivedEnd = 0;
  m_hReceived = NO_HANDLE;
}

std::uint32_t CSerialTransport::LineMs(std::size_t bytes) const {
  if (m_nBaudRate == 0) return 0;
  std::uint64_t bits = static_cast<std::uint64_t>(bytes) * BITS_PER_BYTE * 1000u;
  std::uint64_t ms = (bits + m_nBaudRate - 1) / m_nBaudRate;
  return ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ms);
}

bool CSerialTransport::Fill(PortHandle port, std::size_t awaited, std::uint32_t maxWaitMs) {
  DropReceived();
  std::size_t queued = 0;
  // A port that cannot tell what it holds is read a byte at a time.
  bool known = m_ports.GetQueued(port, &queued).Ok();
  if (known && queued == 0 && awaited > 0) {
    // Bytes are on their way: give the line their time, so that they come
    // in one read rather than one wake-up each.
    std::uint32_t wait = LineMs(awaited);
    if (wait > maxWaitMs) wait = maxWaitMs;
    if (wait > 0) {
      m_clock.Sleep(wait);
      known = m_ports.GetQueued(port, &queued).Ok();
    }
  }
  std::size_t ask = known && queued > 0 ? queued : 1;
  if (ask > m_received.size()) ask = m_received.size();
  std::size_t got = 0;
  if (!m_ports.Read(port, m_received.data(), ask, &got) || got == 0) return false;
  // A port never reports more than it was asked for; should one do so, the
  // buffer still holds only what fits.
  m_nReceivedEnd = got < ask ? got : ask;
  m_hReceived = port;
  return true;
}

bool CSerialTransport::ReadByte(PortHandle port, std::uint8_t* byte, std::size_t awaited,
                                std::uint32_t maxWaitMs) {
  if (port != m_hReceived || m_nReceivedNext == m_nReceivedEnd) {
    if (!Fill(port, awaited, maxWaitMs)) return false;
  }
  *byte = m_received[m_nReceivedNext++];
  return true;
}

bool CSerialTransport::WriteFrame(PortHandle port, const ControllerPacket& packet) {
  std::uint8_t frame[SERIAL_FRAME_SIZE];
  BuildSerialFrame(packet, frame);
  std::size_t written = 0;
  return static_cast<bool>(m_ports.Write(port, frame, sizeof frame, &written));
}

bool CSerialTransport::IsDsrOn(PortHandle port) {
  std::uint32_t status = 0;
  return m_ports.GetModemStatus(port, &status) && (status & MODEM_DSR_ON) != 0;
}

void CSerialTransport::ClosePort(PortHandle port) {
  if (port == m_hReceived) DropReceived();
  m_ports.Close(port);
}

WindowHandle CSerialTransport::FindXyLoader() {
  return m_desktopWindows.FindWindowByClass(XY_LOADER_WINDOW_CLASS, XY_LOADER_TITLE);
}

bool CSerialTransport::StandAsideXyLoader() {
  bool closed = false;
  WindowHandle window = FindXyLoader();
  if (window != NO_HANDLE) {
    m_desktopWindows.SendWindowMessage(window, wm::DESTROY, 0, 0);
    closed = true;
  }
  std::uint32_t start = m_clock.GetTickCount();
  while (TicksSince(m_clock, start) < XY_LOADER_WAIT_MS) {
    if (FindXyLoader() == NO_HANDLE) break;
    m_clock.Sleep(XY_LOADER_POLL_SLEEP_MS);
  }
  return closed;
}

void CSerialTransport::RestartXyLoader() {
  if (FindXyLoader() != NO_HANDLE) return;
  m_desktopWindows.ShellExecuteFile(m_desktopWindows.GetDesktopWindow(), OPEN_VERB, POLYSCR_PROGRAM);
}

}  // namespace suite
