// The configurator's panel from program start to its end, in virtual time
// with the sim ports and the sim dialog host; the settings dialogs are
// stand-ins that record how they were opened.
#include "configurator/ConfiguratorDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "configurator/ConfiguratorApp.h"
#include "configurator/ConfiguratorDialogs.h"
#include "configurator/ConfiguratorRes.h"
#include "configurator/LauncherWait.h"
#include "common/Audience.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimVersionSource.h"
#include "tests/common/UserTexts.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace {

using Texts = std::vector<std::string>;
using Ids = std::vector<int>;

const std::string BOX_CAPTION = texts::PANEL_BOX_CAPTION;
using texts::INVALID_OS;
using texts::LAUNCH_ERROR;
using texts::SECOND_INSTANCE;
const std::string STOP_ALL = "launcher.exe 4";
const std::string START_MONITOR = "launcher.exe 1";

// The settings dialogs as the panel sees them: plain dialogs of the right
// resources, and the monitor-enable flag with every value it was given.
class FakeDialogs : public IConfiguratorDialogs {
 public:
  CDialog& BeeperConfig() override { return beeper; }
  CDialog& MonitorConfig() override { return monitor; }
  bool IsMonitorEnabled() override { return enabled; }
  void SetMonitorEnabled(bool value) override {
    enabled = value;
    enabledSet.push_back(value);
  }
  std::unique_ptr<CDialog> NewDualMonitor() override {
    ++dualsMade;
    return std::make_unique<CDialog>(IDD_DUAL_MONITOR);
  }

  CDialog beeper{IDD_BEEPER_CONFIG};
  CDialog monitor{IDD_MONITOR_CONFIG};
  bool enabled = false;
  std::vector<bool> enabledSet;
  int dualsMade = 0;
};

constexpr int NEVER = -1;

class PanelTest : public ::testing::Test, public hosttest::DialogWorld {
 protected:
  PanelTest() {
    for (const char* program : {"launcher.exe", "lumwatch.exe", "6150beep.exe", "ryxcfg.exe"}) {
      files.Put(program, "MZ");
    }
    processes.Add("ryxcfg.exe");  // the configurator itself
    host.strings[IDS_ABOUTBOX] = texts::ABOUT_ENTRY;
    // A launcher in mode 4 ends the monitor and the beeper program and then
    // itself, launcherRunsMs after its start; in mode 1 it starts the monitor.
    processes.onStarted = [this](std::uint32_t pid, const std::string& name) {
      if (name != "launcher.exe") return;
      const std::string& commandLine = processes.starts.back().commandLine;
      if (commandLine == STOP_ALL && launcherRunsMs != NEVER) {
        clock.After(static_cast<std::uint32_t>(launcherRunsMs), [this, pid] {
          // The launcher ends its own session's programs only.
          for (const ProcessEntry& entry : processes.Running()) {
            bool own = entry.sessionKnown && entry.sessionId == processes.ownSession;
            if (own && (entry.exeName == "lumwatch.exe" || entry.exeName == "6150beep.exe"))
              processes.End(entry.pid);
          }
          processes.End(pid);
        });
      }
    };
  }

  void Run(const std::string& args) {
    CConfiguratorApp app(platform, processes, host, dialogs, osVersion);
    EXPECT_FALSE(app.InitInstance(args));
    ASSERT_FALSE(host.runs.empty());
    ASSERT_EQ(host.runs[0]->templateId, IDD_CONFIGURATOR);
    ASSERT_FALSE(Panel().stopped) << "the panel did not end";
  }
  SimDialogView& Panel() { return *host.runs.at(0); }
  // The dialogs run after the panel, in order.
  Ids Opened() const {
    Ids ids;
    for (std::size_t i = 1; i < host.runs.size(); ++i) ids.push_back(host.runs[i]->templateId);
    return ids;
  }
  // The user's next action on whichever dialog then waits.
  void Then(std::function<void(CDialog&, SimDialogView&)> action) { host.script.push_back(std::move(action)); }
  void Click(int id) {
    Then([id](CDialog& dialog, SimDialogView& view) { EXPECT_TRUE(view.ClickButton(dialog, id)) << id; });
  }

  FakeDialogs dialogs;
  SimVersionSource versions;  // 5.1, Windows XP
  COsVersion osVersion{versions};
  int launcherRunsMs = 2500;
};

// --- Argument words ------------------------------------------------------

struct WordCase {
  const char* name;
  std::string args;
  Ids opened;         // dialogs run before the panel is shown, in order
  bool closesItself;  // the panel ends through its own close request
  bool installRun;    // monitor enabled at start, started at close
};

std::ostream& operator<<(std::ostream& out, const WordCase& c) { return out << c.name; }

class ArgumentWordTest : public PanelTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(ArgumentWordTest, OpenDialogsCloseAndStartTheMonitorAsTheWordsSay) {
  const WordCase& c = GetParam();
  Run(c.args);
  EXPECT_EQ(Opened(), c.opened);
  EXPECT_EQ(Panel().closeRequests, c.closesItself ? static_cast<int>(c.opened.size()) : 0);
  // A panel that closes itself never waits for the user.
  EXPECT_EQ(Panel().idled, !c.closesItself);
  EXPECT_EQ(dialogs.enabledSet, std::vector<bool>{c.installRun});
  EXPECT_EQ(CommandLines(), c.installRun ? Texts{START_MONITOR} : Texts{});
  EXPECT_EQ(Panel().result, ID_CANCEL_COMMAND);
  // Every dialog the words open is owned by the panel.
  for (std::size_t i = 1; i < host.runs.size(); ++i) EXPECT_EQ(host.runs[i]->owner, Panel().handle);
}

std::string LongArgs(std::size_t blanks, const std::string& tail) { return std::string(blanks, ' ') + tail; }

INSTANTIATE_TEST_SUITE_P(
    Words, ArgumentWordTest,
    ::testing::Values(
        WordCase{"None", "", {}, false, false},
        WordCase{"DualConfig", "DUALCONFIG", {IDD_DUAL_MONITOR}, true, false},
        WordCase{"BeepConfig", "BEEPCONFIG", {IDD_BEEPER_CONFIG}, true, false},
        WordCase{"BothDualFirst", "BEEPCONFIG DUALCONFIG", {IDD_DUAL_MONITOR, IDD_BEEPER_CONFIG}, true, false},
        WordCase{"InsideLongerToken", "/xDUALCONFIGx", {IDD_DUAL_MONITOR}, true, false},
        WordCase{"CaseCounts", "dualconfig beepconfig bminstall", {}, false, false},
        WordCase{"Install", "BMINSTALL", {}, false, true},
        WordCase{"InstallWithDual", "/q BMINSTALL DUALCONFIG", {IDD_DUAL_MONITOR}, true, true},
        WordCase{"InstallPastCharacter255", LongArgs(280, "BMINSTALL"), {}, false, true},
        WordCase{"WordAcrossCharacter255", LongArgs(250, "BEEPCONFIG"), {IDD_BEEPER_CONFIG}, true, false}),
    [](const ::testing::TestParamInfo<WordCase>& row) { return std::string(row.param.name); });

TEST_F(PanelTest, KeepsTheFirst255CharactersOfTheArgumentText) {
  CConfiguratorDlg panel(platform, processes, dialogs, osVersion);
  std::string text = std::string(254, 'a') + "bc";
  panel.SetArgs(text);
  EXPECT_EQ(panel.Args(), text.substr(0, 255));
  panel.SetArgs("BMINSTALL");
  EXPECT_EQ(panel.Args(), "BMINSTALL");
}

// --- A running monitor at start --------------------------------------------

TEST_F(PanelTest, RunningMonitorIsStoppedThroughMode4BeforeThePanelGoesOn) {
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  // What the panel found when it went on after the wait.
  std::uint64_t goneOnAt = 0;
  int launchersAtButtons = -1;
  Then([&](CDialog&, SimDialogView&) {
    goneOnAt = clock.Elapsed();
    launchersAtButtons = processes.CountRunning("launcher.exe");
  });
  Run("");
  EXPECT_FALSE(processes.IsRunning(monitor));
  // Mode 4 first, the wait, then (the user's Cancel) mode 1 at close.
  EXPECT_EQ(CommandLines(), (Texts{STOP_ALL, START_MONITOR}));
  EXPECT_EQ(dialogs.enabledSet, std::vector<bool>{true});
  EXPECT_EQ(launchersAtButtons, 0);
  // Looked for every 100 ms: the launcher ended at 2500 ms.
  EXPECT_EQ(goneOnAt, 2500u);
  EXPECT_TRUE(desktop.boxes.empty()) << BoxTexts()[0];
}

// The panel looks for the launcher every 100 ms: the
// sleeps of the wait, and when it went on, tell the interval, whatever the
// launcher's run.
struct PollCase {
  int launcherRunsMs;
  std::uint64_t sleeps;    // of 100 ms each
  std::uint64_t goneOnAt;  // the first look after the launcher's end
};

std::ostream& operator<<(std::ostream& out, const PollCase& c) { return out << c.launcherRunsMs << " ms"; }

class LauncherPollTest : public PanelTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(LauncherPollTest, LooksForTheLauncherEvery100Ms) {
  const PollCase& c = GetParam();
  launcherRunsMs = c.launcherRunsMs;
  processes.Add("lumwatch.exe");
  std::uint64_t goneOnAt = 0;
  std::uint64_t sleeps = 0;
  std::uint64_t slept = 0;
  int snapshots = 0;
  Then([&](CDialog&, SimDialogView&) {
    goneOnAt = clock.Elapsed();
    sleeps = clock.SleepCalls();
    slept = clock.SleptMilliseconds();
    snapshots = processes.snapshotsTaken;
  });
  Run("");
  EXPECT_EQ(goneOnAt, c.goneOnAt);
  EXPECT_EQ(sleeps, c.sleeps);
  EXPECT_EQ(slept, 100 * c.sleeps);
  // The single-instance look, the monitor's, and one look at the launcher
  // after each sleep and before the first.
  EXPECT_EQ(snapshots, static_cast<int>(c.sleeps) + 3);
}

INSTANTIATE_TEST_SUITE_P(Interval, LauncherPollTest,
                         ::testing::Values(PollCase{1, 1, 100}, PollCase{99, 1, 100}, PollCase{100, 1, 100},
                                           PollCase{101, 2, 200}, PollCase{2550, 26, 2600},
                                           PollCase{2999, 30, 3000}),
                         [](const ::testing::TestParamInfo<PollCase>& row) {
                           return std::to_string(row.param.launcherRunsMs) + "ms";
                         });

TEST_F(PanelTest, UnstartableLauncherEndsTheWaitAtOnceAfterItsBox) {
  processes.Add("lumwatch.exe");
  EXPECT_TRUE(files.Delete("launcher.exe"));
  Run("");
  EXPECT_EQ(clock.Elapsed(), 0u);
  // The closing steps try mode 1 too, since the monitor was running.
  EXPECT_EQ(BoxTexts(), (Texts{LAUNCH_ERROR, LAUNCH_ERROR}));
  EXPECT_EQ(dialogs.enabledSet, std::vector<bool>{true});
}

// A launcher that never ends (one showing a box of its own, say) holds the
// panel for two minutes at a time, and only as long as the user wants.
struct WaitCase {
  const char* name;
  int launcherRunsMs;
  std::vector<int> answers;  // to the still-running boxes, in order
  int boxes;
  std::uint64_t goneOnAt;  // virtual ms at which the panel went on
};

std::ostream& operator<<(std::ostream& out, const WaitCase& c) { return out << c.name; }

class LauncherWaitTest : public PanelTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(LauncherWaitTest, AskAfterTwoMinutesAndNeverEndTheLauncher) {
  const WaitCase& c = GetParam();
  launcherRunsMs = c.launcherRunsMs;
  processes.Add("lumwatch.exe");
  for (int answer : c.answers) desktop.boxAnswers.push_back(answer);
  std::uint64_t goneOnAt = 0;
  Then([&](CDialog&, SimDialogView&) { goneOnAt = clock.Elapsed(); });
  Run("");
  ASSERT_EQ(static_cast<int>(desktop.boxes.size()), c.boxes);
  for (const SimDesktop::Box& box : desktop.boxes) {
    EXPECT_EQ(box.text, LAUNCHER_STILL_RUNNING);
    EXPECT_EQ(box.caption, BOX_CAPTION);
    EXPECT_EQ(box.owner, Panel().handle);
    EXPECT_EQ(box.style, mb::RETRY_CANCEL | mb::ICON_EXCLAMATION);
  }
  EXPECT_EQ(goneOnAt, c.goneOnAt);
  EXPECT_TRUE(processes.terminated.empty());
  // The panel went on with its start: its tooltips are there.
  EXPECT_EQ(Panel().tips.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Bound, LauncherWaitTest,
    ::testing::Values(
        WaitCase{"EndsJustBeforeTheBound", 119900, {}, 0, 119900},
        WaitCase{"NeverEndsAndTheUserGoesOn", NEVER, {mb::ID_CANCEL}, 1, 120000},
        WaitCase{"UserWaitsOnceMore", 150000, {mb::ID_RETRY}, 1, 150000},
        WaitCase{"UserWaitsTwiceThenGoesOn", NEVER, {mb::ID_RETRY, mb::ID_RETRY, mb::ID_CANCEL}, 3, 360000}),
    [](const ::testing::TestParamInfo<WaitCase>& row) { return std::string(row.param.name); });

// --- Feature buttons, tooltips, system menu, icon ----------------------------

struct FeatureCase {
  const char* name;
  bool monitorInstalled;
  bool beeperInstalled;
};

std::ostream& operator<<(std::ostream& out, const FeatureCase& c) { return out << c.name; }

class FeatureButtonTest : public PanelTest, public ::testing::WithParamInterface<FeatureCase> {};

TEST_P(FeatureButtonTest, ButtonOfAMissingProgramIsDisabledAndKeepsItsTooltip) {
  const FeatureCase& c = GetParam();
  if (!c.monitorInstalled) {
    EXPECT_TRUE(files.Delete("lumwatch.exe"));
  }
  if (!c.beeperInstalled) {
    EXPECT_TRUE(files.Delete("6150beep.exe"));
  }
  Run("");
  EXPECT_EQ(Panel().controls[IDC_MONITOR_BUTTON].enabled, c.monitorInstalled);
  EXPECT_EQ(Panel().controls[IDC_BEEPER_BUTTON].enabled, c.beeperInstalled);
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(files.OpenHandles(), 0u);
  auto beeperTips = Panel().TipsOf(IDC_BEEPER_BUTTON);
  ASSERT_EQ(beeperTips.size(), 1u);
  EXPECT_EQ(beeperTips[0]->text, texts::BEEPER_TIP);
  EXPECT_EQ(beeperTips[0]->title, "Quelvar 6150 Onboard Beeper");
  EXPECT_EQ(beeperTips[0]->titleIcon, tti::INFO);
  EXPECT_EQ(beeperTips[0]->maxWidth, -1);
  auto monitorTips = Panel().TipsOf(IDC_MONITOR_BUTTON);
  ASSERT_EQ(monitorTips.size(), 1u);
  EXPECT_EQ(monitorTips[0]->text, texts::MONITOR_TIP);
  EXPECT_EQ(monitorTips[0]->title, "Blocked Beam Monitor");
  EXPECT_EQ(monitorTips[0]->titleIcon, tti::INFO);
  EXPECT_EQ(monitorTips[0]->maxWidth, -1);
}

INSTANTIATE_TEST_SUITE_P(Files, FeatureButtonTest,
                         ::testing::Values(FeatureCase{"Both", true, true}, FeatureCase{"NoMonitor", false, true},
                                           FeatureCase{"NoBeeper", true, false},
                                           FeatureCase{"Neither", false, false}),
                         [](const ::testing::TestParamInfo<FeatureCase>& row) {
                           return std::string(row.param.name);
                         });

TEST_F(PanelTest, ProgramThatCannotBeOpenedCountsAsMissing) {
  files.FailCall(FileOp::OPEN_READ);  // the first look: lumwatch.exe
  Run("");
  EXPECT_FALSE(Panel().controls[IDC_MONITOR_BUTTON].enabled);
  EXPECT_TRUE(Panel().controls[IDC_BEEPER_BUTTON].enabled);
}

struct MonitorCountCase {
  int monitors;
  bool enabled;
  std::string tip;
};

std::ostream& operator<<(std::ostream& out, const MonitorCountCase& c) { return out << c.monitors << " monitors"; }

class DualButtonTest : public PanelTest, public ::testing::WithParamInterface<MonitorCountCase> {};

TEST_P(DualButtonTest, EnabledFromTwoMonitorsWithTheTooltipThatSaysWhy) {
  const MonitorCountCase& c = GetParam();
  desktop.monitors = c.monitors;
  Run("");
  EXPECT_EQ(Panel().controls[IDC_DUAL_MONITOR_BUTTON].enabled, c.enabled);
  auto tips = Panel().TipsOf(IDC_DUAL_MONITOR_BUTTON);
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0]->text, c.tip);
  EXPECT_EQ(tips[0]->title, "Multi-Monitor Configuration");
  EXPECT_EQ(tips[0]->titleIcon, tti::INFO);
  EXPECT_EQ(tips[0]->maxWidth, -1);
}

using texts::DUAL_MONITOR_TIP;
using texts::DUAL_MONITOR_TIP_DISABLED;

INSTANTIATE_TEST_SUITE_P(Monitors, DualButtonTest,
                         ::testing::Values(MonitorCountCase{0, false, DUAL_MONITOR_TIP_DISABLED},
                                           MonitorCountCase{1, false, DUAL_MONITOR_TIP_DISABLED},
                                           MonitorCountCase{2, true, DUAL_MONITOR_TIP},
                                           MonitorCountCase{3, true, DUAL_MONITOR_TIP}),
                         [](const ::testing::TestParamInfo<MonitorCountCase>& row) {
                           return std::to_string(row.param.monitors);
                         });

TEST_F(PanelTest, AboutItemFollowsASeparatorAndOpensTheAboutBox) {
  Then([](CDialog& dialog, SimDialogView& view) { EXPECT_TRUE(view.ChooseSystemCommand(dialog, IDM_ABOUTBOX)); });
  Click(ID_OK_COMMAND);  // on the About box
  Run("");
  const auto& menu = Panel().systemMenuAdded;
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_TRUE(menu[0].separator);
  EXPECT_FALSE(menu[1].separator);
  EXPECT_EQ(menu[1].id, 16u);
  EXPECT_EQ(menu[1].text, texts::ABOUT_ENTRY);
  EXPECT_EQ(Opened(), Ids{IDD_ABOUTBOX});
  EXPECT_EQ(host.runs[1]->owner, Panel().handle);
  EXPECT_EQ(host.runs[1]->result, ID_OK_COMMAND);
  // The panel stayed open until the user's Escape.
  EXPECT_TRUE(Panel().idled);
  EXPECT_EQ(Panel().icon, IDI_CONFIGURATOR);
}

TEST_F(PanelTest, SystemCommandsOtherThanAboutGetTheDefaultHandling) {
  CConfiguratorDlg panel(platform, processes, dialogs, osVersion);
  // The system's own bits of a command id do not hide the About command.
  SimDialogView view(host, IDD_CONFIGURATOR, WindowHandle(0x30000), NO_HANDLE);
  panel.Attach(&view);
  EXPECT_TRUE(panel.OnSysCommand(IDM_ABOUTBOX | 0x3));
  EXPECT_FALSE(panel.OnSysCommand(sc::CLOSE));
  EXPECT_FALSE(panel.OnSysCommand(0x20));
  panel.Attach(nullptr);
  ASSERT_EQ(host.runs.size(), 1u);
  EXPECT_EQ(host.runs[0]->templateId, IDD_ABOUTBOX);
  EXPECT_TRUE(CommandLines().empty());
}

TEST_F(PanelTest, NoAboutItemWithoutASystemMenuOrWithoutTheString) {
  host.withoutSystemMenu.insert(IDD_CONFIGURATOR);
  Run("");
  EXPECT_TRUE(Panel().systemMenuAdded.empty());

  PanelTest::host.runs.clear();
  host.withoutSystemMenu.clear();
  host.strings.erase(IDS_ABOUTBOX);
  Run("");
  EXPECT_TRUE(Panel().systemMenuAdded.empty());
}

TEST_F(PanelTest, ButtonsOpenTheirDialogsOwnedByThePanelEachTime) {
  desktop.monitors = 2;
  for (int id : {IDC_DUAL_MONITOR_BUTTON, IDC_BEEPER_BUTTON, IDC_MONITOR_BUTTON, IDC_DUAL_MONITOR_BUTTON,
                 IDC_MONITOR_BUTTON}) {
    Click(id);
    Click(ID_CANCEL_COMMAND);
  }
  Run("");
  EXPECT_EQ(Opened(),
            (Ids{IDD_DUAL_MONITOR, IDD_BEEPER_CONFIG, IDD_MONITOR_CONFIG, IDD_DUAL_MONITOR, IDD_MONITOR_CONFIG}));
  for (std::size_t i = 1; i < host.runs.size(); ++i) EXPECT_EQ(host.runs[i]->owner, Panel().handle);
  // A new dual-monitor dialog for each opening.
  EXPECT_EQ(dialogs.dualsMade, 2);
  EXPECT_TRUE(CommandLines().empty());
}

// --- Single instance and the operating system ------------------------------

struct GateCase {
  const char* name;
  int configurators;  // running, this one included
  std::uint32_t major;
  std::uint32_t minor;
  Texts boxes;
};

std::ostream& operator<<(std::ostream& out, const GateCase& c) { return out << c.name; }

class StartGateTest : public PanelTest, public ::testing::WithParamInterface<GateCase> {};

// A refused start leaves the till as it found it: both checks come first,
// each with its box, and the panel then ends at once, without stopping the
// monitor, without the dialogs of the words and without its closing steps.
TEST_P(StartGateTest, RefusedStartShowsItsBoxesAndLeavesTheTillAsItFoundIt) {
  const GateCase& c = GetParam();
  for (int i = 1; i < c.configurators; ++i) processes.Add(i == 1 ? "RYXCFG.EXE" : "ryxcfg.exe");
  versions.major = c.major;
  versions.minor = c.minor;
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  Run("BMINSTALL DUALCONFIG BEEPCONFIG");
  EXPECT_EQ(BoxTexts(), c.boxes);
  for (const SimDesktop::Box& box : desktop.boxes) {
    EXPECT_EQ(box.caption, BOX_CAPTION);
    EXPECT_EQ(box.owner, Panel().handle);
    EXPECT_EQ(box.style, mb::OK);
  }
  bool refused = !c.boxes.empty();
  EXPECT_EQ(Panel().result, refused ? 0 : ID_CANCEL_COMMAND);
  EXPECT_EQ(Opened(), refused ? Ids{} : (Ids{IDD_DUAL_MONITOR, IDD_BEEPER_CONFIG}));
  // Only a panel that may run stops the monitor and starts it again.
  EXPECT_EQ(CommandLines(), refused ? Texts{} : (Texts{STOP_ALL, START_MONITOR}));
  EXPECT_EQ(processes.IsRunning(monitor), refused);
  EXPECT_TRUE(processes.terminated.empty());
  EXPECT_EQ(Panel().closeRequests, refused ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, StartGateTest,
    ::testing::Values(GateCase{"AloneOnXp", 1, 5, 1, {}}, GateCase{"AloneOn2000", 1, 5, 0, {}},
                      GateCase{"SecondOnXp", 2, 5, 1, {SECOND_INSTANCE}},
                      GateCase{"ThirdOnXp", 3, 5, 1, {SECOND_INSTANCE}},
                      GateCase{"AloneOnNt4", 1, 4, 0, {INVALID_OS}}, GateCase{"AloneOn98", 1, 4, 10, {INVALID_OS}},
                      GateCase{"AloneOn2003", 1, 5, 2, {INVALID_OS}},
                      GateCase{"AloneOnVista", 1, 6, 0, {INVALID_OS}},
                      GateCase{"AloneOn10", 1, 10, 0, {INVALID_OS}},
                      GateCase{"SecondOn2003", 2, 5, 2, {SECOND_INSTANCE, INVALID_OS}}),
    [](const ::testing::TestParamInfo<GateCase>& row) { return std::string(row.param.name); });

// The same with the program's own dialogs and a technician who, should the
// words' dialogs open, changes and applies the settings in each: a refused
// start writes nothing, neither Beepcfg.txt nor the registry.
TEST_F(PanelTest, RefusedStartWritesNoSettings) {
  const std::string beeperSettings = "Beep mode= 1\r\nBeep Duration= 20\r\nBeep Frequency= 10\r\n";
  const std::string screen = "SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL\\s1";
  files.Put("Beepcfg.txt", beeperSettings);
  SimRegistry registry;
  registry.CreateKey(screen + "\\Control");
  registry.PutDword(screen + "\\Device Parameters", "WindowsMonitorNumber", 1);
  desktop.monitors = 2;
  processes.Add("ryxcfg.exe");  // a second configurator
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  desktop.boxAnswers = {mb::ID_OK, mb::ID_NO};  // the instance box, then "restart?"
  // In the dual-monitor dialog: monitor 2 for the screen, Apply, Close.
  Then([](CDialog& d, SimDialogView& v) { v.PickListEntry(d, IDC_FIRST_MONITOR_LIST, 1); });
  Click(IDC_APPLY_BUTTON);
  Click(IDC_DUAL_CLOSE_BUTTON);
  // In the beeper dialog: another tone, Apply, Close.
  Then([](CDialog& d, SimDialogView& v) { v.MoveSlider(d, IDC_FREQUENCY_SLIDER, 47); });
  Click(IDC_SETTINGS_APPLY_BUTTON);
  Click(ID_CANCEL_COMMAND);
  CConfiguratorDialogs real(platform, processes, registry);
  CConfiguratorApp app(platform, processes, host, real, osVersion);
  EXPECT_FALSE(app.InitInstance("DUALCONFIG BEEPCONFIG"));
  EXPECT_EQ(host.runs.size(), 1u) << "a dialog of the words opened";
  EXPECT_EQ(Panel().result, 0);
  EXPECT_EQ(BoxTexts(), Texts{SECOND_INSTANCE});
  EXPECT_EQ(files.Content("Beepcfg.txt"), beeperSettings);
  auto number = registry.GetValue(screen + "\\Device Parameters", "WindowsMonitorNumber");
  ASSERT_TRUE(number.has_value());
  EXPECT_EQ(number->data, DwordBytes(1));
  EXPECT_TRUE(CommandLines().empty());
  EXPECT_TRUE(processes.IsRunning(monitor));
}

TEST_F(PanelTest, VersionThatCannotBeReadIsRefused) {
  versions.fails = true;
  Run("");
  EXPECT_EQ(BoxTexts(), Texts{INVALID_OS});
  EXPECT_EQ(Panel().result, 0);
  EXPECT_TRUE(CommandLines().empty());
}

// --- Closing ------------------------------------------------------------------

enum class Toggle { NONE, SET, CLEAR };

struct CloseCase {
  const char* name;
  std::string args;
  bool monitorRunning;
  Toggle toggle;  // what the user does to Enable in the monitor dialog
  bool started;   // "launcher.exe 1" at close
};

std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.name; }

class CloseTest : public PanelTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, MonitorIsStartedWhenEnabledOrOnAnInstallRun) {
  const CloseCase& c = GetParam();
  if (c.monitorRunning) processes.Add("lumwatch.exe");
  Click(IDC_MONITOR_BUTTON);
  Then([this, &c](CDialog& dialog, SimDialogView& view) {
    EXPECT_EQ(view.templateId, IDD_MONITOR_CONFIG);
    if (c.toggle != Toggle::NONE) dialogs.enabled = c.toggle == Toggle::SET;
    view.ClickButton(dialog, ID_CANCEL_COMMAND);
  });
  Click(ID_CANCEL_COMMAND);
  Run(c.args);
  Texts expected;
  if (c.monitorRunning) expected.push_back(STOP_ALL);
  if (c.started) expected.push_back(START_MONITOR);
  EXPECT_EQ(CommandLines(), expected);
  EXPECT_EQ(Panel().result, ID_CANCEL_COMMAND);
}

INSTANTIATE_TEST_SUITE_P(
    Close, CloseTest,
    ::testing::Values(CloseCase{"NotRunningUntouched", "", false, Toggle::NONE, false},
                      CloseCase{"NotRunningEnabled", "", false, Toggle::SET, true},
                      CloseCase{"RunningUntouched", "", true, Toggle::NONE, true},
                      CloseCase{"RunningDisabled", "", true, Toggle::CLEAR, false},
                      CloseCase{"InstallUntouched", "BMINSTALL", false, Toggle::NONE, true},
                      CloseCase{"InstallDisabled", "BMINSTALL", false, Toggle::CLEAR, true},
                      CloseCase{"InstallRunningDisabled", "BMINSTALL", true, Toggle::CLEAR, true}),
    [](const ::testing::TestParamInfo<CloseCase>& row) { return std::string(row.param.name); });

TEST_F(PanelTest, EveryWayOfClosingRunsTheClosingSteps) {
  using Close = std::function<void(CDialog&, SimDialogView&)>;
  const std::vector<std::pair<const char*, Close>> ways = {
      {"Close button", [](CDialog& d, SimDialogView& v) { v.ClickButton(d, ID_CANCEL_COMMAND); }},
      {"Escape", [](CDialog& d, SimDialogView&) { d.OnCommand(ID_CANCEL_COMMAND, 0); }},
      {"Enter", [](CDialog& d, SimDialogView&) { d.OnCommand(ID_OK_COMMAND, 0); }},
      {"System close", [](CDialog& d, SimDialogView& v) { v.ChooseSystemCommand(d, sc::CLOSE); }},
      {"Close message", [](CDialog& d, SimDialogView&) { d.OnClose(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.first);
    processes.starts.clear();
    host.runs.clear();
    Then(way.second);
    Run("BMINSTALL");
    EXPECT_TRUE(Panel().ended);
    EXPECT_FALSE(Panel().idled);
    EXPECT_EQ(CommandLines(), Texts{START_MONITOR});
  }
}

// --- Other sessions ------------------------------------------------------------

// A monitor, a launcher, a beeper program or a configurator of another
// session, or of one whose session cannot be read, is none of this panel's:
// not stopped, not waited for, not a second instance.
TEST_F(PanelTest, OtherSessionsProgramsAreLeftAloneAndNeverASecondInstance) {
  std::vector<std::uint32_t> others;
  for (const char* name : {"lumwatch.exe", "launcher.exe", "6150beep.exe", "ryxcfg.exe"}) {
    others.push_back(processes.AddInSession(name, 2));
    others.push_back(processes.AddWithoutSession(name));
  }
  Run("");
  EXPECT_TRUE(desktop.boxes.empty()) << BoxTexts()[0];
  EXPECT_EQ(Panel().result, ID_CANCEL_COMMAND);
  EXPECT_EQ(dialogs.enabledSet, std::vector<bool>{false});
  EXPECT_TRUE(CommandLines().empty());
  EXPECT_TRUE(processes.terminated.empty());
  for (std::uint32_t pid : others) EXPECT_TRUE(processes.IsRunning(pid)) << pid;
}

// The own monitor is stopped through mode 4 as ever; the wait ends when the
// own launcher has, whatever launcher runs on in another session.
TEST_F(PanelTest, OwnMonitorIsStoppedBesideOtherSessionsAndTheWaitIsForTheOwnLauncher) {
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  std::uint32_t othersMonitor = processes.AddInSession("lumwatch.exe", 2);
  std::uint32_t othersLauncher = processes.AddInSession("launcher.exe", 2);
  std::uint64_t goneOnAt = 0;
  Then([&](CDialog&, SimDialogView&) { goneOnAt = clock.Elapsed(); });
  Run("");
  EXPECT_FALSE(processes.IsRunning(monitor));
  EXPECT_TRUE(processes.IsRunning(othersMonitor));
  EXPECT_TRUE(processes.IsRunning(othersLauncher));
  EXPECT_EQ(CommandLines(), (Texts{STOP_ALL, START_MONITOR}));
  EXPECT_EQ(goneOnAt, 2500u);
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(PanelTest, ASecondConfiguratorOfTheOwnSessionIsStillRefused) {
  processes.AddInSession("ryxcfg.exe", 2);
  processes.Add("RYXCFG.EXE");
  Run("");
  EXPECT_EQ(BoxTexts(), Texts{SECOND_INSTANCE});
  EXPECT_EQ(Panel().result, 0);
}

// --- Nobody to see it ----------------------------------------------------------

struct UnseenCase {
  const char* name;
  bool stationVisible;
  std::uint32_t session;
  std::uint32_t major;
};
std::ostream& operator<<(std::ostream& out, const UnseenCase& c) { return out << c.name; }

class UnseenPanelTest : public PanelTest, public ::testing::WithParamInterface<UnseenCase> {};

// No panel, no box, no launcher: an install run where nobody can see it
// neither waits for a click nor starts the monitor there.
TEST_P(UnseenPanelTest, OpensNothingStartsNothingAndSaysSoInItsExitCode) {
  const UnseenCase& c = GetParam();
  desktop.windowStationVisible = c.stationVisible;
  processes.ownSession = c.session;
  versions.major = c.major;
  versions.minor = 0;
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  processes.Add("ryxcfg.exe");  // a second one: its box is not shown either
  CConfiguratorApp app(platform, processes, host, dialogs, osVersion);
  EXPECT_FALSE(app.InitInstance("BMINSTALL BEEPCONFIG"));
  EXPECT_EQ(app.ExitCode(), EXIT_NOBODY_TO_SEE);
  EXPECT_TRUE(host.runs.empty());
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_TRUE(processes.starts.empty());
  EXPECT_TRUE(processes.IsRunning(monitor));
}

INSTANTIATE_TEST_SUITE_P(Places, UnseenPanelTest,
                         ::testing::Values(UnseenCase{"ServiceStationOnXp", false, 0, 5},
                                           UnseenCase{"ServiceStationInAUsersSession", false, 1, 5},
                                           UnseenCase{"ServicesSessionOnVista", true, 0, 6}),
                         [](const ::testing::TestParamInfo<UnseenCase>& row) {
                           return std::string(row.param.name);
                         });

TEST_F(PanelTest, ThePanelThatRanEndsWithExitCodeZero) {
  CConfiguratorApp app(platform, processes, host, dialogs, osVersion);
  EXPECT_FALSE(app.InitInstance(""));
  EXPECT_EQ(app.ExitCode(), 0);
  EXPECT_EQ(host.runs.size(), 1u);
}

}  // namespace
}  // namespace suite
