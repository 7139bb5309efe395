// The blocked-beam monitor settings dialog on the sim dialog host: what it
// shows of bbmcfg.txt, what Apply writes back, the Enable choice and the
// monitor process it stops and restarts.
#include "configurator/MonitorConfigDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "configurator/ConfiguratorRes.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "tests/common/UserTexts.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace {

constexpr int NONE = NO_LIST_SELECTION;
const int SETTINGS_CONTROLS[] = {IDC_POLLING_LIST, IDC_CONTIGUOUS_LIST, IDC_LIVE_UPDATE_CHECK,
                                 IDC_AUTOMATIC_RESET_CHECK, IDC_SETTINGS_APPLY_BUTTON};

using Action = std::function<void(CDialog&, SimDialogView&)>;

class MonitorConfigTest : public ::testing::Test, public hosttest::DialogWorld {
 protected:
  // Runs one opening of the dialog: the actions, then Escape.
  SimDialogView& Open(std::vector<Action> actions = {}) {
    for (Action& action : actions) host.script.push_back(std::move(action));
    EXPECT_EQ(host.RunModal(dialog, NO_HANDLE), ID_CANCEL_COMMAND);
    SimDialogView& view = *host.runs.back();
    EXPECT_TRUE(view.ended);
    EXPECT_FALSE(view.stopped);
    return view;
  }
  static Action Click(int id) {
    return [id](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.ClickButton(d, id)) << id; };
  }
  static Action Toggle(int id) {
    return [id](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.ClickCheckBox(d, id)) << id; };
  }
  static Action Pick(int id, int position) {
    return [id, position](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.PickListEntry(d, id, position)) << id; };
  }
  // Records what the controls show at this point of the run.
  struct Shown {
    int polling = -2;
    int contiguous = -2;
    bool live = false;
    bool automatic = false;
  };
  static Action Record(Shown& shown) {
    return [&shown](CDialog&, SimDialogView& v) {
      shown = {v.GetListSelection(IDC_POLLING_LIST), v.GetListSelection(IDC_CONTIGUOUS_LIST),
               v.IsChecked(IDC_LIVE_UPDATE_CHECK), v.IsChecked(IDC_AUTOMATIC_RESET_CHECK)};
    };
  }

  CMonitorConfigDlg dialog{platform, processes};
};

// The file as the installation has it.
const std::string INSTALLED =
    "; Blocked Beam Monitor settings, read when the monitor starts\r\n"
    "Polling Interval= 10\r\n"
    "Contiguous Beams= 3\r\n"
    "Live Update= 1\r\n"
    "Automatic beam fail reset= 0\r\n";

struct RoundTripCase {
  const char* name;
  std::string file;
  int polling;  // list positions shown (value - 1), or NONE
  int contiguous;
  bool live;
  bool automatic;
  std::string afterApply;  // the whole file after Apply without changes
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class MonitorConfigRoundTripTest : public MonitorConfigTest,
                                   public ::testing::WithParamInterface<RoundTripCase> {};

// Load, Apply without changes, load again: the file keeps its settings and
// the dialog shows the same values both times.
TEST_P(MonitorConfigRoundTripTest, ShowsTheFileAndApplyWritesItBackWithoutDrift) {
  const RoundTripCase& c = GetParam();
  files.Put("bbmcfg.txt", c.file);
  dialog.m_bMonitorEnabled = true;
  Shown opened;
  Shown applied;
  std::string afterFirstApply;
  Open({Record(opened), Click(IDC_SETTINGS_APPLY_BUTTON), Record(applied),
        [&](CDialog&, SimDialogView&) { afterFirstApply = files.Content("bbmcfg.txt"); },
        Click(IDC_SETTINGS_APPLY_BUTTON)});

  EXPECT_EQ(opened.polling, c.polling);
  EXPECT_EQ(opened.contiguous, c.contiguous);
  EXPECT_EQ(opened.live, c.live);
  EXPECT_EQ(opened.automatic, c.automatic);
  EXPECT_EQ(applied.polling, c.polling);
  EXPECT_EQ(applied.contiguous, c.contiguous);
  EXPECT_EQ(applied.live, c.live);
  EXPECT_EQ(applied.automatic, c.automatic);
  EXPECT_EQ(afterFirstApply, c.afterApply);
  EXPECT_EQ(files.Content("bbmcfg.txt"), c.afterApply);
  EXPECT_FALSE(files.Exists("temp.098"));
  EXPECT_TRUE(desktop.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MonitorConfigRoundTripTest,
    ::testing::Values(RoundTripCase{"Installed", INSTALLED, 9, 2, true, false, INSTALLED},
                      RoundTripCase{"ListEnds",
                                    "Polling Interval= 1\r\nContiguous Beams= 96\r\nLive Update= 0\r\n"
                                    "Automatic beam fail reset= 1\r\n",
                                    0, 95, false, true,
                                    "Polling Interval= 1\r\nContiguous Beams= 96\r\nLive Update= 0\r\n"
                                    "Automatic beam fail reset= 1\r\n"},
                      // 0 and 97 are not offered: no selection, and their lines stay as
                      // they are (the monitor reads 0 as 1 and 97 as 97). Any non-zero
                      // number checks a box, which then writes 1.
                      RoundTripCase{"ZeroAnd97NotOffered",
                                    "Polling Interval= 0\r\nContiguous Beams= 97\r\nLive Update= 2\r\n"
                                    "Automatic beam fail reset=7\n",
                                    NONE, NONE, true, true,
                                    "Polling Interval= 0\r\nContiguous Beams= 97\r\nLive Update= 1\r\n"
                                    "Automatic beam fail reset= 1\r\n"},
                      // Keys as the monitor's reader accepts them: spaces around "=", a
                      // number followed by letters, no number at all, a number too large.
                      RoundTripCase{"LooseValues",
                                    "Polling Interval =  30 s\r\nContiguous Beams=5abc\r\nLive Update= -1\r\n"
                                    "Automatic beam fail reset= 99999999999999999999\r\n",
                                    29, 4, false, true,
                                    "Polling Interval = 30\r\nContiguous Beams= 5\r\nLive Update= 0\r\n"
                                    "Automatic beam fail reset= 1\r\n"},
                      // Missing keys stay missing; the others are still rewritten.
                      RoundTripCase{"MissingKeys", "; only two keys\r\nContiguous Beams= 4\r\nLive Update= 1\r\n",
                                    NONE, 3, true, false,
                                    "; only two keys\r\nContiguous Beams= 4\r\nLive Update= 1\r\n"},
                      // A key without a value shows as the monitor reads it (no
                      // selection, clear); a list line keeps having no value, a check
                      // box line gets the 0 that the monitor already assumed.
                      RoundTripCase{"KeysWithoutValue",
                                    "Polling Interval=\r\nContiguous Beams\r\nLive Update=\r\n"
                                    "Automatic beam fail reset= 1\r\n",
                                    NONE, NONE, false, true,
                                    "Polling Interval=\r\nContiguous Beams\r\nLive Update= 0\r\n"
                                    "Automatic beam fail reset= 1\r\n"}));

TEST_F(MonitorConfigTest, ApplyWritesTheUsersChoicesInTheFileFormat) {
  files.Put("bbmcfg.txt", "Polling Interval= 0\r\n" + INSTALLED.substr(INSTALLED.find("Contiguous")));
  dialog.m_bMonitorEnabled = true;
  Shown applied;
  SimDialogView& view =
      Open({Pick(IDC_POLLING_LIST, 29), Pick(IDC_CONTIGUOUS_LIST, 95), Toggle(IDC_LIVE_UPDATE_CHECK),
            Toggle(IDC_AUTOMATIC_RESET_CHECK), Click(IDC_SETTINGS_APPLY_BUTTON), Record(applied)});
  EXPECT_EQ(files.Content("bbmcfg.txt"),
            "Polling Interval= 30\r\nContiguous Beams= 96\r\nLive Update= 0\r\nAutomatic beam fail reset= 1\r\n");
  EXPECT_EQ(applied.polling, 29);
  EXPECT_EQ(applied.contiguous, 95);
  EXPECT_FALSE(applied.live);
  EXPECT_TRUE(applied.automatic);
  // Apply hands the focus back to the dialog and the settings back to the user.
  EXPECT_EQ(view.focus, 0);
  for (int id : SETTINGS_CONTROLS) EXPECT_TRUE(view.IsItemEnabled(id)) << id;
}

TEST_F(MonitorConfigTest, ListsOfferOneTo96AndEveryControlHasItsTip) {
  files.Put("bbmcfg.txt", INSTALLED);
  SimDialogView& view = Open();
  std::vector<std::string> numbers;
  for (int n = 1; n <= 96; ++n) numbers.push_back(std::to_string(n));
  EXPECT_EQ(view.controls[IDC_POLLING_LIST].entries, numbers);
  EXPECT_EQ(view.controls[IDC_CONTIGUOUS_LIST].entries, numbers);

  const std::vector<std::pair<int, std::string>> tips = {
      {IDC_MONITOR_ENABLE_CHECK, texts::MONITOR_ENABLE_TIP},
      {IDC_POLLING_LIST, texts::POLLING_TIP},
      {IDC_CONTIGUOUS_LIST, texts::CONTIGUOUS_TIP},
      {IDC_LIVE_UPDATE_CHECK, texts::LIVE_UPDATE_TIP},
      {IDC_AUTOMATIC_RESET_CHECK, texts::AUTOMATIC_RESET_TIP},
      {IDC_SETTINGS_APPLY_BUTTON, texts::APPLY_TIP},
  };
  ASSERT_EQ(view.tips.size(), tips.size());
  for (const auto& [id, text] : tips) {
    auto on = view.TipsOf(id);
    ASSERT_EQ(on.size(), 1u) << id;
    EXPECT_EQ(on[0]->text, text);
    EXPECT_EQ(on[0]->maxWidth, 300);
    EXPECT_EQ(on[0]->title, "");
  }
}

// bbmcfg.txt cannot be opened: each lookup and each rewrite says so, the
// dialog shows no values, and Apply creates no file.
TEST_F(MonitorConfigTest, MissingFileIsReportedAndNeverCreated) {
  dialog.m_bMonitorEnabled = true;
  std::vector<bool> applyEnabledAtBox;
  SimDialogView* running = nullptr;
  desktop.onBox = [&](const SimDesktop::Box&) {
    if (running != nullptr) applyEnabledAtBox.push_back(running->IsItemEnabled(IDC_SETTINGS_APPLY_BUTTON));
  };
  Shown opened;
  SimDialogView& view =
      Open({[&](CDialog&, SimDialogView& v) { running = &v; }, Record(opened), Click(IDC_SETTINGS_APPLY_BUTTON)});
  EXPECT_EQ(opened.polling, NONE);
  EXPECT_EQ(opened.contiguous, NONE);
  EXPECT_FALSE(opened.live);
  EXPECT_FALSE(opened.automatic);

  const std::string lookup = "GT - Error opening bbmcfg.txt.";
  const std::string rewrite = "Error opening bbmcfg.txt.";
  // Four lookups, the two check boxes rewritten (the lists have nothing
  // to write), four lookups again.
  std::vector<std::string> texts;
  for (const auto& box : desktop.boxes) {
    texts.push_back(box.text);
    EXPECT_EQ(box.owner, NO_HANDLE);
    EXPECT_FALSE(box.caption.has_value());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{lookup, lookup, lookup, lookup, rewrite, rewrite, lookup, lookup,
                                             lookup, lookup}));
  // The settings are disabled while Apply writes.
  EXPECT_EQ(applyEnabledAtBox, (std::vector<bool>{false, false, true, true, true, true}));
  EXPECT_EQ(files.Names(), std::vector<std::string>{});
  EXPECT_TRUE(view.IsItemEnabled(IDC_SETTINGS_APPLY_BUTTON));
}

// bbmcfg.txt is there but one key cannot be read at opening: its cleared
// check box is not written over the file's value unless the technician
// clicks it; the technician is told either way.
Action ToggleStep(int id) {
  return [id](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.ClickCheckBox(d, id)) << id; };
}

struct MonitorUnreadCase {
  const char* name;
  FileOp failing;
  int failingCall;
  std::vector<Action> steps;  // before Apply
  std::string fileAfter;
  std::vector<std::string> boxes;
};
void PrintTo(const MonitorUnreadCase& c, std::ostream* os) { *os << c.name; }

class MonitorConfigUnreadTest : public MonitorConfigTest,
                                public ::testing::WithParamInterface<MonitorUnreadCase> {};

TEST_P(MonitorConfigUnreadTest, ApplyWritesOnlyWhatWasReadOrSet) {
  const MonitorUnreadCase& c = GetParam();
  files.Put("bbmcfg.txt", INSTALLED);
  files.FailCall(c.failing, c.failingCall);
  dialog.m_bMonitorEnabled = true;
  std::vector<Action> steps = c.steps;
  steps.push_back(Click(IDC_SETTINGS_APPLY_BUTTON));
  Open(steps);
  EXPECT_EQ(files.Content("bbmcfg.txt"), c.fileAfter);
  std::vector<std::string> texts;
  for (const auto& box : desktop.boxes) texts.push_back(box.text);
  EXPECT_EQ(texts, c.boxes);
}

const std::string MONITOR_NOT_WRITTEN =
    "Settings that could not be read from bbmcfg.txt and were not changed are left as they are.";

INSTANTIATE_TEST_SUITE_P(
    Faults, MonitorConfigUnreadTest,
    ::testing::Values(MonitorUnreadCase{"LiveUpdateNotOpened",
                                        FileOp::OPEN_READ,
                                        3,
                                        {},
                                        INSTALLED,
                                        {"GT - Error opening bbmcfg.txt.", MONITOR_NOT_WRITTEN}},
                      MonitorUnreadCase{"LiveUpdateNotRead",
                                        FileOp::READ,
                                        3,
                                        {},
                                        INSTALLED,
                                        {"Error reading current settings from bbmcfg.txt", MONITOR_NOT_WRITTEN}},
                      MonitorUnreadCase{
                          "ResetSetByTheTechnician",
                          FileOp::OPEN_READ,
                          4,
                          {ToggleStep(IDC_AUTOMATIC_RESET_CHECK)},
                          INSTALLED.substr(0, INSTALLED.find("Automatic")) + "Automatic beam fail reset= 1\r\n",
                          {"GT - Error opening bbmcfg.txt."}}),
    [](const ::testing::TestParamInfo<MonitorUnreadCase>& row) { return std::string(row.param.name); });

TEST_F(MonitorConfigTest, EnableSwitchesTheSettingsAndWritesNothing) {
  files.Put("bbmcfg.txt", INSTALLED);
  std::vector<std::vector<bool>> states;
  std::vector<bool> flags;
  auto record = [&](CDialog&, SimDialogView& v) {
    std::vector<bool> enabled;
    for (int id : SETTINGS_CONTROLS) enabled.push_back(v.IsItemEnabled(id));
    enabled.push_back(v.IsItemEnabled(ID_CANCEL_COMMAND));
    enabled.push_back(v.IsChecked(IDC_MONITOR_ENABLE_CHECK));
    states.push_back(enabled);
    flags.push_back(dialog.m_bMonitorEnabled);
  };
  Open({record, Toggle(IDC_MONITOR_ENABLE_CHECK), record, Toggle(IDC_MONITOR_ENABLE_CHECK), record});
  const std::vector<bool> off = {false, false, false, false, false, true, false};
  const std::vector<bool> on = {true, true, true, true, true, true, true};
  EXPECT_EQ(states, (std::vector<std::vector<bool>>{off, on, off}));
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(files.Calls(FileOp::CREATE_WRITE), 0);
  EXPECT_EQ(files.Content("bbmcfg.txt"), INSTALLED);
}

// The choice belongs to the dialog object, which outlives its openings.
TEST_F(MonitorConfigTest, EnableChoiceSurvivesBetweenOpenings) {
  files.Put("bbmcfg.txt", INSTALLED);
  dialog.m_bMonitorEnabled = true;
  SimDialogView& first = Open({Toggle(IDC_MONITOR_ENABLE_CHECK)});
  EXPECT_FALSE(first.IsChecked(IDC_MONITOR_ENABLE_CHECK));
  EXPECT_FALSE(dialog.m_bMonitorEnabled);
  SimDialogView& second = Open({Toggle(IDC_MONITOR_ENABLE_CHECK)});
  EXPECT_NE(&first, &second);
  EXPECT_TRUE(second.IsChecked(IDC_MONITOR_ENABLE_CHECK));
  EXPECT_TRUE(dialog.m_bMonitorEnabled);
  SimDialogView& third = Open();
  EXPECT_TRUE(third.IsChecked(IDC_MONITOR_ENABLE_CHECK));
  EXPECT_TRUE(third.IsItemEnabled(IDC_POLLING_LIST));
}

struct MonitorProcessCase {
  const char* name;
  bool runningAtOpen;
  bool startedMeanwhile;  // someone starts lumwatch.exe while the dialog is open
  int closeCommand;       // the command that ends the dialog (Close or Enter)
  bool restarted;         // the dialog starts "lumwatch.exe" on closing
};
void PrintTo(const MonitorProcessCase& c, std::ostream* os) { *os << c.name; }

class MonitorConfigProcessTest : public MonitorConfigTest,
                                 public ::testing::WithParamInterface<MonitorProcessCase> {};

TEST_P(MonitorConfigProcessTest, StopsARunningMonitorAndRestartsItOnClose) {
  const MonitorProcessCase& c = GetParam();
  files.Put("bbmcfg.txt", INSTALLED);
  files.Put("lumwatch.exe", "MZ");
  std::uint32_t other = processes.Add("explorer.exe");
  std::uint32_t monitor = c.runningAtOpen ? processes.Add("LUMWATCH.EXE") : 0;
  int runningWhileOpen = -1;
  Open({[&](CDialog&, SimDialogView&) {
          runningWhileOpen = processes.CountRunning("LUMWATCH.EXE");
          if (c.startedMeanwhile) processes.Add("lumwatch.exe");
        },
        Click(c.closeCommand)});

  EXPECT_EQ(runningWhileOpen, 0);
  EXPECT_TRUE(processes.IsRunning(other));
  EXPECT_EQ(processes.terminated,
            c.runningAtOpen ? std::vector<std::uint32_t>{monitor} : std::vector<std::uint32_t>{});
  if (c.restarted) {
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].commandLine, "lumwatch.exe");
    EXPECT_TRUE(processes.starts[0].created);
  } else {
    EXPECT_TRUE(processes.starts.empty());
  }
  EXPECT_EQ(processes.CountRunning("lumwatch.exe"), c.restarted || c.startedMeanwhile ? 1 : 0);
  EXPECT_TRUE(desktop.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Monitor, MonitorConfigProcessTest,
    ::testing::Values(MonitorProcessCase{"RunningIsStoppedAndRestarted", true, false, ID_CANCEL_COMMAND, true},
                      MonitorProcessCase{"EnterRestartsItToo", true, false, ID_OK_COMMAND, true},
                      MonitorProcessCase{"RunningAgainIsLeftAlone", true, true, ID_CANCEL_COMMAND, false},
                      MonitorProcessCase{"NotRunningIsNotStarted", false, false, ID_CANCEL_COMMAND, false}));

// A monitor that cannot be started again is reported by the start alone.
TEST_F(MonitorConfigTest, FailedRestartShowsTheLaunchError) {
  files.Put("bbmcfg.txt", INSTALLED);
  processes.Add("lumwatch.exe");  // running, but its file is gone
  Open({Click(ID_CANCEL_COMMAND)});
  ASSERT_EQ(processes.starts.size(), 1u);
  EXPECT_FALSE(processes.starts[0].created);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, texts::LAUNCH_ERROR);
}

}  // namespace
}  // namespace suite
