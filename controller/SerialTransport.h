// The serial-port primitives of a controller link, and the exchange with the
// XY-loader application whose window holds the port until it is told to go.
#pragma once

#include <cstdint>
#include <string>

#include "controller/ControllerPacket.h"
#include "platform/Clock.h"
#include "platform/DesktopWindows.h"
#include "platform/Handle.h"
#include "platform/SerialPorts.h"

namespace suite {

// The line the controller speaks: 8 data bits, no parity, one stop bit.
constexpr std::uint8_t SERIAL_DATA_BITS = 8;
// Port time-outs in milliseconds: a 1-byte read gives up after 200 ms of
// silence, a 10-byte frame write after 1100 ms.
constexpr SerialTimeouts SERIAL_PORT_TIMEOUTS = {100, 100, 100, 100, 100};
// How long a serial open waits for the XY-loader window to go away.
constexpr std::uint32_t XY_LOADER_WAIT_MS = 30000;

extern const char* const XY_LOADER_WINDOW_CLASS;  // "RyxXyLdrAppClass"
extern const char* const POLYSCR_PROGRAM;         // "C:\Windows\System\Polyscr.exe"

class CSerialTransport {
 public:
  CSerialTransport(ISerialPorts& ports, IDesktopWindows& desktopWindows, IClock& clock);
  virtual ~CSerialTransport() = default;

  // Opens the port, reads its control block, sets the baud rate and 8N1,
  // and sets the time-outs. NO_HANDLE when any step fails; a port that was
  // opened but could not be configured is closed again at once, so that it
  // never stays locked.
  OsHandle OpenPort(const std::string& name, std::int32_t baudRate);
  // One byte; false when the read fails or the time-out passes without one.
  bool ReadByte(OsHandle port, std::uint8_t* byte);
  // The 10-byte frame in one write; true when the write call succeeds.
  bool WriteFrame(OsHandle port, const ControllerPacket& packet);
  // True when the modem lines can be read and DSR is on.
  bool IsDsrOn(OsHandle port);
  void ClosePort(OsHandle port);

  // Tells the XY-loader window (if there is one) to close, then waits up to
  // 30000 ms, 1 ms at a time, until there is none. True when a window was
  // told to close.
  bool StandAsideXyLoader();
  // Starts the Polyscr program unless an XY-loader window is there again.
  void RestartXyLoader();

 private:
  OsHandle FindXyLoader();

  ISerialPorts& m_ports;
  IDesktopWindows& m_desktopWindows;
  IClock& m_clock;
};

}  // namespace suite
