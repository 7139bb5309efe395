// Serial-ports port on the Win32 communications API.
#pragma once

#include "platform/SerialPorts.h"

namespace suite {

class Win32SerialPorts : public ISerialPorts {
 public:
  OsHandle Open(const std::string& name) override;
  bool Configure(OsHandle port, const SerialLineSettings& line) override;
  bool SetTimeouts(OsHandle port, const SerialTimeouts& timeouts) override;
  bool Read(OsHandle port, void* buffer, std::size_t size, std::size_t* got) override;
  bool GetQueued(OsHandle port, std::size_t* queued) override;
  bool Write(OsHandle port, const void* data, std::size_t size, std::size_t* written) override;
  bool GetModemStatus(OsHandle port, std::uint32_t* status) override;
  void Close(OsHandle port) override;
};

}  // namespace suite
