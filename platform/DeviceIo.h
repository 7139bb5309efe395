// Device-I/O port: open a device by name and send it control requests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Handle.h"

namespace suite {

class IDeviceIo {
 public:
  virtual ~IDeviceIo() = default;

  // CreateFileA(name, access 0, no sharing, OPEN_EXISTING,
  // FILE_ATTRIBUTE_NORMAL). NO_HANDLE on failure.
  virtual DeviceHandle Open(const std::string& name) = 0;
  // DeviceIoControl with one buffer as both input and output, the same size
  // for both. *returned is the number of bytes the device wrote back. False
  // when the call fails; LastError then tells why.
  virtual bool Control(DeviceHandle device, std::uint32_t code, void* buffer, std::uint32_t size,
                       std::uint32_t* returned) = 0;
  // GetLastError after a failed call.
  virtual std::uint32_t LastError() = 0;
  // CloseHandle.
  virtual void Close(DeviceHandle device) = 0;
};

}  // namespace suite
