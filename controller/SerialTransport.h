// The serial-port primitives of a controller link, and the exchange with the
// XY-loader application whose window holds the port until it is told to go.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "controller/ControllerPacket.h"
#include "platform/Clock.h"
#include "platform/DesktopWindows.h"
#include "platform/Handle.h"
#include "platform/ScopedHandle.h"
#include "platform/SerialPorts.h"

namespace suite {

// The line the controller speaks: 8 data bits, no parity, one stop bit.
constexpr std::uint8_t SERIAL_DATA_BITS = 8;
// Port time-outs in milliseconds: a 1-byte read gives up after 200 ms of
// silence, a 10-byte frame write after 1100 ms.
constexpr SerialTimeouts SERIAL_PORT_TIMEOUTS = {100, 100, 100, 100, 100};
// Bytes one read takes from the port at most. What a read brings in beyond
// the frame under way waits in the transport for the next receive.
constexpr std::size_t SERIAL_RECEIVE_BUFFER_SIZE = 128;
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
  OsResult<PortHandle> OpenPort(const std::string& name, std::int32_t baudRate);
  // The next byte from the line. Bytes that an earlier read brought in come
  // first, one per call. Then the port is asked how many it holds, and all
  // of them (up to SERIAL_RECEIVE_BUFFER_SIZE) are taken in one read; with
  // none queued, a 1-byte read waits for the next byte under the port's
  // time-out (200 ms of silence).
  // `awaited` is the number of bytes the frame under way still lacks (0
  // between frames). When it is not 0 and nothing is queued, the line is
  // given the time those bytes take at the line rate (at most maxWaitMs)
  // before the port is asked again, so that the rest of the frame comes in
  // one read rather than one wake-up per byte.
  // False when a read fails or its time-out passes without a byte.
  bool ReadByte(PortHandle port, std::uint8_t* byte, std::size_t awaited = 0, std::uint32_t maxWaitMs = 0);
  // The 10-byte frame in one write; true when the write call succeeds.
  bool WriteFrame(PortHandle port, const ControllerPacket& packet);
  // True when the modem lines can be read and DSR is on.
  bool IsDsrOn(PortHandle port);
  // Closes the port; bytes still held from it are dropped with it.
  void ClosePort(PortHandle port);

  // Tells the XY-loader window (if there is one) to close, then waits up to
  // 30000 ms, 1 ms at a time, until there is none. True when a window was
  // told to close.
  bool StandAsideXyLoader();
  // Starts the Polyscr program unless an XY-loader window is there again.
  void RestartXyLoader();
  // The XY-loader's window, when it is open.
  WindowHandle FindXyLoader();

 private:
  // Reads and drops what the port holds already; at most this many reads,
  // so that a line that never falls silent cannot hold the open.
  static constexpr int DISCARD_MAX_READS = 16;
  void DiscardQueued(PortHandle port);
  // Brings the next bytes of the line into the empty buffer; false when
  // the read fails or brings none.
  bool Fill(PortHandle port, std::size_t awaited, std::uint32_t maxWaitMs);
  // Milliseconds that `bytes` take on the line, rounded up.
  std::uint32_t LineMs(std::size_t bytes) const;
  void DropReceived();

  ISerialPorts& m_ports;
  IDesktopWindows& m_desktopWindows;
  IClock& m_clock;
  // Bytes read from m_hReceived and not yet taken: m_received[m_nReceivedNext
  // .. m_nReceivedEnd).
  std::array<std::uint8_t, SERIAL_RECEIVE_BUFFER_SIZE> m_received = {};
  std::size_t m_nReceivedNext = 0;
  std::size_t m_nReceivedEnd = 0;
  PortHandle m_hReceived = NO_HANDLE;
  std::uint32_t m_nBaudRate = 0;
};

// A port that a transport opened, closed through its ClosePort so that the
// bytes still held from it go with it.
inline void CloseOwned(CSerialTransport& transport, PortHandle port) { transport.ClosePort(port); }
using ScopedTransportPort = ScopedHandle<CSerialTransport, PortHandle>;

}  // namespace suite
