// The HID instances of the USB touch controller.
#include "loader/HidInstances.h"

#include "common/TouchScreenSearch.h"

namespace suite {

namespace {

constexpr const char* DEVICE_PARAMETERS = "\\Device Parameters";

// Writes the values into one instance; false when a write failed.
bool UpdateInstance(IRegistry& registry, IDriverValueWait& wait, KeyHandle hid, const std::string& hidKey,
                    const std::string& instance) {
  std::string name = instance + DEVICE_PARAMETERS;
  ScopedKey key(registry);
  if (!OpenScopedSubKey(registry, hid, name, reg::READ_WRITE, key)) return true;  // no retry here
  bool written = true;
  // The driver writes BeepFlag when it starts the device; writing before
  // that would be overwritten by its own defaults.
  if (wait.AwaitValue(key.Get(), hidKey + "\\" + name, "BeepFlag")) {
    wait.Pause(HID_SETTLE_MS);
    for (const HidValue& value : HID_VALUES) {
      if (!registry.SetValue(key.Get(), value.name, reg::TYPE_DWORD, DwordBytes(value.number))) {
        written = false;
        break;
      }
    }
  }
  return written;
}

}  // namespace

bool UpdateHidInstances(IRegistry& registry, IDriverValueWait& wait, const std::string& hidKey) {
  ScopedKey hid(registry);
  if (!OpenScopedKey(registry, hidKey, reg::READ, hid)) return true;  // nothing to write
  bool written = true;
  int failedInARow = 0;
  for (std::uint32_t index = 0;; ++index) {
    const OsResult<std::string> instance = registry.EnumSubKey(hid.Get(), index, reg::MAX_KEY_NAME_CHARS + 1);
    if (instance.Error() == os_error::NO_MORE_ITEMS) break;
    if (!instance) {
      // A key that went away answers every index alike: stop rather than
      // count through all of them. Any other failure that keeps coming ends
      // the walk as it ends the screen search.
      if (instance.Error() == os_error::KEY_DELETED || instance.Error() == os_error::INVALID_HANDLE) break;
      if (++failedInARow >= CTouchScreenSearch::MAX_FAILED_READS_IN_A_ROW) break;
      continue;
    }
    failedInARow = 0;
    if (!UpdateInstance(registry, wait, hid.Get(), hidKey, instance.Value())) {
      written = false;
      break;
    }
  }
  return written;
}

}  // namespace suite
