// Device-I/O port: open a device by name and send it control requests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Handle.h"
#include "platform/OsResult.h"
#include "platform/ScopedHandle.h"

namespace suite {

class IDeviceIo {
 public:
  virtual ~IDeviceIo() = default;

  // CreateFileA(name, access 0, no sharing, OPEN_EXISTING,
  // FILE_ATTRIBUTE_NORMAL). The device, or the system's error
  // (os_error::FILE_NOT_FOUND where no driver serves the name).
  virtual OsResult<DeviceHandle> Open(const std::string& name) = 0;
  // DeviceIoControl with one buffer as both input and output, the same size
  // for both. *returned is the number of bytes the device wrote back. A
  // failure carries the driver's error code.
  virtual OsStatus Control(DeviceHandle device, std::uint32_t code, void* buffer, std::uint32_t size,
                           std::uint32_t* returned) = 0;
  // CloseHandle.
  virtual void Close(DeviceHandle device) = 0;
};

inline void CloseOwned(IDeviceIo& devices, DeviceHandle device) { devices.Close(device); }
using ScopedDevice = ScopedHandle<IDeviceIo, DeviceHandle>;

}  // namespace suite
