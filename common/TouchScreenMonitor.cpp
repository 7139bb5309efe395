// The display monitor a touch screen lies on, read from the registry.
#include "common/TouchScreenMonitor.h"

#include <vector>

namespace suite {

int ReadMonitorNumber(IRegistry& registry, const std::string& screenPath, std::uint32_t access) {
  ScopedKey key(registry);
  if (OpenScopedKey(registry, screenPath + SCREEN_PARAMETERS_SUBKEY, access, key) != reg::SUCCESS) return 0;
  std::vector<std::uint8_t> data;
  const long result = registry.QueryValue(key.Get(), MONITOR_NUMBER_VALUE, nullptr, &data);
  if (result != reg::SUCCESS || data.empty() || data.size() > MONITOR_NUMBER_BUFFER_BYTES) return 0;
  return data[0];
}

}  // namespace suite
