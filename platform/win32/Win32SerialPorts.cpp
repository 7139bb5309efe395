// Serial-ports port on the Win32 communications API.
#include "platform/win32/Win32SerialPorts.h"

#include <windows.h>

#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32Result.h"

namespace suite {

// These constants equal the Win32 ones, so the line settings are copied into the DCB unchanged.
static_assert(NO_PARITY == NOPARITY && ONE_STOP_BIT == ONESTOPBIT, "line settings");
// Bits from GetModemStatus can be tested directly against MODEM_DSR_ON.
static_assert(MODEM_DSR_ON == MS_DSR_ON, "modem status");

namespace {
// One ReadFile or WriteFile call moves at most a DWORD's worth of bytes.
DWORD ClampToDword(std::size_t size) { return size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size); }
}  // namespace

// Share mode 0 opens the port exclusively, so a port already open elsewhere fails with the error
// that OpenedHandle takes from GetLastError.
OsResult<PortHandle> Win32SerialPorts::Open(const std::string& name) {
  HANDLE port = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  return OpenedHandle<PortHandle>(port);
}

// Reads the port's current state first, so every DCB field other than these four keeps the
// driver's value.
OsStatus Win32SerialPorts::Configure(PortHandle port, const SerialLineSettings& line) {
  DCB dcb;
  ZeroMemory(&dcb, sizeof dcb);
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(ToWin32(port), &dcb)) return StatusOf(FALSE);
  dcb.BaudRate = line.baudRate;
  dcb.ByteSize = line.byteSize;
  dcb.Parity = line.parity;
  dcb.StopBits = line.stopBits;
  return StatusOf(SetCommState(ToWin32(port), &dcb));
}

// All five fields are set, so the uninitialised structure is fully written before SetCommTimeouts.
OsStatus Win32SerialPorts::SetTimeouts(PortHandle port, const SerialTimeouts& timeouts) {
  COMMTIMEOUTS value;
  value.ReadIntervalTimeout = timeouts.readInterval;
  value.ReadTotalTimeoutMultiplier = timeouts.readTotalMultiplier;
  value.ReadTotalTimeoutConstant = timeouts.readTotalConstant;
  value.WriteTotalTimeoutMultiplier = timeouts.writeTotalMultiplier;
  value.WriteTotalTimeoutConstant = timeouts.writeTotalConstant;
  return StatusOf(SetCommTimeouts(ToWin32(port), &value));
}

// got is 0 on failure. A size above 0x10000000 is read in one call of at most that many bytes, so
// the caller must loop.
OsStatus Win32SerialPorts::Read(PortHandle port, void* buffer, std::size_t size, std::size_t* got) {
  DWORD read = 0;
  OsStatus status = StatusOf(ReadFile(ToWin32(port), buffer, ClampToDword(size), &read, nullptr));
  *got = status ? read : 0;
  return status;
}

// ClearCommError also clears the port's error state. queued is the count of received bytes not yet
// read, or 0 on failure.
OsStatus Win32SerialPorts::GetQueued(PortHandle port, std::size_t* queued) {
  DWORD errors = 0;
  COMSTAT comStatus;
  ZeroMemory(&comStatus, sizeof comStatus);
  OsStatus status = StatusOf(ClearCommError(ToWin32(port), &errors, &comStatus));
  *queued = status ? comStatus.cbInQue : 0;
  return status;
}

// written keeps the count even on failure, so a partial write stays visible.
OsStatus Win32SerialPorts::Write(PortHandle port, const void* data, std::size_t size, std::size_t* written) {
  DWORD count = 0;
  OsStatus status = StatusOf(WriteFile(ToWin32(port), data, ClampToDword(size), &count, nullptr));
  *written = count;
  return status;
}

// The status is stored on failure as well.
OsStatus Win32SerialPorts::GetModemStatus(PortHandle port, std::uint32_t* status) {
  DWORD lines = 0;
  OsStatus result = StatusOf(GetCommModemStatus(ToWin32(port), &lines));
  *status = lines;
  return result;
}

void Win32SerialPorts::Close(PortHandle port) { CloseHandle(ToWin32(port)); }

}  // namespace suite
