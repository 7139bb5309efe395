// The display monitor a touch screen lies on, read from the registry.
#include "common/TouchScreenMonitor.h"

#include <vector>

namespace suite {

OsResult<int> ReadMonitorNumber(IRegistry& registry, const std::string& screenPath, std::uint32_t access) {
  ScopedKey key(registry);
  if (OsStatus opened = OpenScopedKey(registry, screenPath + SCREEN_PARAMETERS_SUBKEY, access, key); !opened) {
    return opened;
  }
  const OsResult<RegistryValue> value = registry.QueryValue(key.Get(), MONITOR_NUMBER_VALUE);
  if (!value) return value.Status();
  const std::vector<std::uint8_t>& data = value.Value().data;
  // The driver reads the value into a buffer of this size.
  if (data.size() > MONITOR_NUMBER_BUFFER_BYTES) return OsStatus::Failed(os_error::MORE_DATA);
  return data.empty() ? 0 : static_cast<int>(data[0]);
}

std::string MonitorNumberText(const OsResult<int>& number) {
  if (number && number.Value() != 0) return std::to_string(number.Value());
  if (number) return "N/A";
  switch (number.Error()) {
    case os_error::FILE_NOT_FOUND:
      return "N/A (not set)";
    case os_error::ACCESS_DENIED:
      return "N/A (access denied)";
    case os_error::MORE_DATA:
      return "N/A (not a monitor number)";
    default:
      return "N/A (error " + std::to_string(number.Error()) + ")";
  }
}

}  // namespace suite
