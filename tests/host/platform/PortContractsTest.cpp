// The contract cases of every port, run against the sim ports: the same
// tables run against the Win32 ports under Wine (tests/wine), so a host
// test that leans on a sim port leans on what Windows does too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimSerialPorts.h"
#include "sim/ControllerSimulator.h"
#include "sim/peers/ControllerSerialPeer.h"
#include "tests/contract/DialogHostContract.h"
#include "tests/contract/FileSystemContract.h"
#include "tests/contract/ProcessesContract.h"
#include "tests/contract/RegistryContract.h"
#include "tests/contract/SerialPortsContract.h"

namespace suite {
namespace contract {
namespace {

struct SimRegistryWorld {
  // The root key is made up front, so each contract case starts under a key that already exists.
  SimRegistryWorld() { registry.CreateKey(Root()); }
  IRegistry& Port() { return registry; }
  std::string Root() { return "SOFTWARE\\QuelvarSuiteTests\\Registry"; }
  // The sim's own result is not checked, so this always reports success to the contract.
  bool CreateKey(const std::string& path) {
    registry.CreateKey(path);
    return true;
  }
  bool CreateChild(const std::string& parent, const std::string& name) { return CreateKey(parent + "\\" + name); }
  bool PutValue(const std::string& path, const std::string& name, std::uint32_t type,
                const std::vector<std::uint8_t>& data) {
    registry.PutValue(path, name, type, data);
    return true;
  }
  bool ReadValue(const std::string& path, const std::string& name, std::uint32_t* type,
                 std::vector<std::uint8_t>* data) {
    // When the value is absent, this returns false and leaves the caller's type and data
    // untouched.
    auto value = registry.GetValue(path, name);
    if (!value) return false;
    *type = value->type;
    *data = value->data;
    return true;
  }
  std::vector<std::string> ValueNames(const std::string& path) { return registry.ValueNames(path); }
  bool DeleteKey(const std::string& path) { return registry.DeleteKey(path); }

  SimRegistry registry;
};
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, RegistryContract, SimRegistryWorld);

struct SimFilesWorld {
  IFileSystem& Port() { return files; }
  void Put(const std::string& name, const std::string& content) { files.Put(name, content); }
  std::string Content(const std::string& name) {
    // An absent file reads as "(none)", so a case can tell a missing file from an empty one.
    return files.Exists(name) ? files.Content(name) : std::string("(none)");
  }
  // Read-only here means the sim's write denial, which refuses writes but still allows reads.
  void SetReadOnly(const std::string& name, bool readOnly) { files.DenyWrite(name, readOnly); }
  SimFileSystem files;
};
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, FileSystemContract, SimFilesWorld);

struct SimProcessesWorld {
  IProcesses& Port() { return processes; }
  // The program only needs to exist as a file in the same files the processes port was built over.
  void PutProgram(const std::string& fileName) { files.Put(fileName, "MZ"); }
  // The sim's count changes at once, so this checks once and never waits.
  bool WaitForCount(const std::string& exeName, std::size_t count) {
    return static_cast<std::size_t>(processes.CountRunning(exeName)) == count;
  }
  SimFileSystem files;
  // The processes port is built over the files, which are declared just above so they exist first.
  SimProcesses processes{files};
};
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, ProcessesContract, SimProcessesWorld);

struct SimSerialWorld {
  // COM1 is wired to the simulated controller through the peer. All members exist by the time the
  // constructor body runs.
  SimSerialWorld() { ports.AddPort("COM1", &line); }
  ISerialPorts& Port() { return ports; }
  std::string ControllerPort() { return "COM1"; }
  std::string MissingPort() { return "COM9"; }
  bool SetSilent(bool silent) {
    controller.SetSilent(silent);
    return true;
  }
  bool SetDsr(bool on) {
    controller.SetDsr(on);
    return true;
  }
  std::uint64_t NowMs() { return clock.Elapsed(); }
  // Waiting only moves virtual time forward, so no slack is needed for late timers.
  void WaitMs(std::uint32_t ms) { clock.Advance(ms); }
  static constexpr std::uint32_t SLACK_MS = 0;

  SimClock clock;
  ControllerSimulator controller;
  // The peer is declared after the controller it wraps, so the controller is built first.
  ControllerSerialPeer line{controller};
  SimSerialPorts ports{clock};
};
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, SerialPortsContract, SimSerialWorld);

struct SimDialogWorld {
  IDialogRunner& Runner() { return host; }
  // Each control id is clicked by the call that suits its kind: the check box, the two radio
  // buttons, or any other id as a button.
  void Click(CDialog& dialog, IDialogView& view, int id) {
    SimDialogView& user = static_cast<SimDialogView&>(view);
    if (id == IDC_CHECK) {
      user.ClickCheckBox(dialog, id);
    } else if (id == IDC_RADIO_A || id == IDC_RADIO_B) {
      user.ClickRadio(dialog, id);
    } else {
      user.ClickButton(dialog, id);
    }
  }
  void PickNextEntry(CDialog& dialog, IDialogView& view, int id) {
    // The next entry is the current selection plus one, chosen through the sim view.
    static_cast<SimDialogView&>(view).PickListEntry(dialog, id, view.GetListSelection(id) + 1);
  }
  void SlideOneRight(CDialog& dialog, IDialogView& view, int id) {
    static_cast<SimDialogView&>(view).MoveSlider(dialog, id, view.GetSliderPosition(id) + 1);
  }
  // The owner window is read straight from the sim view, which the runner hands out as the view.
  WindowHandle OwnerOf(IDialogView& view) { return static_cast<SimDialogView&>(view).owner; }

  SimClock clock;
  SimDesktop desktop;
  // The host is declared after the clock and desktop it is built over.
  SimDialogHost host{clock, desktop};
};
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, DialogHostContract, SimDialogWorld);

}  // namespace
}  // namespace contract
}  // namespace suite
