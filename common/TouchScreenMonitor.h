// The display monitor a touch screen lies on, as the touch driver reads it
// from the registry when Windows starts: the value "WindowsMonitorNumber"
// under the "Device Parameters" key of the screen's device-instance key.
// The configurator's dual-monitor dialog and beamview's report read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Registry.h"

namespace suite {

// The key below each screen's key path that the touch driver reads.
constexpr const char* SCREEN_PARAMETERS_SUBKEY = "\\Device Parameters";
constexpr const char* MONITOR_NUMBER_VALUE = "WindowsMonitorNumber";
// The monitor number is the first byte of a value read into this many.
constexpr std::size_t MONITOR_NUMBER_BUFFER_BYTES = 10;

// The monitor number stored for the screen at this key path (a path under
// HKEY_LOCAL_MACHINE, as the touch-screen lists give it), its parameters
// key opened with access: the first byte of "WindowsMonitorNumber" whatever
// the value's type, 0 for an empty value. The failure says why there is
// none: the key or the value is not there (os_error::FILE_NOT_FOUND), the
// key does not open with that access (os_error::ACCESS_DENIED), the value
// is longer than 10 bytes (os_error::MORE_DATA), or the system's code. The
// key is closed again on every path.
OsResult<int> ReadMonitorNumber(IRegistry& registry, const std::string& screenPath, std::uint32_t access);

// A number read for a technician: the number, "N/A" for 0, and "N/A" with
// the reason in brackets when there is none, e.g. "N/A (access denied)".
std::string MonitorNumberText(const OsResult<int>& number);

}  // namespace suite
