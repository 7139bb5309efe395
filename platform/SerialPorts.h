// Serial-ports port: open and configure a COM port, byte I/O, modem lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Handle.h"
#include "platform/OsResult.h"
#include "platform/ScopedHandle.h"

namespace suite {

// Values with the meaning Windows gives them in a DCB.
constexpr std::uint8_t NO_PARITY = 0;
constexpr std::uint8_t ONE_STOP_BIT = 0;
// GetCommModemStatus bit for the DSR line.
constexpr std::uint32_t MODEM_DSR_ON = 0x20;

struct SerialLineSettings {
  std::uint32_t baudRate;
  std::uint8_t byteSize;
  std::uint8_t parity;
  std::uint8_t stopBits;
};

struct SerialTimeouts {  // COMMTIMEOUTS, milliseconds
  std::uint32_t readInterval;
  std::uint32_t readTotalMultiplier;
  std::uint32_t readTotalConstant;
  std::uint32_t writeTotalMultiplier;
  std::uint32_t writeTotalConstant;
};

class ISerialPorts {
 public:
  virtual ~ISerialPorts() = default;

  // CreateFileA(name, GENERIC_READ | GENERIC_WRITE, no sharing, OPEN_EXISTING,
  // no flags: synchronous I/O). The port, or the system's error: a port
  // that does not exist gives os_error::FILE_NOT_FOUND, one that another
  // program holds open os_error::ACCESS_DENIED.
  virtual OsResult<PortHandle> Open(const std::string& name) = 0;
  // GetCommState, then SetCommState with these four fields changed and every
  // other field of the control block as read. Fails if either call fails.
  virtual OsStatus Configure(PortHandle port, const SerialLineSettings& line) = 0;
  // SetCommTimeouts.
  virtual OsStatus SetTimeouts(PortHandle port, const SerialTimeouts& timeouts) = 0;
  // ReadFile; *got is the number of bytes read (0 when the read time-out
  // passed without a byte). Bytes already queued at the port come at once,
  // up to `size`; the time-outs bound only the wait for the rest. Fails
  // when the call fails.
  virtual OsStatus Read(PortHandle port, void* buffer, std::size_t size, std::size_t* got) = 0;
  // ClearCommError: *queued is the number of bytes received and not yet
  // read (cbInQue), 0 when the call fails.
  virtual OsStatus GetQueued(PortHandle port, std::size_t* queued) = 0;
  // WriteFile; *written is what the system reports.
  virtual OsStatus Write(PortHandle port, const void* data, std::size_t size, std::size_t* written) = 0;
  // GetCommModemStatus.
  virtual OsStatus GetModemStatus(PortHandle port, std::uint32_t* status) = 0;
  // CloseHandle.
  virtual void Close(PortHandle port) = 0;
};

inline void CloseOwned(ISerialPorts& ports, PortHandle port) { ports.Close(port); }
using ScopedPort = ScopedHandle<ISerialPorts, PortHandle>;

}  // namespace suite
