// Device-I/O port on CreateFileA and DeviceIoControl.
#pragma once

#include "platform/DeviceIo.h"

namespace suite {

class Win32DeviceIo : public IDeviceIo {
 public:
  OsResult<DeviceHandle> Open(const std::string& name) override;
  OsStatus Control(DeviceHandle device, std::uint32_t code, void* buffer, std::uint32_t size,
                   std::uint32_t* returned) override;
  void Close(DeviceHandle device) override;
};

}  // namespace suite
