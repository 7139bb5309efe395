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
}  // namespace

CSerialTransport::CSerialTransport(ISerialPorts& ports, IDesktopWindows& desktopWindows, IClock& clock)
    : m_ports(ports), m_desktopWindows(desktopWindows), m_clock(clock) {}

OsHandle CSerialTransport::OpenPort(const std::string& name, std::int32_t baudRate) {
  OsHandle port = m_ports.Open(name);
  if (port == NO_HANDLE) return NO_HANDLE;
  SerialLineSettings line{static_cast<std::uint32_t>(baudRate), SERIAL_DATA_BITS, NO_PARITY, ONE_STOP_BIT};
  if (m_ports.Configure(port, line) && m_ports.SetTimeouts(port, SERIAL_PORT_TIMEOUTS)) return port;
  m_ports.Close(port);
  return NO_HANDLE;
}

bool CSerialTransport::ReadByte(OsHandle port, std::uint8_t* byte) {
  std::size_t got = 0;
  return m_ports.Read(port, byte, 1, &got) && got == 1;
}

bool CSerialTransport::WriteFrame(OsHandle port, const ControllerPacket& packet) {
  std::uint8_t frame[SERIAL_FRAME_SIZE];
  BuildSerialFrame(packet, frame);
  std::size_t written = 0;
  return m_ports.Write(port, frame, sizeof frame, &written);
}

bool CSerialTransport::IsDsrOn(OsHandle port) {
  std::uint32_t status = 0;
  return m_ports.GetModemStatus(port, &status) && (status & MODEM_DSR_ON) != 0;
}

void CSerialTransport::ClosePort(OsHandle port) { m_ports.Close(port); }

OsHandle CSerialTransport::FindXyLoader() {
  return m_desktopWindows.FindWindowByClass(XY_LOADER_WINDOW_CLASS, XY_LOADER_TITLE);
}

bool CSerialTransport::StandAsideXyLoader() {
  bool closed = false;
  OsHandle window = FindXyLoader();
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
