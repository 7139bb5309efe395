// The blocked-beam monitor settings dialog on the sim dialog host: what it
// shows of bbmcfg.txt, what Apply writes back, its lists and the Enable
// choice. What it shares with the beeper dialog (settings not read, a
// missing file, the monitor process it stops and restarts, its tips) is in
// SettingsDialogsTest.cpp.
#include "configurator/MonitorConfigDlg.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "configurator/ConfiguratorRes.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "tests/host/support/DialogSteps.h"
#include "tests/host/support/SettingsDialogs.h"

namespace suite {
namespace {

constexpr int NONE = NO_LIST_SELECTION;
const int SETTINGS_CONTROLS[] = {IDC_POLLING_LIST, IDC_CONTIGUOUS_LIST, IDC_LIVE_UPDATE_CHECK,
                                 IDC_AUTOMATIC_RESET_CHECK, IDC_SETTINGS_APPLY_BUTTON};

using hosttest::Click;
using hosttest::Pick;
using hosttest::Step;
using hosttest::Toggle;

class MonitorConfigTest : public hosttest::SettingsDialogTest {
 protected:
  // Runs one opening of the dialog: the steps, then Close.
  SimDialogView& Open(std::vector<Step> steps = {}) { return SettingsDialogTest::Open(dialog, std::move(steps)); }
  // Records what the controls show at this point of the run.
  struct Shown {
    int polling = -2;
    int contiguous = -2;
    bool live = false;
    bool automatic = false;
  };
  static Step Record(Shown& shown) {
    return [&shown](CDialog&, SimDialogView& v) {
      shown = {v.GetListSelection(IDC_POLLING_LIST), v.GetListSelection(IDC_CONTIGUOUS_LIST),
               v.IsChecked(IDC_LIVE_UPDATE_CHECK), v.IsChecked(IDC_AUTOMATIC_RESET_CHECK)};
    };
  }

  CMonitorConfigDlg dialog{platform, processes};
};

const std::string& INSTALLED = hosttest::MONITOR_INSTALLED;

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

TEST_F(MonitorConfigTest, ListsOfferOneTo96) {
  files.Put("bbmcfg.txt", INSTALLED);
  SimDialogView& view = Open();
  std::vector<std::string> numbers;
  for (int n = 1; n <= 96; ++n) numbers.push_back(std::to_string(n));
  EXPECT_EQ(view.controls[IDC_POLLING_LIST].entries, numbers);
  EXPECT_EQ(view.controls[IDC_CONTIGUOUS_LIST].entries, numbers);
}

// bbmcfg.txt cannot be opened: the dialog shows no values (the boxes and
// Apply are in SettingsDialogsTest.cpp).
TEST_F(MonitorConfigTest, MissingFileShowsNoValues) {
  dialog.m_bMonitorEnabled = true;
  Shown opened;
  Open({Record(opened)});
  EXPECT_EQ(opened.polling, NONE);
  EXPECT_EQ(opened.contiguous, NONE);
  EXPECT_FALSE(opened.live);
  EXPECT_FALSE(opened.automatic);
}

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

}  // namespace
}  // namespace suite
