// In-memory device I/O with simulated touch-driver devices.
#include "platform/sim/SimDeviceIo.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace suite {

void SimDeviceIo::AddDevice(const std::string& name, TouchDriverSimulator& driver) { devices_[name] = &driver; }

void SimDeviceIo::RemoveDevice(const std::string& name) { devices_.erase(name); }

void SimDeviceIo::FailOpen(const std::string& name, int nth) { openFaults_[name].push_back(openCalls_[name] + nth); }

OsHandle SimDeviceIo::Open(const std::string& name) {
  int call = ++openCalls_[name];
  auto& faults = openFaults_[name];
  auto fault = std::find(faults.begin(), faults.end(), call);
  bool scheduled = faults_.Next(DeviceOp::kOpen);
  if (fault != faults.end() || scheduled) {
    if (fault != faults.end()) faults.erase(fault);
    lastError_ = kErrorFileNotFound;
    return kNoHandle;
  }
  if (devices_.count(name) == 0) {
    lastError_ = kErrorFileNotFound;
    return kNoHandle;
  }
  OsHandle handle = next_++;
  handles_[handle] = name;
  opened.push_back(name);
  return handle;
}

bool SimDeviceIo::Control(OsHandle device, std::uint32_t code, void* buffer, std::uint32_t size,
                          std::uint32_t* returned) {
  *returned = 0;
  ++counts_[code];
  micros_ += costMicros_;
  if (micros_ >= 1000) {
    clock_.Advance(static_cast<std::uint32_t>(micros_ / 1000));
    micros_ %= 1000;
  }
  auto handle = handles_.find(device);
  std::uint8_t* bytes = static_cast<std::uint8_t*>(buffer);
  // The record of the call is made only when someone looks at it: a fuzz
  // target sends millions of requests and keeps none.
  const bool kept = recordCalls || onControl;
  Call call{kept && handle != handles_.end() ? handle->second : std::string(), code,
            kept ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>(), {}, 0, false};
  std::uint32_t error = kErrorInvalidHandle;
  if (faults_.Next(DeviceOp::kControl)) {
    error = kErrorGenFailure;
  } else if (handle != handles_.end()) {
    auto driver = devices_.find(handle->second);
    if (driver != devices_.end()) {
      // METHOD_BUFFERED: the device works on a copy, and only the bytes it
      // reports as written come back.
      system_.assign(bytes, bytes + size);
      std::uint32_t written = 0;
      error = driver->second->Control(code, system_.data(), size, &written);
      if (error == 0) {
        written = std::min(written, size);
        auto wrong = misreported_.find(handle->second);
        if (wrong != misreported_.end()) {
          std::memcpy(bytes, system_.data(), size);
          written = std::min(wrong->second, size);
        } else if (written > 0) {
          std::memcpy(bytes, system_.data(), written);
        }
        *returned = written;
      }
    }
  }
  call.ok = error == 0;
  call.returned = *returned;
  if (!call.ok) lastError_ = error;
  if (!kept) return call.ok;
  call.out.assign(bytes, bytes + size);
  if (onControl) onControl(call);
  if (recordCalls) calls.push_back(std::move(call));
  return call.ok;
}

void SimDeviceIo::Close(OsHandle device) {
  faults_.Next(DeviceOp::kClose);
  auto handle = handles_.find(device);
  if (handle == handles_.end()) return;
  closed.push_back(handle->second);
  handles_.erase(handle);
}

bool SimDeviceIo::IsOpen(const std::string& name) const {
  for (const auto& entry : handles_) {
    if (entry.second == name) return true;
  }
  return false;
}

std::size_t SimDeviceIo::CallCount(std::uint32_t code) const {
  auto it = counts_.find(code);
  return it == counts_.end() ? 0 : it->second;
}

}  // namespace suite
