// In-memory device I/O over devices that the test provides.
#include "platform/sim/SimDeviceIo.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace suite {

void SimDeviceIo::AddDevice(const std::string& name, IDevicePeer& device) { m_devices[name] = &device; }

void SimDeviceIo::RemoveDevice(const std::string& name) { m_devices.erase(name); }

void SimDeviceIo::FailOpen(const std::string& name, int nth) {
  // The target counts from the opens of this name so far: after two opens, nth 1 fails the third.
  m_openFaults[name].push_back(m_openCalls[name] + nth);
}

OsResult<DeviceHandle> SimDeviceIo::Open(const std::string& name) {
  // The per-name count and the shared schedule both go up on every open, failed or not, so later
  // targets stay in step.
  int call = ++m_openCalls[name];
  auto& faults = m_openFaults[name];
  auto fault = std::find(faults.begin(), faults.end(), call);
  bool scheduled = m_faults.Next(DeviceOp::OPEN);
  if (fault != faults.end() || scheduled) {
    if (fault != faults.end()) faults.erase(fault);
    return OsStatus::Failed(os_error::FILE_NOT_FOUND);
  }
  // An unknown name fails with the same error as a planned fault.
  if (m_devices.count(name) == 0) return OsStatus::Failed(os_error::FILE_NOT_FOUND);
  // Handles count up from 0x500, and each one maps back to its name for Control, Close and IsOpen.
  DeviceHandle handle{m_nNext++};
  m_handles[handle] = name;
  opened.push_back(name);
  return handle;
}

OsStatus SimDeviceIo::Control(DeviceHandle device, std::uint32_t code, void* buffer, std::uint32_t size,
                              std::uint32_t* returned) {
  *returned = 0;
  // Counting and virtual time happen before anything can fail. So faulted requests, requests on
  // unknown handles and unrecorded requests still count and still cost time.
  ++m_counts[code];
  m_time.Pass(m_nCostMicros);
  auto handle = m_handles.find(device);
  std::uint8_t* bytes = static_cast<std::uint8_t*>(buffer);
  // The record of the call is made only when someone looks at it: a fuzz
  // target sends millions of requests and keeps none.
  const bool kept = recordCalls || onControl;
  Call call{kept && handle != m_handles.end() ? handle->second : std::string(),
            code,
            kept ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>(),
            {},
            0,
            false};
  // This stays the error when the handle is unknown, or when its device was removed after the
  // open.
  OsError error = os_error::INVALID_HANDLE;
  const OsStatus fault = m_faults.NextStatus(DeviceOp::CONTROL, os_error::GEN_FAILURE);
  // A planned fault answers without the device ever seeing the request.
  if (!fault) {
    error = fault.Error();
  } else if (handle != m_handles.end()) {
    auto peer = m_devices.find(handle->second);
    if (peer != m_devices.end()) {
      // METHOD_BUFFERED: the device works on a copy, and only the bytes it
      // reports as written come back.
      m_system.assign(bytes, bytes + size);
      std::uint32_t written = 0;
      error = peer->second->Control(code, m_system.data(), size, &written);
      if (error == 0) {
        // A reported count larger than the buffer is capped at size: with size 16 and 40 reported,
        // 16 bytes come back. A misreporting device instead gets its whole buffer copied back with
        // the set count, so count 4 copies 16 bytes and reports 4.
        written = std::min(written, size);
        auto wrong = m_misreported.find(handle->second);
        if (wrong != m_misreported.end()) {
          std::memcpy(bytes, m_system.data(), size);
          written = std::min(wrong->second, size);
        } else if (written > 0) {
          std::memcpy(bytes, m_system.data(), written);
        }
        *returned = written;
      }
    }
  }
  call.ok = error == 0;
  call.returned = *returned;
  const OsStatus status = call.ok ? OsStatus() : OsStatus::Failed(error);
  // Without a record, the output copy is skipped; the status is already decided.
  if (!kept) return status;
  call.out.assign(bytes, bytes + size);
  if (onControl) onControl(call);
  if (recordCalls) calls.push_back(std::move(call));
  return status;
}

void SimDeviceIo::Close(DeviceHandle device) {
  m_faults.Next(DeviceOp::CLOSE);
  auto handle = m_handles.find(device);
  if (handle == m_handles.end()) return;
  closed.push_back(handle->second);
  m_handles.erase(handle);
}

bool SimDeviceIo::IsOpen(const std::string& name) const {
  for (const auto& entry : m_handles) {
    if (entry.second == name) return true;
  }
  return false;
}

std::size_t SimDeviceIo::CallCount(std::uint32_t code) const {
  auto it = m_counts.find(code);
  return it == m_counts.end() ? 0 : it->second;
}

}  // namespace suite
