// Device I/O of the sim ports whose replies the fuzz input can change: the
// simulated touch driver answers each request first, then the input decides
// whether that answer stands, fails, is overwritten in part or comes back
// with another byte count.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/DeviceIo.h"
#include "platform/sim/SimDeviceIo.h"
#include "tests/fuzz/FuzzInput.h"

namespace suite {

class ScriptedDevices : public IDeviceIo {
 public:
  enum Action : std::uint8_t { AS_IS, FAIL_CALL, PATCH, COUNT, ACTIONS };

  ScriptedDevices(SimDeviceIo& sim, FuzzInput& input) : m_sim(sim), m_input(input) {}

  OsResult<DeviceHandle> Open(const std::string& name) override { return m_sim.Open(name); }
  void Close(DeviceHandle device) override { m_sim.Close(device); }

  OsStatus Control(DeviceHandle device, std::uint32_t code, void* buffer, std::uint32_t size,
                   std::uint32_t* returned) override {
    const OsStatus ok = m_sim.Control(device, code, buffer, size, returned);
    // Once the input is used up, the simulated driver answers alone.
    if (m_input.AtEnd()) return ok;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    switch (m_input.Byte() % ACTIONS) {
      case FAIL_CALL:
        // Any error code, 0 included: a driver can fail a call and leave
        // the last error at 0 (the port then reports GEN_FAILURE).
        return OsStatus::Failed(m_input.Byte());
      case PATCH: {
        std::uint32_t offset = size == 0 ? 0 : m_input.Byte() % size;
        std::string run = m_input.Bytes(m_input.Byte());
        std::uint32_t length = static_cast<std::uint32_t>(run.size());
        if (length > size - offset) length = size - offset;
        std::memcpy(bytes + offset, run.data(), length);
        return OsStatus();
      }
      case COUNT:
        // The system never reports more than the buffer, but the count is
        // the driver's word: anything up to the buffer size.
        *returned = size == 0 ? 0 : m_input.Word() % (size + 1);
        return OsStatus();
      default:
        return ok;
    }
  }

 private:
  SimDeviceIo& m_sim;
  FuzzInput& m_input;
};

}  // namespace suite
