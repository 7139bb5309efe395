// Serial-ports port on the Win32 communications API.
#pragma once

#include "platform/SerialPorts.h"

namespace suite {

class Win32SerialPorts : public ISerialPorts {
 public:
  PortHandle Open(const std::string& name) override;
  bool Configure(PortHandle port, const SerialLineSettings& line) override;
  bool SetTimeouts(PortHandle port, const SerialTimeouts& timeouts) override;
  bool Read(PortHandle port, void* buffer, std::size_t size, std::size_t* got) override;
  bool GetQueued(PortHandle port, std::size_t* queued) override;
  bool Write(PortHandle port, const void* data, std::size_t size, std::size_t* written) override;
  bool GetModemStatus(PortHandle port, std::uint32_t* status) override;
  void Close(PortHandle port) override;
};

}  // namespace suite
