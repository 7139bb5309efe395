// Fuzz target: the registry values the dual-monitor dialog reads. Each
// screen's "WindowsMonitorNumber" may be missing, or of any type and any
// length; one registry call may fail. The dialog opens, and the input may
// have the user press Swap and Apply (declining the restart).
//
// Input: monitors attached (0..3), screens (0..3), actions (bit 0 Swap,
// bit 1 Apply), the failing registry call (low 3 bits: which kind, 6 and 7
// none; high bits: which call of that kind, from 1), then per screen: what
// its key holds (0 no key, 1 no value, else a value), the value's type
// byte, its length and its bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/TouchScreenMonitor.h"
#include "configurator/ConfiguratorRes.h"
#include "configurator/DualMonitorDlg.h"
#include "platform/Platform.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimRegistry.h"
#include "tests/fuzz/FuzzInput.h"

namespace suite {
namespace {

const std::string SERIAL_ENUM = "SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL";

struct Screen {
  std::string path;
  int kind;
  std::uint32_t type;
  std::vector<std::uint8_t> data;
};

// The line a screen's half shows: the first byte of a value of 1 to 10
// bytes when it is not 0, else no number.
std::string ExpectedLine(int index, const Screen& screen) {
  char text[64];
  const bool number = screen.kind >= 2 && !screen.data.empty() &&
                      screen.data.size() <= MONITOR_NUMBER_BUFFER_BYTES && screen.data[0] != 0;
  if (number) {
    std::snprintf(text, sizeof text, CDualMonitorDlg::LINE_FORMAT, index, screen.data[0]);
  } else {
    std::snprintf(text, sizeof text, CDualMonitorDlg::LINE_NO_NUMBER_FORMAT, index);
  }
  return text;
}

void CheckList(SimDialogView& view, int id) {
  const int selection = view.GetListSelection(id);
  FUZZ_CHECK(selection >= NO_LIST_SELECTION && selection < static_cast<int>(view.controls[id].entries.size()));
}

}  // namespace
}  // namespace suite

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace suite;
  FuzzInput input(data, size);
  const int monitors = input.Byte() % 4;
  const int screens = input.Byte() % 4;
  const std::uint8_t actions = input.Byte();
  const std::uint8_t fault = input.Byte();

  SimRegistry registry;
  SimFileSystem files;
  SimClock clock;
  SimDesktop desktop;
  desktop.monitors = monitors;
  desktop.boxAnswers.assign(8, mb::ID_NO);
  SimProcesses processes(files);
  Platform platform{files, clock, desktop, desktop};
  SimDialogHost host(clock, desktop);

  std::vector<Screen> stored;
  for (int i = 0; i < screens; ++i) {
    Screen screen{SERIAL_ENUM + "\\s" + std::to_string(i), input.Byte() % 3, 0, {}};
    const std::uint32_t type = input.Byte();
    screen.type = type;
    const std::string bytes = input.Bytes(input.Byte());
    screen.data.assign(bytes.begin(), bytes.end());
    registry.CreateKey(screen.path + "\\Control");
    if (screen.kind >= 1) registry.CreateKey(screen.path + SCREEN_PARAMETERS_SUBKEY);
    if (screen.kind >= 2) {
      registry.PutValue(screen.path + SCREEN_PARAMETERS_SUBKEY, MONITOR_NUMBER_VALUE, type, screen.data);
    }
    stored.push_back(screen);
  }
  const bool failing = (fault & 7) < static_cast<int>(RegistryOp::COUNT);
  if (failing) registry.FailCall(static_cast<RegistryOp>(fault & 7), 1 + (fault >> 3));

  CDualMonitorDlg dialog(platform, registry, processes);
  auto look = [&](CDialog&, SimDialogView& view) {
    CheckList(view, IDC_FIRST_MONITOR_LIST);
    CheckList(view, IDC_SECOND_MONITOR_LIST);
    if (failing) return;
    const int ids[2] = {IDC_FIRST_SCREEN_LINE, IDC_SECOND_SCREEN_LINE};
    for (int i = 0; i < screens && i < 2; ++i) FUZZ_CHECK(view.texts[ids[i]] == ExpectedLine(i, stored[i]));
  };
  host.script.push_back(look);
  if (actions & 1) {
    host.script.push_back([](CDialog& d, SimDialogView& v) { v.ClickButton(d, IDC_SWAP_BUTTON); });
    host.script.push_back([](CDialog&, SimDialogView& v) {
      CheckList(v, IDC_FIRST_MONITOR_LIST);
      CheckList(v, IDC_SECOND_MONITOR_LIST);
    });
  }
  // The lists' selections as Apply finds them.
  int selected[2] = {NO_LIST_SELECTION, NO_LIST_SELECTION};
  if (actions & 2) {
    host.script.push_back([&selected](CDialog&, SimDialogView& v) {
      selected[0] = v.GetListSelection(IDC_FIRST_MONITOR_LIST);
      selected[1] = v.GetListSelection(IDC_SECOND_MONITOR_LIST);
    });
    host.script.push_back([](CDialog& d, SimDialogView& v) { v.ClickButton(d, IDC_APPLY_BUTTON); });
    host.script.push_back([](CDialog&, SimDialogView& v) {
      CheckList(v, IDC_FIRST_MONITOR_LIST);
      CheckList(v, IDC_SECOND_MONITOR_LIST);
    });
  }
  host.RunModal(dialog, NO_HANDLE);
  FUZZ_CHECK(host.runs.back()->ended);
  FUZZ_CHECK(registry.OpenHandles().empty());
  // An Apply writes the selected number to each of the first two screens
  // that has its key; a screen whose list has no selection keeps what it
  // held.
  if ((actions & 2) && !failing) {
    for (int i = 0; i < screens && i < 2; ++i) {
      if (stored[i].kind == 0) continue;
      auto value = registry.GetValue(stored[i].path + SCREEN_PARAMETERS_SUBKEY, MONITOR_NUMBER_VALUE);
      if (selected[i] != NO_LIST_SELECTION) {
        FUZZ_CHECK(value && value->type == reg::TYPE_DWORD && value->data.size() == 4 &&
                   value->data[0] == selected[i] + 1);
      } else if (stored[i].kind == 1) {
        FUZZ_CHECK(!value);
      } else {
        FUZZ_CHECK(value && value->type == stored[i].type && value->data == stored[i].data);
      }
    }
  }
  return 0;
}
