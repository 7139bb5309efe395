// What the two settings dialogs share, as one table of cases over both:
// Apply writes only the settings that were read or that the technician set,
// a missing settings file is reported and never created, the program a
// dialog keeps stopped while it is open, and the balloon tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "configurator/ConfiguratorRes.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "tests/common/UserTexts.h"
#include "tests/host/support/DialogSteps.h"
#include "tests/host/support/SettingsDialogs.h"

namespace suite {
namespace {

using hosttest::BEEPER_DIALOG;
using hosttest::BeepFile;
using hosttest::Click;
using hosttest::MONITOR_DIALOG;
using hosttest::MONITOR_INSTALLED;
using hosttest::Radio;
using hosttest::SettingsDialog;
using hosttest::Slide;
using hosttest::Step;
using hosttest::Toggle;
using Texts = std::vector<std::string>;

const std::string& BEEPER_INSTALLED = BEEPER_DIALOG.installed;

// The boxes, each dialog's own words first.
const std::string MONITOR_NOT_OPENED = "GT - Error opening bbmcfg.txt.";
const std::string MONITOR_READ_ERROR = "Error reading current settings from bbmcfg.txt";
const std::string MONITOR_NOT_WRITTEN =
    "Settings that could not be read from bbmcfg.txt and were not changed are left as they are.";
const std::string MONITOR_REWRITE_ERROR = "Error opening bbmcfg.txt.";
const std::string BEEPER_NOT_OPENED = texts::BEEPCFG_NOT_OPENED;
const std::string BEEPER_READ_ERROR = "Error reading current settings from Beepcfg.txt";
const std::string BEEPER_NOT_WRITTEN = texts::BEEPCFG_LEFT_AS_IT_IS;
const std::string BEEPER_REWRITE_ERROR = "Error opening Beepcfg.txt.";
const std::string FREQUENCY_ERROR = texts::FREQUENCY_NOT_READ;
const Texts NO_BOXES;

// The boxes of the key=value file itself (it cannot be opened) have no
// owner and no caption; the dialogs' own are owned by them.
bool FilesOwn(const std::string& text) {
  return text.rfind("GT - ", 0) == 0 || text.rfind("Error opening", 0) == 0;
}

// The settings file at opening, a file call that fails, the technician's
// steps, then Apply: what the file holds after it and every box shown.
struct ApplyCase {
  const char* name;
  const SettingsDialog* dialog;
  std::string file;
  FileOp failing;
  int failingCall;  // 0: none fails
  std::vector<Step> steps;
  std::string fileAfter;
  Texts boxes;
};
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class SettingsApplyTest : public hosttest::SettingsDialogTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(SettingsApplyTest, WritesOnlyWhatWasReadOrSet) {
  const ApplyCase& c = GetParam();
  files.Put(c.dialog->settingsFile, c.file);
  if (c.failingCall != 0) files.FailCall(c.failing, c.failingCall);
  std::unique_ptr<CDialog> dialog = c.dialog->make(platform, processes);
  std::vector<Step> steps = c.steps;
  steps.push_back(Click(IDC_SETTINGS_APPLY_BUTTON));
  SimDialogView& view = Open(*dialog, steps);

  EXPECT_EQ(files.Content(c.dialog->settingsFile), c.fileAfter);
  EXPECT_FALSE(files.Exists("temp.098"));
  EXPECT_EQ(BoxTexts(), c.boxes);
  for (const auto& box : desktop.boxes) {
    if (FilesOwn(box.text)) {
      EXPECT_EQ(box.owner, NO_HANDLE) << box.text;
      EXPECT_FALSE(box.caption.has_value()) << box.text;
    } else {
      EXPECT_EQ(box.owner, view.handle) << box.text;
      EXPECT_EQ(box.caption.value_or("(none)"), "ryxcfg") << box.text;
      EXPECT_EQ(box.style, mb::OK) << box.text;
    }
  }
  EXPECT_EQ(CommandLines(), c.dialog->applyCommand != nullptr ? Texts{c.dialog->applyCommand} : Texts{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsApplyTest,
    ::testing::Values(
        // The file is there, but a call fails while the dialog opens: what
        // was not read is not written unless the technician set it, and
        // Apply says so. The monitor dialog reads its keys one by one, the
        // third (Live Update) fails; the beeper dialog stops at the key that
        // fails (mode, duration, frequency in turn).
        ApplyCase{"MonitorLiveUpdateNotOpened",
                  &MONITOR_DIALOG,
                  MONITOR_INSTALLED,
                  FileOp::OPEN_READ,
                  3,
                  {},
                  MONITOR_INSTALLED,
                  {MONITOR_NOT_OPENED, MONITOR_NOT_WRITTEN}},
        ApplyCase{"MonitorLiveUpdateNotRead",
                  &MONITOR_DIALOG,
                  MONITOR_INSTALLED,
                  FileOp::READ,
                  3,
                  {},
                  MONITOR_INSTALLED,
                  {MONITOR_READ_ERROR, MONITOR_NOT_WRITTEN}},
        ApplyCase{
            "MonitorResetSetByTheTechnician",
            &MONITOR_DIALOG,
            MONITOR_INSTALLED,
            FileOp::OPEN_READ,
            4,
            {Toggle(IDC_AUTOMATIC_RESET_CHECK)},
            MONITOR_INSTALLED.substr(0, MONITOR_INSTALLED.find("Automatic")) + "Automatic beam fail reset= 1\r\n",
            {MONITOR_NOT_OPENED}},
        ApplyCase{"BeeperNotOpened",
                  &BEEPER_DIALOG,
                  BEEPER_INSTALLED,
                  FileOp::OPEN_READ,
                  1,
                  {},
                  BEEPER_INSTALLED,
                  {BEEPER_NOT_OPENED, BEEPER_NOT_WRITTEN}},
        ApplyCase{"BeeperNotRead",
                  &BEEPER_DIALOG,
                  BEEPER_INSTALLED,
                  FileOp::READ,
                  1,
                  {},
                  BEEPER_INSTALLED,
                  {BEEPER_READ_ERROR, BEEPER_NOT_WRITTEN}},
        // The mode was read and is written; the two sliders were not.
        ApplyCase{"BeeperDurationNotOpened",
                  &BEEPER_DIALOG,
                  BEEPER_INSTALLED,
                  FileOp::OPEN_READ,
                  2,
                  {Radio(IDC_TOUCH_DOWN_RADIO)},
                  BeepFile(" 1", " 20", " 10"),
                  {BEEPER_NOT_OPENED, BEEPER_NOT_WRITTEN}},
        ApplyCase{"BeeperFrequencyNotRead",
                  &BEEPER_DIALOG,
                  BEEPER_INSTALLED,
                  FileOp::READ,
                  3,
                  {Slide(IDC_DURATION_SLIDER, 38)},
                  BeepFile(" 2", " 40", " 10"),
                  {BEEPER_READ_ERROR, BEEPER_NOT_WRITTEN}},
        // Enable sets the mode, a slider its value.
        ApplyCase{
            "BeeperAllSetByTheTechnician",
            &BEEPER_DIALOG,
            BEEPER_INSTALLED,
            FileOp::OPEN_READ,
            1,
            {Toggle(IDC_BEEPER_ENABLE_CHECK), Slide(IDC_FREQUENCY_SLIDER, 47), Slide(IDC_DURATION_SLIDER, 18)},
            BeepFile(" 2", " 20", " 3"),
            {BEEPER_NOT_OPENED}},
        // With Enable never read a radio button alone would write mode 0.
        ApplyCase{"BeeperRadioAloneLeavesTheMode",
                  &BEEPER_DIALOG,
                  BEEPER_INSTALLED,
                  FileOp::OPEN_READ,
                  1,
                  {Radio(IDC_TOUCH_DOWN_RADIO), Slide(IDC_FREQUENCY_SLIDER, 47), Slide(IDC_DURATION_SLIDER, 18)},
                  BeepFile(" 2", " 20", " 3"),
                  {BEEPER_NOT_OPENED, BEEPER_NOT_WRITTEN}},
        // Keys that are missing or have no value: the beeper dialog writes
        // only the keys that were loaded or that the technician set, and
        // never adds a key. (The monitor dialog's are in its round trips.)
        // A stored frequency is never replaced by the slider's start.
        ApplyCase{"BeeperDurationMissingKeepsTheFrequency",
                  &BEEPER_DIALOG,
                  "Beep mode= 1\r\nBeep Frequency= 10\r\n",
                  FileOp::OPEN_READ,
                  0,
                  {},
                  "Beep mode= 1\r\nBeep Frequency= 10\r\n",
                  NO_BOXES},
        ApplyCase{"BeeperModeMissingKeepsTheSliders",
                  &BEEPER_DIALOG,
                  "Beep Duration= 20\r\nBeep Frequency= 10\r\n",
                  FileOp::OPEN_READ,
                  0,
                  {},
                  "Beep Duration= 20\r\nBeep Frequency= 10\r\n",
                  NO_BOXES},
        ApplyCase{"BeeperModeMissingASliderSetIsWritten",
                  &BEEPER_DIALOG,
                  "Beep Duration= 20\r\nBeep Frequency= 10\r\n",
                  FileOp::OPEN_READ,
                  0,
                  {Slide(IDC_FREQUENCY_SLIDER, 47)},
                  "Beep Duration= 20\r\nBeep Frequency= 3\r\n",
                  NO_BOXES},
        ApplyCase{"BeeperFrequencyMissingOthersWrittenBack",
                  &BEEPER_DIALOG,
                  "Beep mode= 3\r\nBeep Duration= 20\r\n",
                  FileOp::OPEN_READ,
                  0,
                  {Slide(IDC_DURATION_SLIDER, 38)},
                  "Beep mode= 3\r\nBeep Duration= 40\r\n",
                  {FREQUENCY_ERROR, FREQUENCY_ERROR}},
        // Key lines without "=" keep their lines unless set.
        ApplyCase{"BeeperLinesWithoutValuesKept",
                  &BEEPER_DIALOG,
                  "Beep mode\r\nBeep Duration\r\nBeep Frequency= 10\r\n",
                  FileOp::OPEN_READ,
                  0,
                  {},
                  "Beep mode\r\nBeep Duration\r\nBeep Frequency= 10\r\n",
                  NO_BOXES},
        ApplyCase{"BeeperLinesWithoutValuesSetByTheTechnician",
                  &BEEPER_DIALOG,
                  "Beep mode\r\nBeep Duration\r\nBeep Frequency= 10\r\n",
                  FileOp::OPEN_READ,
                  0,
                  {Toggle(IDC_BEEPER_ENABLE_CHECK), Slide(IDC_DURATION_SLIDER, 18)},
                  "Beep mode= 2\r\nBeep Duration= 20\r\nBeep Frequency= 10\r\n",
                  NO_BOXES},
        // A radio button alone does not set a missing mode (Enable stays clear).
        ApplyCase{"BeeperRadioAloneAddsNoMode",
                  &BEEPER_DIALOG,
                  "Beep Duration= 20\r\nBeep Frequency= 10\r\n",
                  FileOp::OPEN_READ,
                  0,
                  {Radio(IDC_TOUCH_DOWN_RADIO)},
                  "Beep Duration= 20\r\nBeep Frequency= 10\r\n",
                  NO_BOXES},
        // Keys set by the technician but missing from the file are not added.
        ApplyCase{
            "BeeperNoKeysNothingAdded",
            &BEEPER_DIALOG,
            "; beeper\r\n",
            FileOp::OPEN_READ,
            0,
            {Toggle(IDC_BEEPER_ENABLE_CHECK), Slide(IDC_FREQUENCY_SLIDER, 47), Slide(IDC_DURATION_SLIDER, 18)},
            "; beeper\r\n",
            {FREQUENCY_ERROR, FREQUENCY_ERROR}}),
    [](const ::testing::TestParamInfo<ApplyCase>& row) { return std::string(row.param.name); });

// The settings file is missing, at opening or by the time Apply writes:
// each lookup and each rewrite says so, Apply still does the rest of its
// work, and no file is created.
struct MissingFileCase {
  const char* name;
  const SettingsDialog* dialog;
  std::string fileAtOpening;  // deleted before Apply; none when empty
  Texts boxes;
  // Whether Apply was enabled at each box: the settings are disabled while
  // Apply writes, and enabled again when it reads the file anew.
  std::vector<bool> applyEnabledAtBox;
};
void PrintTo(const MissingFileCase& c, std::ostream* os) { *os << c.name; }

class SettingsMissingFileTest : public hosttest::SettingsDialogTest,
                                public ::testing::WithParamInterface<MissingFileCase> {};

TEST_P(SettingsMissingFileTest, IsReportedAndNeverCreated) {
  const MissingFileCase& c = GetParam();
  if (!c.fileAtOpening.empty()) files.Put(c.dialog->settingsFile, c.fileAtOpening);
  std::vector<std::string> namesBefore = files.Names();
  std::vector<bool> applyEnabledAtBox;
  desktop.onBox = [&](const SimDesktop::Box&) {
    ASSERT_FALSE(host.runs.empty());
    applyEnabledAtBox.push_back(host.runs.back()->IsItemEnabled(IDC_SETTINGS_APPLY_BUTTON));
  };
  std::unique_ptr<CDialog> dialog = c.dialog->make(platform, processes);
  SimDialogView& view = Open(*dialog, {[&](CDialog&, SimDialogView&) {
                                         // Gone before Apply, whether the dialog found it or not.
                                         static_cast<void>(files.Delete(c.dialog->settingsFile));
                                         EXPECT_FALSE(files.Exists(c.dialog->settingsFile));
                                       },
                                       Click(IDC_SETTINGS_APPLY_BUTTON)});

  EXPECT_EQ(BoxTexts(), c.boxes);
  for (const auto& box : desktop.boxes) {
    EXPECT_EQ(box.owner, NO_HANDLE) << box.text;
    EXPECT_FALSE(box.caption.has_value()) << box.text;
  }
  EXPECT_EQ(applyEnabledAtBox, c.applyEnabledAtBox);
  std::vector<std::string> namesAfter = files.Names();
  namesBefore.erase(std::remove(namesBefore.begin(), namesBefore.end(), c.dialog->settingsFile),
                    namesBefore.end());
  EXPECT_EQ(namesAfter, namesBefore);
  EXPECT_TRUE(view.IsItemEnabled(IDC_SETTINGS_APPLY_BUTTON));
  EXPECT_EQ(CommandLines(), c.dialog->applyCommand != nullptr ? Texts{c.dialog->applyCommand} : Texts{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsMissingFileTest,
    ::testing::Values(
        // Four lookups, the two check boxes rewritten (the lists have
        // nothing to write), four lookups again.
        MissingFileCase{"MonitorMissing",
                        &MONITOR_DIALOG,
                        "",
                        {MONITOR_NOT_OPENED, MONITOR_NOT_OPENED, MONITOR_NOT_OPENED, MONITOR_NOT_OPENED,
                         MONITOR_REWRITE_ERROR, MONITOR_REWRITE_ERROR, MONITOR_NOT_OPENED, MONITOR_NOT_OPENED,
                         MONITOR_NOT_OPENED, MONITOR_NOT_OPENED},
                        {true, true, true, true, false, false, true, true, true, true}},
        MissingFileCase{
            "MonitorGoneByApply",
            &MONITOR_DIALOG,
            MONITOR_INSTALLED,
            {MONITOR_REWRITE_ERROR, MONITOR_REWRITE_ERROR, MONITOR_REWRITE_ERROR, MONITOR_REWRITE_ERROR,
             MONITOR_NOT_OPENED, MONITOR_NOT_OPENED, MONITOR_NOT_OPENED, MONITOR_NOT_OPENED},
            {false, false, false, false, true, true, true, true}},
        // The load stops at the first key; Apply rewrites all three, runs
        // the launcher and reads the file anew.
        MissingFileCase{"BeeperMissing",
                        &BEEPER_DIALOG,
                        "",
                        {BEEPER_NOT_OPENED, BEEPER_REWRITE_ERROR, BEEPER_REWRITE_ERROR, BEEPER_REWRITE_ERROR,
                         BEEPER_NOT_OPENED},
                        {true, false, false, false, true}},
        MissingFileCase{"BeeperGoneByApply",
                        &BEEPER_DIALOG,
                        BEEPER_INSTALLED,
                        {BEEPER_REWRITE_ERROR, BEEPER_REWRITE_ERROR, BEEPER_REWRITE_ERROR, BEEPER_NOT_OPENED},
                        {false, false, false, true}}),
    [](const ::testing::TestParamInfo<MissingFileCase>& row) { return std::string(row.param.name); });

// The program a dialog keeps stopped: ended when the dialog opens, started
// again by its file name when it closes (by Close or by Enter) if this
// opening ended it and it does not run again by then. Other programs are
// left alone.
struct CompanionCase {
  const char* name;
  bool runningAtOpen;
  bool startedMeanwhile;  // someone starts the program while the dialog is open
  bool programFile;       // its file is in the folder
  int closeCommand;       // the command that ends the dialog
  bool restarted;         // the dialog starts it on closing
  Texts boxes;
  // Copies run in another session and in one that cannot be read: they are
  // neither ended nor taken for the dialog's own.
  bool inOtherSessions = false;
};
void PrintTo(const CompanionCase& c, std::ostream* os) { *os << c.name; }

const CompanionCase COMPANION_CASES[] = {
    {"RunningIsStoppedAndRestarted", true, false, true, ID_CANCEL_COMMAND, true, {}},
    {"EnterRestartsItToo", true, false, true, ID_OK_COMMAND, true, {}},
    {"RunningAgainIsLeftAlone", true, true, true, ID_CANCEL_COMMAND, false, {}},
    {"NotRunningIsNotStarted", false, false, true, ID_CANCEL_COMMAND, false, {}},
    // A program that cannot be started again is reported by the start alone.
    {"FailedRestartShowsTheLaunchError", true, false, false, ID_CANCEL_COMMAND, true, {texts::LAUNCH_ERROR}},
    {"OtherSessionsCopiesAreLeftAlone", false, false, true, ID_CANCEL_COMMAND, false, {}, true},
    {"OwnIsStoppedAndRestartedBesideOtherSessions", true, false, true, ID_CANCEL_COMMAND, true, {}, true},
};

std::string Upper(std::string name) {
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

class SettingsCompanionTest
    : public hosttest::SettingsDialogTest,
      public ::testing::WithParamInterface<std::tuple<const SettingsDialog*, CompanionCase>> {};

TEST_P(SettingsCompanionTest, StoppedWhileOpenAndStartedAgainOnClose) {
  const SettingsDialog& kind = *std::get<0>(GetParam());
  const CompanionCase& c = std::get<1>(GetParam());
  files.Put(kind.settingsFile, kind.installed);
  if (!c.programFile) {
    EXPECT_TRUE(files.Delete(kind.companionExe));
  }
  const char* otherCompanion = &kind == &MONITOR_DIALOG ? BEEPER_DIALOG.companionExe : MONITOR_DIALOG.companionExe;
  std::vector<std::uint32_t> others = {processes.Add("explorer.exe"), processes.Add(otherCompanion)};
  if (c.inOtherSessions) {
    // Spelt so that only a search that ignores case finds it.
    std::string spelt = kind.companionExe;
    spelt.back() = static_cast<char>(std::toupper(static_cast<unsigned char>(spelt.back())));
    others.push_back(processes.AddInSession(spelt, 2));
    others.push_back(processes.AddWithoutSession(spelt));
  }
  // Found whatever the case of its name.
  const std::string runningName = Upper(kind.companionExe);
  std::uint32_t companion = c.runningAtOpen ? processes.Add(runningName) : 0;
  int runningWhileOpen = -1;
  std::unique_ptr<CDialog> dialog = kind.make(platform, processes);
  Open(*dialog, {[&](CDialog&, SimDialogView&) {
    runningWhileOpen = processes.CountRunning(runningName);
    if (c.startedMeanwhile) processes.Add(kind.companionExe);
  }},
       c.closeCommand);

  EXPECT_EQ(runningWhileOpen, 0);
  for (std::uint32_t other : others) EXPECT_TRUE(processes.IsRunning(other)) << other;
  EXPECT_EQ(processes.terminated,
            c.runningAtOpen ? std::vector<std::uint32_t>{companion} : std::vector<std::uint32_t>{});
  if (c.restarted) {
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].commandLine, kind.companionExe);
    EXPECT_EQ(processes.starts[0].created, c.programFile);
  } else {
    EXPECT_TRUE(processes.starts.empty());
  }
  EXPECT_EQ(processes.CountRunning(kind.companionExe),
            (c.restarted && c.programFile) || c.startedMeanwhile ? 1 : 0);
  EXPECT_EQ(BoxTexts(), c.boxes);
}

INSTANTIATE_TEST_SUITE_P(Programs, SettingsCompanionTest,
                         ::testing::Combine(::testing::Values(&MONITOR_DIALOG, &BEEPER_DIALOG),
                                            ::testing::ValuesIn(COMPANION_CASES)),
                         [](const ::testing::TestParamInfo<SettingsCompanionTest::ParamType>& row) {
                           return std::string(std::get<0>(row.param)->name) + "_" + std::get<1>(row.param).name;
                         });

// Every setting explains itself in a balloon tip of the same width, made
// once per opening in this order.
struct TipsCase {
  const SettingsDialog* dialog;
  std::vector<std::pair<int, std::string>> tips;
};
void PrintTo(const TipsCase& c, std::ostream* os) { *os << c.dialog->name; }

class SettingsTipsTest : public hosttest::SettingsDialogTest, public ::testing::WithParamInterface<TipsCase> {};

TEST_P(SettingsTipsTest, EveryControlHasItsTip) {
  const TipsCase& c = GetParam();
  files.Put(c.dialog->settingsFile, c.dialog->installed);
  std::unique_ptr<CDialog> dialog = c.dialog->make(platform, processes);
  SimDialogView& view = Open(*dialog);
  ASSERT_EQ(view.tips.size(), c.tips.size());
  for (std::size_t i = 0; i < c.tips.size(); ++i) {
    EXPECT_EQ(view.tips[i].control, c.tips[i].first);
    EXPECT_EQ(view.tips[i].text, c.tips[i].second);
    EXPECT_EQ(view.tips[i].maxWidth, 300);
    EXPECT_EQ(view.tips[i].title, "");
    EXPECT_EQ(view.tips[i].titleIcon, tti::NONE);
    EXPECT_EQ(view.TipsOf(c.tips[i].first).size(), 1u) << c.tips[i].first;
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SettingsTipsTest,
                         ::testing::Values(TipsCase{&MONITOR_DIALOG,
                                                    {{IDC_MONITOR_ENABLE_CHECK, texts::MONITOR_ENABLE_TIP},
                                                     {IDC_POLLING_LIST, texts::POLLING_TIP},
                                                     {IDC_CONTIGUOUS_LIST, texts::CONTIGUOUS_TIP},
                                                     {IDC_LIVE_UPDATE_CHECK, texts::LIVE_UPDATE_TIP},
                                                     {IDC_AUTOMATIC_RESET_CHECK, texts::AUTOMATIC_RESET_TIP},
                                                     {IDC_SETTINGS_APPLY_BUTTON, texts::APPLY_TIP}}},
                                           TipsCase{&BEEPER_DIALOG,
                                                    {{IDC_BEEPER_ENABLE_CHECK, texts::BEEPER_ENABLE_TIP},
                                                     {IDC_TOUCH_DOWN_RADIO, texts::TOUCH_DOWN_TIP},
                                                     {IDC_TOUCH_UP_RADIO, texts::TOUCH_UP_TIP},
                                                     {IDC_TOUCH_DOWN_UP_RADIO, texts::TOUCH_DOWN_UP_TIP},
                                                     {IDC_DURATION_SLIDER, texts::DURATION_TIP},
                                                     {IDC_FREQUENCY_SLIDER, texts::FREQUENCY_TIP},
                                                     {IDC_SETTINGS_APPLY_BUTTON, texts::APPLY_TIP}}}),
                         [](const ::testing::TestParamInfo<TipsCase>& row) {
                           return std::string(row.param.dialog->name);
                         });

}  // namespace
}  // namespace suite
