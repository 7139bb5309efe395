// The HID instances of the USB touch controller.
#include "common/HidInstances.h"

namespace suite {

namespace {

constexpr const char* kDeviceParameters = "\\Device Parameters";

// Writes the values into one instance; false when a write failed.
bool UpdateInstance(IRegistry& registry, IDriverValueWait& wait, OsHandle hid, const std::string& hidKey,
                    const std::string& instance) {
  OsHandle key = kNoHandle;
  std::string name = instance + kDeviceParameters;
  if (registry.OpenSubKey(hid, name, reg::kKeyReadWrite, &key) != reg::kSuccess) return true;  // no retry here
  bool written = true;
  // The driver writes BeepFlag when it starts the device; writing before
  // that would be overwritten by its own defaults.
  if (wait.AwaitValue(key, hidKey + "\\" + name, "BeepFlag")) {
    wait.Pause(HID_SETTLE_MS);
    for (const HidValue& value : HID_VALUES) {
      if (registry.SetValue(key, value.name, reg::kTypeDword, DwordBytes(value.number)) != reg::kSuccess) {
        written = false;
        break;
      }
    }
  }
  registry.CloseKey(key);
  return written;
}

}  // namespace

bool UpdateHidInstances(IRegistry& registry, IDriverValueWait& wait, const std::string& hidKey) {
  OsHandle hid = kNoHandle;
  if (registry.OpenKey(hidKey, reg::kKeyRead, &hid) != reg::kSuccess) return true;  // nothing to write
  bool written = true;
  for (std::uint32_t index = 0;; ++index) {
    std::string instance;
    long result = registry.EnumSubKey(hid, index, reg::kMaxKeyNameChars + 1, &instance);
    if (result == reg::kNoMoreItems) break;
    if (result != reg::kSuccess) {
      // A key that went away answers every index alike: stop rather than
      // count through all of them.
      if (result == reg::kKeyDeleted || result == reg::kInvalidHandle) break;
      continue;
    }
    if (!UpdateInstance(registry, wait, hid, hidKey, instance)) {
      written = false;
      break;
    }
  }
  registry.CloseKey(hid);
  return written;
}

}  // namespace suite
