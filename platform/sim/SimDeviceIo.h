// In-memory device I/O over devices that the test provides, for host tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/DeviceIo.h"
#include "platform/sim/DevicePeer.h"
#include "platform/sim/FaultSchedule.h"
#include "platform/sim/SimClock.h"

namespace suite {

enum class DeviceOp { OPEN, CONTROL, CLOSE };

// Devices by name ("\\.\RYXUSB", "\\.\kvpoint"), each backed by a device
// peer that the test owns (a simulated touch driver, usually). Every control
// request takes a little virtual time (100 us unless set), as a real one
// does, so a loop that keeps asking the driver cannot stop the clock.
class SimDeviceIo : public IDeviceIo {
 public:
  struct Call {
    std::string device;  // name the handle was opened with
    std::uint32_t code;
    std::vector<std::uint8_t> in;   // the buffer as passed in
    std::vector<std::uint8_t> out;  // the buffer as returned
    std::uint32_t returned;
    bool ok;
  };

  explicit SimDeviceIo(SimClock& clock) : m_time(clock) {}

  OsResult<DeviceHandle> Open(const std::string& name) override;
  OsStatus Control(DeviceHandle device, std::uint32_t code, void* buffer, std::uint32_t size,
                   std::uint32_t* returned) override;
  void Close(DeviceHandle device) override;

  // ---- Test side -------------------------------------------------------------
  void AddDevice(const std::string& name, IDevicePeer& device);
  void RemoveDevice(const std::string& name);
  // The nth Open of this name from now on (1 = the next) fails with
  // ERROR_FILE_NOT_FOUND although the device is there.
  void FailOpen(const std::string& name, int nth = 1);
  // Virtual time each control request takes, in microseconds.
  void SetControlCost(std::uint32_t micros) { m_nCostMicros = micros; }
  // A device that gets its byte count wrong: from now on its replies come
  // back whole, but the count says `count` bytes (at most the buffer size).
  void MisreportCount(const std::string& name, std::uint32_t count) { m_misreported[name] = count; }

  std::vector<Call> calls;  // every control request, in order (while recordCalls)
  bool recordCalls = true;
  std::vector<std::string> opened;             // every successful open, by name
  std::vector<std::string> closed;             // every close of an open handle, by name
  std::function<void(const Call&)> onControl;  // runs after each request
  std::size_t OpenHandles() const { return m_handles.size(); }
  bool IsOpen(const std::string& name) const;
  // Requests with this code, on any device (counted even when not recorded).
  std::size_t CallCount(std::uint32_t code) const;
  // Every call, counted by DeviceOp. A failing Open answers
  // ERROR_FILE_NOT_FOUND, a failing Control ERROR_GEN_FAILURE without
  // reaching the device; a failing Close still closes.
  FaultSchedule& Faults() { return m_faults; }

 private:
  std::map<std::string, IDevicePeer*> m_devices;
  std::map<DeviceHandle, std::string> m_handles;
  std::map<std::uint32_t, std::size_t> m_counts;
  std::map<std::string, std::vector<int>> m_openFaults;  // open numbers that fail
  std::map<std::string, int> m_openCalls;
  std::map<std::string, std::uint32_t> m_misreported;
  FaultSchedule m_faults;
  std::uintptr_t m_nNext = 0x500;
  std::uint32_t m_nCostMicros = 100;
  SimMicroTime m_time;                 // each request costs virtual time
  std::vector<std::uint8_t> m_system;  // the copy the device works on
};

}  // namespace suite
