// The sim world of the loader's host tests: registry with touch screens,
// files with default.cal, processes, desktop and virtual time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loader/HidInstances.h"
#include "platform/Platform.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimVersionSource.h"
#include "tests/host/support/TouchScreenKeys.h"

namespace suite {
namespace hosttest {

const std::string HID_KEY = "SYSTEM\\CurrentControlSet\\Enum\\HID\\Vid_7f3d&PID_0a41";
const std::string CAL_PATH = "C:\\Program Files\\RyxTavinor\\default.cal";
const std::string CAL_CONTENT =
    "RS232XDX=1A0\r\nRS232XOFFSET= 0x20\r\nRS232YDX=fff\r\nRS232YOFFSET=10\r\n"
    "USBXDX=200\r\nUSBXOFFSET=0X1f\r\nUSBYDX=180\r\nUSBYOFFSET=8\r\n";

struct LoaderWorld {
  // A present screen (with its Control subkey) whose driver has set up its
  // settings key with the awaited value. Returns its path.
  std::string AddScreen(const std::string& enumerator, const std::string& instance, bool ready = true) {
    std::string path = enumerator + "\\" + instance;
    registry.CreateKey(path + "\\Control");
    if (ready) {
      std::string awaited = enumerator.find("SERENUM") != std::string::npos ? "BeepFlag" : "QuickTouchDx";
      registry.PutDword(path + "\\Device Parameters", awaited, 7);
    }
    return path;
  }
  std::string AddHidInstance(const std::string& instance, bool ready = true) {
    std::string path = HID_KEY + "\\" + instance + "\\Device Parameters";
    registry.CreateKey(path);
    if (ready) registry.PutDword(path, "BeepFlag", 1);
    return path;
  }
  // The writes under one key, in order.
  std::vector<SimRegistry::Write> WritesTo(const std::string& keyPath) const {
    std::vector<SimRegistry::Write> found;
    for (const auto& write : registry.Writes()) {
      if (write.path == keyPath) found.push_back(write);
    }
    return found;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : desktop.boxes) texts.push_back(box.text);
    return texts;
  }

  SimRegistry registry;
  SimFileSystem files;
  SimClock clock;
  SimDesktop desktop;
  SimProcesses processes{files};
  SimVersionSource version;
  Platform platform{files, clock, desktop, desktop};
};

}  // namespace hosttest
}  // namespace suite
