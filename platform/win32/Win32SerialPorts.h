// Serial-ports port on the Win32 communications API.
#pragma once

#include "platform/SerialPorts.h"

namespace suite {

// Holds no state. Each port is a handle from Open that the caller passes to every call and owns
// until Close.
class Win32SerialPorts : public ISerialPorts {
 public:
  OsResult<PortHandle> Open(const std::string& name) override;
  OsStatus Configure(PortHandle port, const SerialLineSettings& line) override;
  OsStatus SetTimeouts(PortHandle port, const SerialTimeouts& timeouts) override;
  // Read and Write report the bytes they moved through the out parameter, which may be fewer than
  // asked once the set timeouts expire.
  OsStatus Read(PortHandle port, void* buffer, std::size_t size, std::size_t* got) override;
  OsStatus GetQueued(PortHandle port, std::size_t* queued) override;
  OsStatus Write(PortHandle port, const void* data, std::size_t size, std::size_t* written) override;
  OsStatus GetModemStatus(PortHandle port, std::uint32_t* status) override;
  void Close(PortHandle port) override;
};

}  // namespace suite
