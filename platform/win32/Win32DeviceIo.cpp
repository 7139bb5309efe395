// Device-I/O port on CreateFileA and DeviceIoControl.
#include "platform/win32/Win32DeviceIo.h"

#include <windows.h>

#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32Result.h"

namespace suite {

OsResult<DeviceHandle> Win32DeviceIo::Open(const std::string& name) {
  // Access 0 opens the device for control codes only, with no read or write rights and no sharing.
  HANDLE device = CreateFileA(name.c_str(), 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return OpenedHandle<DeviceHandle>(device);
}

OsStatus Win32DeviceIo::Control(DeviceHandle device, std::uint32_t code, void* buffer, std::uint32_t size,
                                std::uint32_t* returned) {
  // returned must not be null; it is written whatever the outcome, starting from 0.
  DWORD count = 0;
  // The same buffer carries the input and receives the output, size bytes each way.
  OsStatus status = StatusOf(DeviceIoControl(ToWin32(device), code, buffer, size, buffer, size, &count, nullptr));
  *returned = count;
  return status;
}

void Win32DeviceIo::Close(DeviceHandle device) { CloseHandle(ToWin32(device)); }

}  // namespace suite
