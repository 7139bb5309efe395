// The onboard beeper settings dialog on the sim dialog host: what it shows
// of Beepcfg.txt, the sliders and their labels, the mode controls, what
// Apply writes, the launcher run and its bounded wait. What it shares with
// the monitor dialog (settings not read or missing, a missing file, the
// beeper program it stops and restarts, its tips) is in
// SettingsDialogsTest.cpp.
#include "configurator/BeeperConfigDlg.h"

#include <gtest/gtest.h>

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
#include "tests/common/UserTexts.h"
#include "tests/host/support/DialogSteps.h"
#include "tests/host/support/SettingsDialogs.h"

namespace suite {
namespace {

// The nine controls that follow the Enable check box as one group; Record finds them either all
// enabled or all disabled.
const int BEEPER_CONTROLS[] = {IDC_TOUCH_DOWN_RADIO, IDC_TOUCH_UP_RADIO,  IDC_TOUCH_DOWN_UP_RADIO,
                               IDC_FREQUENCY_SLIDER, IDC_DURATION_SLIDER, IDC_FREQUENCY_LABEL,
                               IDC_FREQUENCY_RANGE,  IDC_DURATION_LABEL,  IDC_DURATION_RANGE};
using hosttest::BeepFile;
using hosttest::Click;
using hosttest::Radio;
using hosttest::Slide;
using hosttest::Step;
using hosttest::Toggle;

// What the dialog shows at one moment.
struct Shown {
  bool enable = false;
  bool down = false;
  bool up = false;
  bool downUp = false;
  bool beeperControlsEnabled = false;   // all nine
  bool beeperControlsDisabled = false;  // none of the nine
  // Stays at -1 until Record runs, so a Record that never ran fails every slider check.
  int frequency = -1;
  int duration = -1;
  std::string frequencyLabel;
  std::string durationLabel;
};

// Each test opens the same dialog object on the sim dialog host; the files, processes, clock,
// desktop and host it uses come from SettingsDialogTest.
class BeeperConfigTest : public hosttest::SettingsDialogTest {
 protected:
  // Runs one opening: each step before a tick of the display timer, then Close.
  SimDialogView& Open(std::vector<Step> steps = {}) { return SettingsDialogTest::Open(dialog, std::move(steps)); }
  // Lets one tick of the display timer pass.
  static Step NextTick() {
    // An empty step. Each step runs before a tick, so this one only lets the labels catch up with
    // the sliders.
    return [](CDialog&, SimDialogView&) {};
  }
  static Step Record(Shown& shown) {
    // Captures the Shown by reference; it is filled while the dialog is open and read after Open
    // returns.
    return [&shown](CDialog&, SimDialogView& v) {
      shown.enable = v.IsChecked(IDC_BEEPER_ENABLE_CHECK);
      shown.down = v.IsChecked(IDC_TOUCH_DOWN_RADIO);
      shown.up = v.IsChecked(IDC_TOUCH_UP_RADIO);
      shown.downUp = v.IsChecked(IDC_TOUCH_DOWN_UP_RADIO);
      shown.beeperControlsEnabled = true;
      // Both flags start true and are ANDed over the nine, so a mix of enabled and disabled
      // controls leaves both false.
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

  // Built once per test and opened again by each Open, so a later opening must not keep what an
  // earlier one showed.
  CBeeperConfigDlg dialog{platform, processes};
};

// The file's text and everything the dialog should show after one tick, including the boxes it
// raised.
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

// An empty text in the row stands for a missing file, so nothing is put.
TEST_P(BeeperConfigLoadTest, OpensWithTheFilesSettings) {
  const LoadCase& c = GetParam();
  if (!c.file.empty()) files.Put("Beepcfg.txt", c.file);
  Shown shown;
  // One tick passes before recording, so the labels show the loaded slider positions.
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
  // Opening alone leaves the file as it was.
  EXPECT_EQ(files.Content("Beepcfg.txt"), c.file);
}

// Rows that raise no box: a missing mode or duration key raises none.
const std::vector<std::string> NO_BOXES;
// Among the missing keys, only a missing frequency raises a box; a missing file raises its own.
const std::string FREQUENCY_ERROR = texts::FREQUENCY_NOT_READ;

// BeepFile takes mode, duration and frequency. The rows show the mapping: the frequency slider
// sits at 50 - value and its label shows 5000 / (50 - position) Hz with the fraction dropped, so
// 10 gives 40 and 500Hz, and 3 gives 47 and 1666Hz. The duration slider sits at value - 2 and its
// label shows 5 × (position + 2) ms, so 20 gives 18 and 100ms. Labels follow the clamped position:
// a duration of 1 would sit at -1, lands at 0 and shows 10ms.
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
                               {texts::BEEPCFG_NOT_OPENED}}));

// A box raised while the dialog is open is owned by its window and captioned ryxcfg; the
// missing-file box has no owner and no caption.
TEST_F(BeeperConfigTest, BoxesSayWhoShowsThem) {
  files.Put("Beepcfg.txt", "Beep mode= 1\r\nBeep Duration= 20\r\n");
  SimDialogView& view = Open();
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].owner, view.handle);
  EXPECT_EQ(desktop.boxes[0].caption.value_or("(none)"), "ryxcfg");
  // mb::OK alone: a plain box.
  EXPECT_EQ(desktop.boxes[0].style, mb::OK);

  // The sim file is deleted, so the second opening cannot open it.
  EXPECT_TRUE(files.Delete("Beepcfg.txt"));
  desktop.boxes.clear();
  Open();
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
  EXPECT_FALSE(desktop.boxes[0].caption.has_value());
}

// Which slider is moved, the position it is set to, the label expected and the file that Apply
// writes.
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
  // The tick after the slide brings the label up to date before Record reads it; Apply comes last.
  SimDialogView& view =
      Open({Slide(c.slider, c.position), NextTick(), Record(moved), Click(IDC_SETTINGS_APPLY_BUTTON)});
  // Only the label of the moved slider is compared.
  EXPECT_EQ(c.slider == IDC_FREQUENCY_SLIDER ? moved.frequencyLabel : moved.durationLabel, c.label);
  EXPECT_EQ(files.Content("Beepcfg.txt"), c.fileAfterApply);
  // After Close the view still holds the label text it last showed.
  EXPECT_EQ(view.texts[c.slider == IDC_FREQUENCY_SLIDER ? IDC_FREQUENCY_LABEL : IDC_DURATION_LABEL], c.label);
}

// Apply writes the frequency as 50 - position and the duration as position + 2: position 47 writes
// 3, and duration position 37 writes 39. A frequency position of 80 writes 1, as 49 does, so the
// slider holds it at its end.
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

TEST_F(BeeperConfigTest, SlidersAndTimerAreSetUp) {
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  std::map<unsigned, SimDialogView::Timer> timers;
  // The timers are copied inside a step, while the dialog is open; two more ticks give two tick
  // times to compare.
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
  // The mode is the only value that varies; the sliders start at 18 and 40.
  files.Put("Beepcfg.txt", BeepFile(c.mode, " 20", " 10"));
  std::vector<Step> actions;
  // The Enable check box is toggled; every other id is a radio button that gets selected.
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
  // Only the mode changes; duration 20 and frequency 10 are written back as they were read.
  EXPECT_EQ(files.Content("Beepcfg.txt"), BeepFile(c.modeWritten, " 20", " 10"));
}

// Re-enabling turns a down-and-up beeper off and then on again, and it ends on touch up.
// DisabledWithTouchDown keeps its radio checked, but the nine controls are disabled. Mode 7 leaves
// Enable unchecked, yet the row expects the nine controls enabled.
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
  // The leading comment line must survive Apply.
  files.Put("Beepcfg.txt", "; settings of the onboard beeper\r\n" + BeepFile(" 1", " 20", " 10"));
  std::vector<bool> applyEnabledDuringRun;
  // Runs when a sim process starts. For the launcher, it records which controls are enabled during
  // the run and schedules the launcher's end.
  processes.onStarted = [&](std::uint32_t pid, const std::string& name) {
    if (name != "launcher.exe") return;
    SimDialogView& v = *host.runs.back();
    applyEnabledDuringRun = {v.IsItemEnabled(IDC_SETTINGS_APPLY_BUTTON), v.IsItemEnabled(IDC_BEEPER_ENABLE_CHECK),
                             v.IsItemEnabled(IDC_DURATION_SLIDER), v.IsItemEnabled(ID_CANCEL_COMMAND)};
    // The launcher ends 3500 ms after its start. Looking once a second, Apply first misses it at
    // the fourth look, so the click takes 4000 ms.
    clock.After(3500, [this, pid] { processes.End(pid); });
  };
  Shown after;
  // Apply is clicked inside a step so that the clock can be read on both sides of the click.
  std::uint64_t applyStart = 0;
  std::uint64_t applyEnd = 0;
  SimDialogView& view = Open({Slide(IDC_FREQUENCY_SLIDER, 47), Toggle(IDC_BEEPER_ENABLE_CHECK),
                              [&](CDialog& d, SimDialogView& v) {
                                applyStart = clock.Elapsed();
                                EXPECT_TRUE(v.ClickButton(d, IDC_SETTINGS_APPLY_BUTTON));
                                applyEnd = clock.Elapsed();
                              },
                              Record(after)});
  // Enable was toggled off, so mode 1 becomes 0; frequency position 47 is written as 3.
  EXPECT_EQ(files.Content("Beepcfg.txt"), "; settings of the onboard beeper\r\n" + BeepFile(" 0", " 20", " 3"));
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"launcher.exe 2"}));
  // During the run, Apply, Enable and the duration slider are disabled, while Cancel stays
  // enabled.
  EXPECT_EQ(applyEnabledDuringRun, (std::vector<bool>{false, false, false, true}));
  // Looked at every second until it was gone.
  EXPECT_EQ(applyEnd - applyStart, 4000u);
  EXPECT_EQ(view.focus, 0);
  EXPECT_FALSE(after.enable);
  EXPECT_TRUE(after.beeperControlsDisabled);
  // The controls disabled for the launcher run are enabled again after it.
  EXPECT_TRUE(view.IsItemEnabled(IDC_SETTINGS_APPLY_BUTTON));
  EXPECT_TRUE(view.IsItemEnabled(IDC_BEEPER_ENABLE_CHECK));
  // The reloaded label shows 1666Hz from the 3 just written.
  EXPECT_EQ(after.frequencyLabel, "Frequency= 1666Hz");
  EXPECT_TRUE(desktop.boxes.empty());
}

// A launcher that runs on: Apply waits in rounds as the panel does (the
// technician retries once, then goes on), never ends the launcher, and a
// second Apply while it runs saves the settings but starts no second
// launcher.
TEST_F(BeeperConfigTest, ApplyWaitsForTheLauncherBoundedAndLeavesItRunning) {
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  // The launcher never ends; the box answers are Retry after the first round and Cancel after the
  // second.
  launcherRunsMs = NEVER;
  desktop.boxAnswers = {mb::ID_RETRY, mb::ID_CANCEL};
  std::uint64_t applyStart = 0;
  std::uint64_t applyEnd = 0;
  std::uint64_t sleeps = 0;
  std::string afterFirst;
  SimDialogView& view = Open({Slide(IDC_DURATION_SLIDER, 38),
                              [&](CDialog& d, SimDialogView& v) {
                                // Elapsed time and sleep calls are both measured across the first
                                // click only.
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
  // One sleep per look, 120 per round.
  EXPECT_EQ(sleeps, 240u);
  // The first Apply wrote position 38 as duration 40; the second wrote position 8 as 10, beside
  // the launcher that is still running.
  EXPECT_EQ(afterFirst, BeepFile(" 2", " 40", " 10"));
  EXPECT_EQ(files.Content("Beepcfg.txt"), BeepFile(" 2", " 10", " 10"));
  EXPECT_EQ(CommandLines(), (std::vector<std::string>{"launcher.exe 2"}));
  // Waiting never ends the launcher: nothing is terminated, and the launcher is still counted as
  // running.
  EXPECT_TRUE(processes.terminated.empty());
  EXPECT_EQ(processes.CountRunning("launcher.exe"), 1);
  const std::string stillRunning =
      "The Quelvar Process Manager (launcher.exe) is still running after 2 minutes.\n"
      "Press Retry to wait for it again, or Cancel to go on while it runs.";
  const std::string saved =
      "The settings have been saved to Beepcfg.txt.\n"
      "The Quelvar Process Manager (launcher.exe) is still running, so they are not sent to the beeper now: "
      "the beeper gets them at the next start of the beeper program (6150beep.exe).";
  // One still-running box for each round of waiting, then one saved box.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{stillRunning, stillRunning, saved}));
  for (const auto& box : desktop.boxes) EXPECT_EQ(box.owner, view.handle);
  // The waiting box carries the panel's caption and Retry/Cancel with an exclamation icon; the
  // saved box is captioned ryxcfg, with OK and an asterisk icon.
  EXPECT_EQ(desktop.boxes[0].caption.value_or("(none)"), texts::PANEL_BOX_CAPTION);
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
  // A launcher that is already running before the dialog opens.
  std::uint32_t stuck = processes.Add("launcher.exe");
  std::uint64_t sleptBefore = 0;
  std::uint64_t sleptAfter = 0;
  Shown after;
  // Both the duration and the mode change, so the reload after Apply can be seen to keep them.
  SimDialogView& view = Open({Slide(IDC_DURATION_SLIDER, 38), Radio(IDC_TOUCH_DOWN_UP_RADIO),
                              [&](CDialog& d, SimDialogView& v) {
                                sleptBefore = clock.SleptMilliseconds();
                                EXPECT_TRUE(v.ClickButton(d, IDC_SETTINGS_APPLY_BUTTON));
                                sleptAfter = clock.SleptMilliseconds();
                              },
                              Record(after)});
  // The down-and-up radio gives mode 3, and position 38 gives duration 40.
  EXPECT_EQ(files.Content("Beepcfg.txt"), BeepFile(" 3", " 40", " 10"));
  EXPECT_TRUE(processes.starts.empty());
  EXPECT_TRUE(processes.IsRunning(stuck));
  EXPECT_TRUE(processes.terminated.empty());
  // No time is slept: Apply does not wait for a launcher it did not start.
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
  // Reloaded from the 40 just written, the slider is back at 38.
  EXPECT_EQ(after.duration, 38);
}

// The same Apply when Beepcfg.txt could not be rewritten, wholly or in
// part: each failed rewrite has its box, and the last word never says that
// the settings were saved.
struct UnsavedCase {
  const char* name;
  int failingCreate;  // which temp-file creation fails; 0: all of them
  std::string fileAfter;
  std::vector<std::string> boxes;
};
void PrintTo(const UnsavedCase& c, std::ostream* os) { *os << c.name; }

const std::string TEMP_NOT_OPENED = "Error opening temp file.";
const std::string NOT_SAVED =
    "The settings could not all be saved to Beepcfg.txt.\n"
    "The Quelvar Process Manager (launcher.exe) is still running, so nothing is sent to the beeper now.";

class BeeperConfigUnsavedTest : public BeeperConfigTest, public ::testing::WithParamInterface<UnsavedCase> {};

// A launcher is already running, so Apply only rewrites the file and then reports; the report must
// match what the rewrite achieved.
TEST_P(BeeperConfigUnsavedTest, ApplyBesideARunningLauncherNeverClaimsASaveThatFailed) {
  const UnsavedCase& c = GetParam();
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  processes.Add("launcher.exe");
  // A failingCreate of 0 fails every temp-file creation; any other number fails only the call with
  // that number.
  if (c.failingCreate == 0) {
    files.Faults().FailAlways(FileOp::CREATE_WRITE);
  } else {
    files.FailCall(FileOp::CREATE_WRITE, c.failingCreate);
  }
  Open({Slide(IDC_DURATION_SLIDER, 38), Radio(IDC_TOUCH_DOWN_UP_RADIO), Click(IDC_SETTINGS_APPLY_BUTTON)});
  EXPECT_EQ(files.Content("Beepcfg.txt"), c.fileAfter);
  EXPECT_EQ(BoxTexts(), c.boxes);
  // The final box carries an exclamation icon, where the saved box carried an asterisk.
  EXPECT_EQ(desktop.boxes.back().style, mb::OK | mb::ICON_EXCLAMATION);
  // No launcher is started beside the one already running.
  EXPECT_TRUE(processes.starts.empty());
}

// Each key is rewritten through its own temp file, so three failed creations give three boxes and
// leave the file as it was. When only the second creation fails, the duration keeps 20, while the
// frequency and mode 3 are written.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, BeeperConfigUnsavedTest,
    ::testing::Values(UnsavedCase{"NoneTook",
                                  0,
                                  BeepFile(" 2", " 20", " 10"),
                                  {TEMP_NOT_OPENED, TEMP_NOT_OPENED, TEMP_NOT_OPENED, NOT_SAVED}},
                      // The frequency first, then the duration, then the mode.
                      UnsavedCase{
                          "DurationFailed", 2, BeepFile(" 3", " 20", " 10"), {TEMP_NOT_OPENED, NOT_SAVED}}),
    [](const ::testing::TestParamInfo<UnsavedCase>& row) { return std::string(row.param.name); });

// A launcher that cannot be started: its start says so and there is
// nothing to wait for.
TEST_F(BeeperConfigTest, LauncherThatCannotStartIsNotWaitedFor) {
  files.Put("Beepcfg.txt", BeepFile(" 2", " 20", " 10"));
  // With launcher.exe gone from the sim files, its start fails.
  EXPECT_TRUE(files.Delete("launcher.exe"));
  std::uint64_t sleptBefore = 0;
  std::uint64_t sleptAfter = 0;
  Open({[&](CDialog& d, SimDialogView& v) {
    sleptBefore = clock.SleptMilliseconds();
    EXPECT_TRUE(v.ClickButton(d, IDC_SETTINGS_APPLY_BUTTON));
    sleptAfter = clock.SleptMilliseconds();
  }});
  EXPECT_EQ(sleptAfter, sleptBefore);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{texts::LAUNCH_ERROR}));
  // The launch error box has no owner window, unlike the boxes raised beside a running launcher.
  EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
}

// Every opening reads the file afresh into controls made anew.
TEST_F(BeeperConfigTest, EachOpeningStartsFromTheResourceAndTheFile) {
  // The dialog does not know mode 9, so the second opening shows Enable and down-and-up clear only
  // if its controls come fresh from the resource.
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
  // Duration 50 sits at 48 and shows 250ms, and frequency 25 sits at 25 and shows 200Hz, by the
  // same mappings as the load rows.
  EXPECT_EQ(second.duration, 48);
  EXPECT_EQ(second.frequency, 25);
  EXPECT_EQ(second.durationLabel, "Duration= 250ms");
  EXPECT_EQ(second.frequencyLabel, "Frequency= 200Hz");
}

}  // namespace
}  // namespace suite
