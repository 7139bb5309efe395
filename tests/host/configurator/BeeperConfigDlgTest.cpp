// The onboard beeper settings dialog on the sim dialog host: the sliders
// and their labels, the mode controls, what Apply writes to Beepcfg.txt,
// the launcher run and its bounded wait, and the beeper program it stops
// and restarts.
#include "configurator/BeeperConfigDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "configurator/ConfiguratorRes.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace {

const int BEEPER_CONTROLS[] = {IDC_TOUCH_DOWN_RADIO, IDC_TOUCH_UP_RADIO,  IDC_TOUCH_DOWN_UP_RADIO,
                               IDC_FREQUENCY_SLIDER, IDC_DURATION_SLIDER, IDC_FREQUENCY_LABEL,
                               IDC_FREQUENCY_RANGE,  IDC_DURATION_LABEL,  IDC_DURATION_RANGE};
constexpr int NEVER = -1;

using Action = std::function<void(CDialog&, SimDialogView&)>;

std::string BeepFile(const std::string& mode, const std::string& duration, const std::string& frequency) {
  return "Beep mode=" + mode + "\r\nBeep Duration=" + duration + "\r\nBeep Frequency=" + frequency + "\r\n";
}

// What the dialog shows at one moment.
struct Shown {
  bool enable = false;
  bool down = false;
  bool up = false;
  bool downUp = false;
  bool beeperControlsEnabled = false;   // all nine
  bool beeperControlsDisabled = false;  // none of the nine
  int frequency = -1;
  int duration = -1;
  std::string frequencyLabel;
  std::string durationLabel;
};

class BeeperConfigTest : public ::testing::Test, public hosttest::DialogWorld {
 protected:
  BeeperConfigTest() {
    files.Put("launcher.exe", "MZ");
    files.Put("6150beep.exe", "MZ");
    // A started launcher ends by itself after launcherRunsMs.
    processes.onStarted = [this](std::uint32_t pid, const std::string& name) {
      if (name == "launcher.exe" && launcherRunsMs != NEVER) {
        clock.After(static_cast<std::uint32_t>(launcherRunsMs), [this, pid] { processes.End(pid); });
      }
    };
  }
  // Runs one opening: each action before a tick of the display timer, then Close.
  SimDialogView& Open(std::vector<Action> actions = {}) {
    for (Action& action : actions) host.script.push_back(std::move(action));
    host.script.push_back(Click(ID_CANCEL_COMMAND));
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
  static Action Radio(int id) {
    return [id](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.ClickRadio(d, id)) << id; };
  }
  static Action Slide(int id, int position) {
    return [id, position](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.MoveSlider(d, id, position)) << id; };
  }
  // Lets one tick of the display timer pass.
  static Action NextTick() {
    return [](CDialog&, SimDialogView&) {};
  }
  static Action Record(Shown& shown) {
    return [&shown](CDialog&, SimDialogView& v) {
      shown.enable = v.IsChecked(IDC_BEEPER_ENABLE_CHECK);
      shown.down = v.IsChecked(IDC_TOUCH_DOWN_RADIO);
      shown.up = v.IsChecked(IDC_TOUCH_UP_RADIO);
      shown.downUp = v.IsChecked(IDC_TOUCH_DOWN_UP_RADIO);
      shown.beeperControlsEnabled = true;
      shown.beeperControlsDisabled = true;
      for (int id : BEEPER_CONTROLS) {
        shown.beeperControlsEnabled = shown.beeperControlsEnabled && v.IsItemEnabled(id);
        shown.beeperControlsDisabled = shown.beeperControlsDisabled && !v.IsItemEnabled(id);
      }
      shown.frequency = v.GetSliderPosition(IDC_FREQUENCY_SLIDER);
      shown.duration = v.GetSliderPosition(IDC_DURATION_SLIDER);
      shown.frequencyLabel = v.GetItemText(IDC_FREQUENCY_LABEL);
      shown.durationLabel = v.GetItemText(IDC_DURATION_LABEL);
    };
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : desktop.boxes) texts.push_back(box.text);
    return texts;
  }
  std::vector<std::string> CommandLines() const {
    std::vector<std::string> lines;
    for (const auto& start : processes.starts) lines.push_back(start.commandLine);
    return lines;
  }

  CBeeperConfigDlg dialog{platform, processes};
  int launcherRunsMs = 3000;
};

struct LoadCase {
  const char* name;
  std::string file;  // absent when empty
  bool enable;
  bool down;
  bool up;
  bool downUp;
  bool beeperControlsEnabled;
  int frequency;
  int duration;
  std::string frequencyLabel;
  std::string durationLabel;
  std::vector<std::string> boxes;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class BeeperConfigLoadTest : public BeeperConfigTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BeeperConfigLoadTest, OpensWithTheFilesSettings) {
  const LoadCase& c = GetParam();
  if (!c.file.empty()) files.Put("Beepcfg.txt", c.file);
  Shown shown;
  Open({NextTick(), Record(shown)});
  EXPECT_EQ(shown.enable, c.enable);
  EXPECT_EQ(shown.down, c.down);
  EXPECT_EQ(shown.up, c.up);
  EXPECT_EQ(shown.downUp, c.downUp);
  EXPECT_EQ(shown.beeperControlsEnabled, c.beeperControlsEnabled);
  EXPECT_EQ(shown.beeperControlsDisabled, !c.beeperControlsEnabled);
  EXPECT_EQ(shown.frequency, c.frequency);
  EXPECT_EQ(shown.duration, c.duration);
  EXPECT_EQ(shown.frequencyLabel, c.frequencyLabel);
  EXPECT_EQ(shown.durationLabel, c.durationLabel);
  EXPECT_EQ(BoxTexts(), c.boxes);
  EXPECT_EQ(files.Content("Beepcfg.txt"), c.file);
}

const std::vector<std::string> NO_BOXES;
const std::string FREQUENCY_ERROR = "Error reading current frequency setting from Beepcfg.txt";

INSTANTIATE_TEST_SUITE_P(
    Files, BeeperConfigLoadTest,
    ::testing::Values(LoadCase{"TouchUp", BeepFile(" 2", " 20", " 10"), true, false, true, false, true, 40, 18,
                               "Frequency= 500Hz", "Duration= 100ms", NO_BOXES},
                      LoadCase{"TouchDown", BeepFile(" 1", " 2", " 50"), true, true, false, false, true, 0, 0,
                               "Frequency= 100Hz", "Duration= 10ms", NO_BOXES},
                      LoadCase{"DownAndUp", BeepFile(" 3", " 100", " 1"), true, false, false, true, true, 49, 98,
                               "Frequency= 5000Hz", "Duration= 500ms", NO_BOXES},
                      LoadCase{"Off", BeepFile(" 0", " 4", " 3"), false, false, false, false, false, 47, 2,
                               "Frequency= 1666Hz", "Duration= 20ms", NO_BOXES},
                      // A mode the dialog does not know leaves the mode controls as the
                      // resource made them; the sliders still load.
                      LoadCase{"Mode7", BeepFile(" 7", " 20", " 10"), false, false, false, false, true, 40, 18,
                               "Frequency= 500Hz", "Duration= 100ms", NO_BOXES},
                      // Values beyond a slider's ends put it at the nearer end.
                      LoadCase{"OutOfRangeValues", BeepFile(" 2", " 1", " 0"), true, false, true, false, true, 49,
                               0, "Frequency= 5000Hz", "Duration= 10ms", NO_BOXES},
                      LoadCase{"HugeValues", BeepFile(" 2", " 99999999999", " 99999999999"), true, false, true,
                               false, true, 0, 98, "Frequency= 100Hz", "Duration= 500ms", NO_BOXES},
                      // The three keys missing in turn: the missing one leaves its
                      // controls as the resource made them, the others still load.
                      LoadCase{"ModeMissing", "Beep Duration= 20\r\nBeep Frequency= 10\r\n", false, false, false,
                               false, true, 40, 18, "Frequency= 500Hz", "Duration= 100ms", NO_BOXES},
                      LoadCase{"DurationMissing", "Beep mode= 3\r\nBeep Frequency= 10\r\n", true, false, false,
                               true, true, 40, 0, "Frequency= 500Hz", "Duration= 10ms", NO_BOXES},
                      LoadCase{"FrequencyMissing",
                               "Beep mode= 1\r\nBeep Duration= 20\r\n",
                               true,
                               true,
                               false,
                               false,
                               true,
                               0,
                               18,
                               "Frequency= 100Hz",
                               "Duration= 100ms",
                               {FREQUENCY_ERROR}},
                      LoadCase{"OnlyFrequency", "Beep Frequency= 10\r\n", false, false, false, false, true, 40, 0,
                               "Frequency= 500Hz", "Duration= 10ms", NO_BOXES},
                      // Key lines without "=" give no value: as missing keys.
                      LoadCase{"LinesWithoutValues",
                               "Beep mode\r\nBeep Duration= 20\r\nBeep Frequency\r\n",
                               false,
                               false,
                               false,
                               false,
                               true,
                               0,
                               18,
                               "Frequency= 100Hz",
                               "Duration= 100ms",
                               {FREQUENCY_ERROR}},
                      LoadCase{"FileMissing",
                               "",
                               false,
                               false,
                               false,
                               false,
                               true,
                               0,
                               0,
                               "Frequency= 100Hz",
                               "Duration= 10ms",
                               {"GT - Error opening Beepcfg.txt."}}));

TEST_F(BeeperConfigTest, BoxesSayWhoShowsThem) {
  files.Put("Beepcfg.txt", "Beep mode= 1\r\nBeep Duration= 20\r\n");
  SimDialogView& view = Open();
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].owner, view.handle);
  EXPECT_EQ(desktop.boxes[0].caption.value_or("(none)"), "ryxcfg");
  EXPECT_EQ(desktop.boxes[0].style, mb::OK);

  files.Delete("Beepcfg.txt");
  desktop.boxes.clear();
  Open();
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
  EXPECT_FALSE(desktop.boxes[0].caption.has_value());
}

struct SliderCase {
  const char* name;
  int slider;
  int position;
  std::string label;
  std::string fileAfterApply;
};
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class BeeperConfigSliderTest : public BeeperConfigTest, public ::testing::WithParamInterface<SliderCase> {};

// A slider moved: the label follows at the next tick, Apply writes its value.
TEST_P(BeeperConfigSliderTest, LabelFollowsAndApplyWritesTheValue) {
  const SliderCase& c = GetParam();
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  Shown moved;
  SimDialogView& view =
      Open({Slide(c.slider, c.position), NextTick(), Record(moved), Click(IDC_SETTINGS_APPLY_BUTTON)});
  EXPECT_EQ(c.slider == IDC_FREQUENCY_SLIDER ? moved.frequencyLabel : moved.durationLabel, c.label);
  EXPECT_EQ(files.Content("Beepcfg.txt"), c.fileAfterApply);
  EXPECT_EQ(view.texts[c.slider == IDC_FREQUENCY_SLIDER ? IDC_FREQUENCY_LABEL : IDC_DURATION_LABEL], c.label);
}

INSTANTIATE_TEST_SUITE_P(
    Sliders, BeeperConfigSliderTest,
    ::testing::Values(
        SliderCase{"Frequency47", IDC_FREQUENCY_SLIDER, 47, "Frequency= 1666Hz", BeepFile(" 2", " 20", " 3")},
        SliderCase{"Frequency0", IDC_FREQUENCY_SLIDER, 0, "Frequency= 100Hz", BeepFile(" 2", " 20", " 50")},
        SliderCase{"Frequency49", IDC_FREQUENCY_SLIDER, 49, "Frequency= 5000Hz", BeepFile(" 2", " 20", " 1")},
        SliderCase{"FrequencyBeyondItsEnd", IDC_FREQUENCY_SLIDER, 80, "Frequency= 5000Hz",
                   BeepFile(" 2", " 20", " 1")},
        SliderCase{"Duration0", IDC_DURATION_SLIDER, 0, "Duration= 10ms", BeepFile(" 2", " 2", " 10")},
        SliderCase{"Duration37", IDC_DURATION_SLIDER, 37, "Duration= 195ms", BeepFile(" 2", " 39", " 10")},
        SliderCase{"Duration98", IDC_DURATION_SLIDER, 98, "Duration= 500ms", BeepFile(" 2", " 100", " 10")}));

TEST_F(BeeperConfigTest, SlidersToolTipsAndTimerAreSetUp) {
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  std::map<unsigned, SimDialogView::Timer> timers;
  SimDialogView& view = Open({[&](CDialog&, SimDialogView& v) { timers = v.timers; }, NextTick(), NextTick()});
  const SimDialogView::Control& frequency = view.controls[IDC_FREQUENCY_SLIDER];
  EXPECT_EQ(frequency.sliderMin, 0);
  EXPECT_EQ(frequency.sliderMax, 49);
  EXPECT_EQ(frequency.sliderTicks, 10);
  const SimDialogView::Control& duration = view.controls[IDC_DURATION_SLIDER];
  EXPECT_EQ(duration.sliderMin, 0);
  EXPECT_EQ(duration.sliderMax, 98);
  EXPECT_EQ(duration.sliderTicks, 20);
  ASSERT_EQ(timers.count(0), 1u);
  EXPECT_EQ(timers[0].milliseconds, 10u);
  // The labels follow the sliders every 10 ms.
  ASSERT_GE(view.tickTimes.size(), 2u);
  EXPECT_EQ(view.tickTimes[1] - view.tickTimes[0], 10u);

  const std::vector<std::pair<int, std::string>> tips = {
      {IDC_BEEPER_ENABLE_CHECK,
       "Check this checkbox to enable the 6150 on-board beeper.\r\n"
       "Uncheck this checkbox to disable the 6150 on-board beeper."},
      {IDC_TOUCH_DOWN_RADIO,
       "Selecting this option causes the 6150 to beep when your finger initially touches the screen."},
      {IDC_TOUCH_UP_RADIO,
       "Selecting this option causes the 6150 to beep when your finger is lifted from the screen."},
      {IDC_TOUCH_DOWN_UP_RADIO,
       "Selecting this option causes the 6150 to beep when your finger initially touches the screen and when it "
       "is lifted from the screen."},
      {IDC_DURATION_SLIDER, "Use this slider to adjust the duration of the beep."},
      {IDC_FREQUENCY_SLIDER, "Use this slider to adjust the frequency of the beep."},
      {IDC_SETTINGS_APPLY_BUTTON, "Click this button to apply any changes made."},
  };
  ASSERT_EQ(view.tips.size(), tips.size());
  for (std::size_t i = 0; i < tips.size(); ++i) {
    EXPECT_EQ(view.tips[i].control, tips[i].first);
    EXPECT_EQ(view.tips[i].text, tips[i].second);
    EXPECT_EQ(view.tips[i].maxWidth, 300);
  }
}

struct ModeCase {
  const char* name;
  std::string mode;         // in the file at opening
  std::vector<int> clicks;  // check box and radio buttons, in order
  bool down;
  bool up;
  bool downUp;
  bool beeperControlsEnabled;
  std::string modeWritten;  // by Apply
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class BeeperConfigModeTest : public BeeperConfigTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(BeeperConfigModeTest, EnableAndRadiosChooseTheModeApplyWrites) {
  const ModeCase& c = GetParam();
  files.Put("Beepcfg.txt", BeepFile(c.mode, " 20", " 10"));
  std::vector<Action> actions;
  for (int id : c.clicks) actions.push_back(id == IDC_BEEPER_ENABLE_CHECK ? Toggle(id) : Radio(id));
  Shown chosen;
  actions.push_back(Record(chosen));
  actions.push_back(Click(IDC_SETTINGS_APPLY_BUTTON));
  Open(actions);
  EXPECT_EQ(chosen.down, c.down);
  EXPECT_EQ(chosen.up, c.up);
  EXPECT_EQ(chosen.downUp, c.downUp);
  EXPECT_EQ(chosen.beeperControlsEnabled, c.beeperControlsEnabled);
  EXPECT_EQ(chosen.beeperControlsDisabled, !c.beeperControlsEnabled);
  EXPECT_EQ(files.Content("Beepcfg.txt"), BeepFile(c.modeWritten, " 20", " 10"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BeeperConfigModeTest,
    ::testing::Values(
        // Switching the beeper on always starts from touch up.
        ModeCase{"EnableSelectsTouchUp", " 0", {IDC_BEEPER_ENABLE_CHECK}, false, true, false, true, " 2"},
        ModeCase{"ReEnableAfterDownAndUpSelectsTouchUp",
                 " 3",
                 {IDC_BEEPER_ENABLE_CHECK, IDC_BEEPER_ENABLE_CHECK},
                 false,
                 true,
                 false,
                 true,
                 " 2"},
        // A beeper switched off writes mode 0 whatever radio stays checked.
        ModeCase{
            "DisabledWithTouchDownWritesMode0", " 1", {IDC_BEEPER_ENABLE_CHECK}, true, false, false, false, " 0"},
        ModeCase{"RadioClearsTheOthers", " 1", {IDC_TOUCH_DOWN_UP_RADIO}, false, false, true, true, " 3"},
        ModeCase{"RadiosInTurn",
                 " 2",
                 {IDC_TOUCH_DOWN_RADIO, IDC_TOUCH_UP_RADIO, IDC_TOUCH_DOWN_RADIO},
                 true,
                 false,
                 false,
                 true,
                 " 1"},
        // Mode 7 loads nothing into the mode controls; Enable clear writes 0.
        ModeCase{"Mode7WritesMode0", " 7", {}, false, false, false, true, " 0"}));

// After Apply the dialog shows what the file now holds: a beeper switched
// off has its controls disabled again.
TEST_F(BeeperConfigTest, ApplyRunsTheLauncherWaitsAndReloads) {
  files.Put("Beepcfg.txt", "; settings of the onboard beeper\r\n" + BeepFile(" 1", " 20", " 10"));
  std::vector<bool> applyEnabledDuringRun;
  processes.onStarted = [&](std::uint32_t pid, const std::string& name) {
    if (name != "launcher.exe") return;
    SimDialogView& v = *host.runs.back();
    applyEnabledDuringRun = {v.IsItemEnabled(IDC_SETTINGS_APPLY_BUTTON), v.IsItemEnabled(IDC_BEEPER_ENABLE_CHECK),
                             v.IsItemEnabled(IDC_DURATION_SLIDER), v.IsItemEnabled(ID_CANCEL_COMMAND)};
    clock.After(3500, [this, pid] { processes.End(pid); });
  };
  Shown after;
  std::uint64_t applyStart = 0;
  std::uint64_t applyEnd = 0;
  SimDialogView& view = Open({Slide(IDC_FREQUENCY_SLIDER, 47), Toggle(IDC_BEEPER_ENABLE_CHECK),
                              [&](CDialog& d, SimDialogView& v) {
                                applyStart = clock.Elapsed();
                                EXPECT_TRUE(v.ClickButton(d, IDC_SETTINGS_APPLY_BUTTON));
                                applyEnd = clock.Elapsed();
                              },
                              Record(after)});
  EXPECT_EQ(files.Content("Beepcfg.txt"), "; settings of the onboard beeper\r\n" + BeepFile(" 0", " 20", " 3"));
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"launcher.exe 2"}));
  EXPECT_EQ(applyEnabledDuringRun, (std::vector<bool>{false, false, false, true}));
  // Looked at every second until it was gone.
  EXPECT_EQ(applyEnd - applyStart, 4000u);
  EXPECT_EQ(view.focus, 0);
  EXPECT_FALSE(after.enable);
  EXPECT_TRUE(after.beeperControlsDisabled);
  EXPECT_TRUE(view.IsItemEnabled(IDC_SETTINGS_APPLY_BUTTON));
  EXPECT_TRUE(view.IsItemEnabled(IDC_BEEPER_ENABLE_CHECK));
  EXPECT_EQ(after.frequencyLabel, "Frequency= 1666Hz");
  EXPECT_TRUE(desktop.boxes.empty());
}

// A launcher that runs on: Apply waits in rounds as the panel does (the
// technician retries once, then goes on), never ends the launcher, and a
// second Apply while it runs saves the settings but starts no second
// launcher.
TEST_F(BeeperConfigTest, ApplyWaitsForTheLauncherBoundedAndLeavesItRunning) {
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  launcherRunsMs = NEVER;
  desktop.boxAnswers = {mb::ID_RETRY, mb::ID_CANCEL};
  std::uint64_t applyStart = 0;
  std::uint64_t applyEnd = 0;
  std::uint64_t sleeps = 0;
  std::string afterFirst;
  SimDialogView& view = Open({Slide(IDC_DURATION_SLIDER, 38),
                              [&](CDialog& d, SimDialogView& v) {
                                applyStart = clock.Elapsed();
                                sleeps = clock.SleepCalls();
                                EXPECT_TRUE(v.ClickButton(d, IDC_SETTINGS_APPLY_BUTTON));
                                applyEnd = clock.Elapsed();
                                sleeps = clock.SleepCalls() - sleeps;
                                afterFirst = files.Content("Beepcfg.txt");
                              },
                              Slide(IDC_DURATION_SLIDER, 8), Click(IDC_SETTINGS_APPLY_BUTTON)});
  // Two rounds of 120 looks a second apart.
  EXPECT_EQ(applyEnd - applyStart, 240000u);
  EXPECT_EQ(sleeps, 240u);
  EXPECT_EQ(afterFirst, BeepFile(" 2", " 40", " 10"));
  EXPECT_EQ(files.Content("Beepcfg.txt"), BeepFile(" 2", " 10", " 10"));
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"launcher.exe 2"}));
  EXPECT_TRUE(processes.terminated.empty());
  EXPECT_EQ(processes.CountRunning("launcher.exe"), 1);
  const std::string stillRunning =
      "The Quelvar Process Manager (launcher.exe) is still running after 2 minutes.\n"
      "Press Retry to wait for it again, or Cancel to go on while it runs.";
  const std::string saved =
      "The settings have been saved to Beepcfg.txt.\n"
      "The Quelvar Process Manager (launcher.exe) is still running, so they are not sent to the beeper now: "
      "the beeper gets them at the next start of the beeper program (6150beep.exe).";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{stillRunning, stillRunning, saved}));
  for (const auto& box : desktop.boxes) EXPECT_EQ(box.owner, view.handle);
  EXPECT_EQ(desktop.boxes[0].caption.value_or("(none)"), "Quelvar Advanced Touchscreen Configurator");
  EXPECT_EQ(desktop.boxes[0].style, mb::RETRY_CANCEL | mb::ICON_EXCLAMATION);
  EXPECT_EQ(desktop.boxes[2].caption.value_or("(none)"), "ryxcfg");
  EXPECT_EQ(desktop.boxes[2].style, mb::OK | mb::ICON_ASTERISK);
  EXPECT_TRUE(view.IsItemEnabled(IDC_SETTINGS_APPLY_BUTTON));
  EXPECT_TRUE(view.IsItemEnabled(IDC_DURATION_SLIDER));
}

// A launcher still running from before (one the technician stopped
// waiting for): Apply still writes Beepcfg.txt, starts no second launcher
// beside it, waits for nothing, and says that the beeper gets the settings
// at the next start of the beeper program.
TEST_F(BeeperConfigTest, ApplyBesideARunningLauncherSavesTheSettingsAndSaysSo) {
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  std::uint32_t stuck = processes.Add("launcher.exe");
  std::uint64_t sleptBefore = 0;
  std::uint64_t sleptAfter = 0;
  Shown after;
  SimDialogView& view = Open({Slide(IDC_DURATION_SLIDER, 38), Radio(IDC_TOUCH_DOWN_UP_RADIO),
                              [&](CDialog& d, SimDialogView& v) {
                                sleptBefore = clock.SleptMilliseconds();
                                EXPECT_TRUE(v.ClickButton(d, IDC_SETTINGS_APPLY_BUTTON));
                                sleptAfter = clock.SleptMilliseconds();
                              },
                              Record(after)});
  EXPECT_EQ(files.Content("Beepcfg.txt"), BeepFile(" 3", " 40", " 10"));
  EXPECT_TRUE(processes.starts.empty());
  EXPECT_TRUE(processes.IsRunning(stuck));
  EXPECT_TRUE(processes.terminated.empty());
  EXPECT_EQ(sleptAfter, sleptBefore);
  const std::string saved =
      "The settings have been saved to Beepcfg.txt.\n"
      "The Quelvar Process Manager (launcher.exe) is still running, so they are not sent to the beeper now: "
      "the beeper gets them at the next start of the beeper program (6150beep.exe).";
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{saved}));
  EXPECT_EQ(desktop.boxes[0].owner, view.handle);
  EXPECT_EQ(desktop.boxes[0].caption.value_or("(none)"), "ryxcfg");
  EXPECT_EQ(desktop.boxes[0].style, mb::OK | mb::ICON_ASTERISK);
  // The dialog goes on as after any Apply: the controls back, the file read again.
  EXPECT_EQ(view.focus, 0);
  EXPECT_TRUE(view.IsItemEnabled(IDC_SETTINGS_APPLY_BUTTON));
  EXPECT_TRUE(view.IsItemEnabled(IDC_BEEPER_ENABLE_CHECK));
  EXPECT_TRUE(after.beeperControlsEnabled);
  EXPECT_TRUE(after.downUp);
  EXPECT_EQ(after.duration, 38);
}

// A launcher that cannot be started: its start says so and there is
// nothing to wait for.
TEST_F(BeeperConfigTest, LauncherThatCannotStartIsNotWaitedFor) {
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  files.Delete("launcher.exe");
  std::uint64_t sleptBefore = 0;
  std::uint64_t sleptAfter = 0;
  Open({[&](CDialog& d, SimDialogView& v) {
    sleptBefore = clock.SleptMilliseconds();
    EXPECT_TRUE(v.ClickButton(d, IDC_SETTINGS_APPLY_BUTTON));
    sleptAfter = clock.SleptMilliseconds();
  }});
  EXPECT_EQ(sleptAfter, sleptBefore);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error launching process"}));
  EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
}

// Beepcfg.txt gone by the time Apply writes: each rewrite says so, the
// launcher is still run, and no file is created.
TEST_F(BeeperConfigTest, ApplyWithoutTheFileStillRunsTheLauncher) {
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  Open({[&](CDialog&, SimDialogView&) { files.Delete("Beepcfg.txt"); }, Click(IDC_SETTINGS_APPLY_BUTTON)});
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Error opening Beepcfg.txt.", "Error opening Beepcfg.txt.",
                                      "Error opening Beepcfg.txt.", "GT - Error opening Beepcfg.txt."}));
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"launcher.exe 2"}));
  EXPECT_FALSE(files.Exists("Beepcfg.txt"));
  EXPECT_FALSE(files.Exists("temp.098"));
}

// Beepcfg.txt is there but cannot be opened or read at opening: the
// technician is told, and Apply leaves every setting that was not read in
// the file as it is, unless the technician set it (Enable for the mode, a
// slider for its value). A missing file is reported as before.
// The technician's steps of a case.
Action RadioStep(int id) {
  return [id](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.ClickRadio(d, id)) << id; };
}
Action ToggleStep(int id) {
  return [id](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.ClickCheckBox(d, id)) << id; };
}
Action SlideStep(int id, int position) {
  return [id, position](CDialog& d, SimDialogView& v) { EXPECT_TRUE(v.MoveSlider(d, id, position)) << id; };
}

struct UnreadCase {
  const char* name;
  bool present;
  FileOp failing;
  int failingCall;            // 0: none
  std::vector<Action> steps;  // before Apply
  std::string fileAfter;
  std::vector<std::string> boxes;
};
void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

class BeeperConfigUnreadTest : public BeeperConfigTest, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(BeeperConfigUnreadTest, ApplyWritesOnlyWhatWasReadOrSet) {
  const UnreadCase& c = GetParam();
  if (c.present) files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  if (c.failingCall != 0) files.FailCall(c.failing, c.failingCall);
  std::vector<Action> steps = c.steps;
  steps.push_back(Click(IDC_SETTINGS_APPLY_BUTTON));
  Open(steps);
  EXPECT_EQ(files.Exists("Beepcfg.txt"), c.present);
  if (c.present) {
    EXPECT_EQ(files.Content("Beepcfg.txt"), c.fileAfter);
  }
  EXPECT_FALSE(files.Exists("temp.098"));
  EXPECT_EQ(BoxTexts(), c.boxes);
  for (const auto& box : desktop.boxes) {
    if (box.text.rfind("GT - ", 0) == 0 || box.text.rfind("Error opening", 0) == 0) continue;  // the file's own
    EXPECT_EQ(box.caption.value_or("(none)"), "ryxcfg");
    EXPECT_EQ(box.style, mb::OK);
  }
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"launcher.exe 2"}));
}

const std::string NOT_OPENED = "GT - Error opening Beepcfg.txt.";
const std::string READ_ERROR = "Error reading current settings from Beepcfg.txt";
const std::string NOT_WRITTEN =
    "Settings that could not be read from Beepcfg.txt and were not changed are left as they are.";
const std::string REWRITE_ERROR = "Error opening Beepcfg.txt.";

INSTANTIATE_TEST_SUITE_P(
    Faults, BeeperConfigUnreadTest,
    ::testing::Values(
        UnreadCase{
            "NotOpened", true, FileOp::OPEN_READ, 1, {}, BeepFile(" 2", " 20", " 10"), {NOT_OPENED, NOT_WRITTEN}},
        UnreadCase{"NotRead", true, FileOp::READ, 1, {}, BeepFile(" 2", " 20", " 10"), {READ_ERROR, NOT_WRITTEN}},
        // The mode was read and is written; the two sliders were not.
        UnreadCase{"DurationNotOpened",
                   true,
                   FileOp::OPEN_READ,
                   2,
                   {RadioStep(IDC_TOUCH_DOWN_RADIO)},
                   BeepFile(" 1", " 20", " 10"),
                   {NOT_OPENED, NOT_WRITTEN}},
        UnreadCase{"FrequencyNotRead",
                   true,
                   FileOp::READ,
                   3,
                   {SlideStep(IDC_DURATION_SLIDER, 38)},
                   BeepFile(" 2", " 40", " 10"),
                   {READ_ERROR, NOT_WRITTEN}},
        UnreadCase{"AllSetByTheTechnician",
                   true,
                   FileOp::OPEN_READ,
                   1,
                   {ToggleStep(IDC_BEEPER_ENABLE_CHECK), SlideStep(IDC_FREQUENCY_SLIDER, 47),
                    SlideStep(IDC_DURATION_SLIDER, 18)},
                   BeepFile(" 2", " 20", " 3"),
                   {NOT_OPENED}},
        // With Enable never read a radio button alone would write mode 0.
        UnreadCase{"RadioAloneLeavesTheMode",
                   true,
                   FileOp::OPEN_READ,
                   1,
                   {RadioStep(IDC_TOUCH_DOWN_RADIO), SlideStep(IDC_FREQUENCY_SLIDER, 47),
                    SlideStep(IDC_DURATION_SLIDER, 18)},
                   BeepFile(" 2", " 20", " 3"),
                   {NOT_OPENED, NOT_WRITTEN}},
        // A missing file: each rewrite says it cannot open it, as before.
        UnreadCase{"MissingFileAsBefore",
                   false,
                   FileOp::OPEN_READ,
                   0,
                   {},
                   "",
                   {NOT_OPENED, REWRITE_ERROR, REWRITE_ERROR, REWRITE_ERROR, NOT_OPENED}}),
    [](const ::testing::TestParamInfo<UnreadCase>& row) { return std::string(row.param.name); });

// Keys that are missing or have no value: Apply writes only the keys that
// were loaded or that the technician set, and never adds a key.
struct MissingKeyCase {
  const char* name;
  std::string file;
  std::vector<Action> steps;  // before Apply
  std::string fileAfter;
  std::vector<std::string> boxes;
};
void PrintTo(const MissingKeyCase& c, std::ostream* os) { *os << c.name; }

class BeeperConfigMissingKeyTest : public BeeperConfigTest,
                                   public ::testing::WithParamInterface<MissingKeyCase> {};

TEST_P(BeeperConfigMissingKeyTest, ApplyWritesOnlyKeysLoadedOrSet) {
  const MissingKeyCase& c = GetParam();
  files.Put("Beepcfg.txt", c.file);
  std::vector<Action> steps = c.steps;
  steps.push_back(Click(IDC_SETTINGS_APPLY_BUTTON));
  Open(steps);
  EXPECT_EQ(files.Content("Beepcfg.txt"), c.fileAfter);
  EXPECT_FALSE(files.Exists("temp.098"));
  EXPECT_EQ(BoxTexts(), c.boxes);
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"launcher.exe 2"}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BeeperConfigMissingKeyTest,
    ::testing::Values(
        // A stored frequency is never replaced by the slider's start.
        MissingKeyCase{"DurationMissingKeepsTheFrequency",
                       "Beep mode= 1\r\nBeep Frequency= 10\r\n",
                       {},
                       "Beep mode= 1\r\nBeep Frequency= 10\r\n",
                       NO_BOXES},
        MissingKeyCase{"ModeMissingKeepsTheSliders",
                       "Beep Duration= 20\r\nBeep Frequency= 10\r\n",
                       {},
                       "Beep Duration= 20\r\nBeep Frequency= 10\r\n",
                       NO_BOXES},
        MissingKeyCase{"ModeMissingASliderSetIsWritten",
                       "Beep Duration= 20\r\nBeep Frequency= 10\r\n",
                       {SlideStep(IDC_FREQUENCY_SLIDER, 47)},
                       "Beep Duration= 20\r\nBeep Frequency= 3\r\n",
                       NO_BOXES},
        MissingKeyCase{"FrequencyMissingOthersWrittenBack",
                       "Beep mode= 3\r\nBeep Duration= 20\r\n",
                       {SlideStep(IDC_DURATION_SLIDER, 38)},
                       "Beep mode= 3\r\nBeep Duration= 40\r\n",
                       {FREQUENCY_ERROR, FREQUENCY_ERROR}},
        // Key lines without "=" keep their lines unless set.
        MissingKeyCase{"LinesWithoutValuesKept",
                       "Beep mode\r\nBeep Duration\r\nBeep Frequency= 10\r\n",
                       {},
                       "Beep mode\r\nBeep Duration\r\nBeep Frequency= 10\r\n",
                       NO_BOXES},
        MissingKeyCase{"LinesWithoutValuesSetByTheTechnician",
                       "Beep mode\r\nBeep Duration\r\nBeep Frequency= 10\r\n",
                       {ToggleStep(IDC_BEEPER_ENABLE_CHECK), SlideStep(IDC_DURATION_SLIDER, 18)},
                       "Beep mode= 2\r\nBeep Duration= 20\r\nBeep Frequency= 10\r\n",
                       NO_BOXES},
        // A radio button alone does not set a missing mode (Enable stays clear).
        MissingKeyCase{"RadioAloneAddsNoMode",
                       "Beep Duration= 20\r\nBeep Frequency= 10\r\n",
                       {RadioStep(IDC_TOUCH_DOWN_RADIO)},
                       "Beep Duration= 20\r\nBeep Frequency= 10\r\n",
                       NO_BOXES},
        // Keys set by the technician but missing from the file are not added.
        MissingKeyCase{"NoKeysNothingAdded",
                       "; beeper\r\n",
                       {ToggleStep(IDC_BEEPER_ENABLE_CHECK), SlideStep(IDC_FREQUENCY_SLIDER, 47),
                        SlideStep(IDC_DURATION_SLIDER, 18)},
                       "; beeper\r\n",
                       {FREQUENCY_ERROR, FREQUENCY_ERROR}}),
    [](const ::testing::TestParamInfo<MissingKeyCase>& row) { return std::string(row.param.name); });

struct BeeperProcessCase {
  const char* name;
  bool runningAtOpen;
  bool startedMeanwhile;
  int closeCommand;
  bool restarted;
};
void PrintTo(const BeeperProcessCase& c, std::ostream* os) { *os << c.name; }

class BeeperConfigProcessTest : public BeeperConfigTest,
                                public ::testing::WithParamInterface<BeeperProcessCase> {};

TEST_P(BeeperConfigProcessTest, StopsARunningBeeperProgramAndRestartsItOnClose) {
  const BeeperProcessCase& c = GetParam();
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  std::uint32_t beeper = c.runningAtOpen ? processes.Add("6150Beep.exe") : 0;
  int runningWhileOpen = -1;
  host.script.push_back([&](CDialog&, SimDialogView&) {
    runningWhileOpen = processes.CountRunning("6150Beep.exe");
    if (c.startedMeanwhile) processes.Add("6150beep.exe");
  });
  host.script.push_back(Click(c.closeCommand));
  EXPECT_EQ(host.RunModal(dialog, NO_HANDLE), ID_CANCEL_COMMAND);

  EXPECT_EQ(runningWhileOpen, 0);
  EXPECT_TRUE(processes.IsRunning(monitor));
  EXPECT_EQ(processes.terminated,
            c.runningAtOpen ? std::vector<std::uint32_t>{beeper} : std::vector<std::uint32_t>{});
  EXPECT_EQ(CommandLines(), c.restarted ? std::vector<std::string>{"6150beep.exe"} : std::vector<std::string>{});
  EXPECT_EQ(processes.CountRunning("6150beep.exe"), c.restarted || c.startedMeanwhile ? 1 : 0);
  EXPECT_TRUE(desktop.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Beeper, BeeperConfigProcessTest,
    ::testing::Values(BeeperProcessCase{"RunningIsStoppedAndRestarted", true, false, ID_CANCEL_COMMAND, true},
                      BeeperProcessCase{"EnterRestartsItToo", true, false, ID_OK_COMMAND, true},
                      BeeperProcessCase{"RunningAgainIsLeftAlone", true, true, ID_CANCEL_COMMAND, false},
                      BeeperProcessCase{"NotRunningIsNotStarted", false, false, ID_CANCEL_COMMAND, false}));

// Every opening reads the file afresh into controls made anew.
TEST_F(BeeperConfigTest, EachOpeningStartsFromTheResourceAndTheFile) {
  files.Put("Beepcfg.txt", BeepFile(" 3", " 20", " 10"));
  Shown first;
  Open({NextTick(), Record(first)});
  files.Put("Beepcfg.txt", BeepFile(" 9", " 50", " 25"));
  Shown second;
  Open({NextTick(), Record(second)});
  EXPECT_TRUE(first.enable);
  EXPECT_TRUE(first.downUp);
  EXPECT_FALSE(second.enable);
  EXPECT_FALSE(second.downUp);
  EXPECT_EQ(second.duration, 48);
  EXPECT_EQ(second.frequency, 25);
  EXPECT_EQ(second.durationLabel, "Duration= 250ms");
  EXPECT_EQ(second.frequencyLabel, "Frequency= 200Hz");
}

}  // namespace
}  // namespace suite
