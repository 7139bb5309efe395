// The launcher's modes, run in virtual time with the sim dialog host.
#include "launcher/LauncherDlg.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "launcher/LauncherApp.h"
#include "launcher/LauncherRes.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "tests/common/UserTexts.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace {

using Lines = std::vector<std::string>;

// The caption that every box owned by the launcher window must carry; the boxes test compares
// against it, so a box with no caption fails because value_or puts "(none)" in its place.
const std::string CAPTION = texts::STATUS_WINDOW_CAPTION;
using texts::CONFIGURING;
using texts::RESTARTING;
using texts::STARTING;
// The three status lines shown in order when a running monitor is found and ended. Each line takes
// a tick of its own, so these add 3 s to a mode's closing time.
const Lines MONITOR_STOPPED = {texts::MONITOR_FOUND, texts::MONITOR_STOPPING, texts::MONITOR_STOPPED};
// The lines mode 1 writes when it finds and ends a running beeper program. This wording differs
// from the mode 2 wording in BEEPER_STOPPED below, so the two must not be swapped.
const Lines ONBOARD_BEEPER_STOPPED = {"Instance of Quelvar 6150 onboard beeper found.",
                                      "Stopping the Quelvar 6150 onboard beeper - ",
                                      "Stopping the Quelvar 6150 onboard beeper - [ OK ]"};
// The lines mode 2 writes when it ends a running beeper program before it starts its own. With
// these, Mode2EndsRunningBeeperFirst closes at 8 s, 3 s later than the 5 s of a plain beeper run.
const Lines BEEPER_STOPPED = {"The Quelvar 6150 beeper configuration process is running.",
                              "Stopping the Quelvar 6150 beeper configuration process - ",
                              "Stopping the Quelvar 6150 beeper configuration process - [ OK ]"};
using texts::MONITOR_MISSING;
// The box text shown with mb::OK when mode 2 is asked for but the beeper program file is not
// installed.
const std::string BEEPER_MISSING = "The Quelvar 6150 Onboard Beeper configurator feature is not installed.";
// The box text that BeeperStartFailureTest expects when the beeper file exists but its process
// cannot be created.
const std::string LAUNCH_ERROR = "Error launching the Quelvar 6150 beeper configurator.";
// The box text shown after the beeper wait counts down past "Timeout in 0" and the beeper program
// has not ended. Its two lines are joined by a single newline.
const std::string TIMEOUT_WARNING =
    "Timeout occurred while configuring the Quelvar 6150 beeper. Please ensure\n"
    "that the Quelvar 6150 is attached and the drivers are installed.";
// The style of a warning box: the icon flag and the OK flag OR'ed together. Plain information
// boxes use mb::OK alone.
constexpr unsigned WARNING_STYLE = mb::ICON_EXCLAMATION | mb::OK;

// "prefix[ from ]" down to "prefix[ 0 ]".
Lines CountDown(const std::string& prefix, int from = 29) {
  // For example, CountDown("S", 2) gives "S[ 2 ]", "S[ 1 ]" and "S[ 0 ]". The default gives 30
  // lines, from 29 down to 0. A negative from gives no lines.
  Lines lines;
  for (int n = from; n >= 0; --n) lines.push_back(prefix + "[ " + std::to_string(n) + " ]");
  return lines;
}
// Builds the beeper wait lines from "from" down to "to", both included. Each line keeps a trailing
// space after the closing bracket. For example, Timeouts(59, 56) gives 4 lines. If to is greater
// than from, the list is empty.
Lines Timeouts(int from, int to) {
  Lines lines;
  for (int n = from; n >= to; --n) lines.push_back(CONFIGURING + "[ Timeout in " + std::to_string(n) + " ] ");
  return lines;
}
// Puts the lists together in the order given, copying each one, so an expected status can be
// written as its phases in sequence.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A value for beeperRunsMs that keeps the started beeper program running until the launcher itself
// ends it. The onStarted hook then schedules no end.
constexpr int NEVER = -1;

// The fixture for a single launcher run. DialogWorld supplies the simulated files, clock, desktop,
// processes and dialog host. This class adds setup helpers and readers for the main dialog's
// results.
class LauncherTest : public ::testing::Test, public hosttest::DialogWorld {
 protected:
  // The hook reads beeperRunsMs when a start happens, not when the fixture is built. A test can
  // therefore change it at any point before Run. The scheduled end runs on the virtual clock, so
  // no real time passes.
  LauncherTest() {
    // A started beeper program ends by itself after beeperRunsMs.
    processes.onStarted = [this](std::uint32_t pid, const std::string& name) {
      // Only starts of the beeper file are scheduled to end; a started monitor keeps running. With
      // NEVER, no end is scheduled, and the program stays running until the launcher terminates
      // it.
      if (name == "6150beep.exe" && beeperRunsMs != NEVER) {
        clock.After(static_cast<std::uint32_t>(beeperRunsMs), [this, pid] { processes.End(pid); });
      }
    };
  }
  // Creates the program files that the launcher checks for before it starts anything. Leaving one
  // out makes the launcher behave as if that program is not installed.
  void Install(bool monitor, bool beeper) {
    if (monitor) files.Put("lumwatch.exe", "MZ");
    if (beeper) files.Put("6150beep.exe", "MZ");
  }
  // Runs the whole launcher in virtual time inside InitInstance. The dialog is finished by the
  // time the call returns, and InitInstance is expected to return false after it.
  void Run(const std::string& args) {
    CLauncherApp app(platform, processes, host, version);
    EXPECT_FALSE(app.InitInstance(args));
  }
  // The first dialog the host ran is the launcher window. at(0) throws if no dialog ran at all.
  SimDialogView& Main() { return *host.runs.at(0); }
  // Every text written to the status line, in order, including repeats. This is more than the
  // final text alone.
  Lines Status() { return Main().history[IDC_STATUS_LINE]; }
  // The virtual time after Run returns, which is when the window closed.
  std::uint64_t ClosedAt() { return clock.Elapsed(); }

  // The default matches ModeCase::beeperRunsMs. If the beeper starts at 2 s, it ends at 3.5 s,
  // between the ticks that show 58 and OK.
  int beeperRunsMs = 1500;
};

// One run of a mode. Each row names what it sets; the rest keeps the
// defaults: both program files installed, nothing running, a beeper
// program that ends 1.5 s after its start, no box, no help, nothing
// running at the end.
struct ModeCase {
  // Used as the gtest parameter name, so it must be a valid, unique test name within the suite.
  const char* name = "";
  // Passed unchanged to InitInstance. The launcher picks the mode from the digits in this text.
  std::string args;
  bool monitorFile = true;
  bool beeperFile = true;
  std::vector<std::string> running;  // processes running before the launcher starts
  int beeperRunsMs = 1500;           // how long a started beeper program runs
  Lines status;                      // every status line, in order
  // The boxes expected in order, as text and style. Each one is checked against the main window as
  // its owner and against CAPTION.
  std::vector<std::pair<std::string, unsigned>> boxes;
  Lines started;                  // program files started, in order
  std::vector<int> endedAtStart;  // indexes into running of the processes ended
  // The number of monitor processes that must be running at the end. This counts both the ones
  // that were there before and the ones started by the launcher.
  int monitorsAtEnd = 0;
  int beepersAtEnd = 0;
  bool help = false;             // the help dialog was shown
  std::uint64_t closedAtMs = 0;  // virtual time when the window closed

  // Each builder sets one field and returns *this, so a row can chain its settings after Mode().
  ModeCase& WithoutMonitorFile() {
    monitorFile = false;
    return *this;
  }
  ModeCase& WithoutBeeperFile() {
    beeperFile = false;
    return *this;
  }
  ModeCase& Running(std::vector<std::string> names) {
    running = std::move(names);
    return *this;
  }
  ModeCase& BeeperRunsMs(int ms) {
    beeperRunsMs = ms;
    return *this;
  }
  ModeCase& Status(Lines lines) {
    status = std::move(lines);
    return *this;
  }
  ModeCase& Boxes(std::vector<std::pair<std::string, unsigned>> shown) {
    boxes = std::move(shown);
    return *this;
  }
  ModeCase& Started(Lines files) {
    started = std::move(files);
    return *this;
  }
  ModeCase& Ended(std::vector<int> indexes) {
    endedAtStart = std::move(indexes);
    return *this;
  }
  ModeCase& AtEnd(int monitors, int beepers) {
    monitorsAtEnd = monitors;
    beepersAtEnd = beepers;
    return *this;
  }
  ModeCase& Help() {
    help = true;
    return *this;
  }
  ModeCase& ClosedAt(std::uint64_t ms) {
    closedAtMs = ms;
    return *this;
  }
};
// Starts a row with every default from ModeCase and just the name and args set.
ModeCase Mode(const char* name, std::string args) {
  ModeCase c;
  c.name = name;
  c.args = std::move(args);
  return c;
}
// gtest prints a failing parameter through this, so the row's name is shown instead of the
// struct's raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class LauncherModeTest : public LauncherTest, public ::testing::WithParamInterface<ModeCase> {};

// Sets up the world the row describes, runs the launcher once, and then checks the main window,
// the status history, the boxes, the started programs, which earlier processes were ended, the
// counts at the end, the help dialog and the closing time.
TEST_P(LauncherModeTest, RunsTheSequenceOfTheMode) {
  const ModeCase& c = GetParam();
  Install(c.monitorFile, c.beeperFile);
  // Set before Run, because the onStarted hook reads the field when the beeper starts.
  beeperRunsMs = c.beeperRunsMs;
  std::vector<std::uint32_t> pids;
  // The pids are kept in the order of c.running, so the indexes in endedAtStart can refer to them.
  for (const std::string& name : c.running) pids.push_back(processes.Add(name));

  Run(c.args);

  // Stops the test before Main() is called, which would throw if no dialog ran.
  ASSERT_FALSE(host.runs.empty());
  SimDialogView& main = Main();
  EXPECT_EQ(main.templateId, IDD_LAUNCHER);
  EXPECT_EQ(main.owner, NO_HANDLE);
  EXPECT_TRUE(main.ended);
  EXPECT_FALSE(main.stopped);
  EXPECT_FALSE(main.idled);
  // The launcher closes its own window at the end of a mode, so at least one close request must
  // have happened. A close by the user, as in the mode 3 idle test, leaves this at 0.
  EXPECT_GE(main.closeRequests, 1);
  EXPECT_EQ(Status(), c.status);

  // ASSERT rather than EXPECT, because the loop below indexes both lists by the same position.
  ASSERT_EQ(desktop.boxes.size(), c.boxes.size());
  for (std::size_t i = 0; i < c.boxes.size(); ++i) {
    EXPECT_EQ(desktop.boxes[i].text, c.boxes[i].first);
    EXPECT_EQ(desktop.boxes[i].style, c.boxes[i].second);
    EXPECT_EQ(desktop.boxes[i].owner, main.handle);
    EXPECT_EQ(desktop.boxes[i].caption.value_or("(none)"), CAPTION);
  }

  Lines started;
  for (const auto& start : processes.starts) started.push_back(start.fileName);
  EXPECT_EQ(started, c.started);
  // A process listed in running must have ended exactly when its index is in endedAtStart. For
  // example, Mode1TwoMonitorsOnlyFirstEnded lists {0}, so the second monitor keeps running and the
  // count at the end is 2.
  for (std::size_t i = 0; i < pids.size(); ++i) {
    bool ended =
        std::find(c.endedAtStart.begin(), c.endedAtStart.end(), static_cast<int>(i)) != c.endedAtStart.end();
    EXPECT_EQ(processes.IsRunning(pids[i]), !ended) << "process " << i << " " << c.running[i];
  }
  EXPECT_EQ(processes.CountRunning("lumwatch.exe"), c.monitorsAtEnd);
  EXPECT_EQ(processes.CountRunning("6150beep.exe"), c.beepersAtEnd);

  // The help dialog is looked up by its template. When it is shown, it must be owned by the main
  // window and must have ended before Run returned.
  SimDialogView* help = host.Find(IDD_LAUNCHER_HELP);
  EXPECT_EQ(help != nullptr, c.help);
  if (help != nullptr) {
    EXPECT_EQ(help->owner, main.handle);
    EXPECT_TRUE(help->ended);
  }
  EXPECT_EQ(ClosedAt(), c.closedAtMs);
}

// Each row's ClosedAt follows from one status line per tick. Mode 1 shows its first count-down
// line at 2 s and 0 at 31 s, OK at 32 s, and closes 1 s later, at 33 s. Every line added before
// the count-down moves the close back by 1 s.
INSTANTIATE_TEST_SUITE_P(
    Modes, LauncherModeTest,
    ::testing::Values(
        // Monitor sequence: started at 2 s, 29 down to 0 a tick apart, OK at the tick after 0.
        Mode("Mode1NothingRunning", "1")
            .WithoutBeeperFile()
            .Status(Join({CountDown(STARTING), {STARTING + "[ OK ]"}}))
            .Started({"lumwatch.exe"})
            .AtEnd(1, 0)
            .ClosedAt(33000),
        Mode("Mode1EndsBeeperThenMonitor", "1")
            .Running({"lumwatch.exe", "6150beep.exe"})
            .Status(Join({ONBOARD_BEEPER_STOPPED, MONITOR_STOPPED, CountDown(STARTING), {STARTING + "[ OK ]"}}))
            .Started({"lumwatch.exe"})
            .Ended({0, 1})
            .AtEnd(1, 0)
            .ClosedAt(39000),
        Mode("Mode1TwoMonitorsOnlyFirstEnded", "1")
            .WithoutBeeperFile()
            .Running({"lumwatch.exe", "lumwatch.exe"})
            .Status(Join({MONITOR_STOPPED, CountDown(STARTING), {STARTING + "[ OK ]"}}))
            .Started({"lumwatch.exe"})
            .Ended({0})
            .AtEnd(2, 0)
            .ClosedAt(36000),
        Mode("Args10AreMode1", "10")
            .WithoutBeeperFile()
            .Status(Join({CountDown(STARTING), {STARTING + "[ OK ]"}}))
            .Started({"lumwatch.exe"})
            .AtEnd(1, 0)
            .ClosedAt(33000),
        Mode("Mode1WithoutMonitorFile", "1")
            .WithoutMonitorFile()
            .Running({"lumwatch.exe"})
            .Boxes({{MONITOR_MISSING, mb::OK}})
            .AtEnd(1, 0)
            .ClosedAt(1000),
        // Beeper sequence: the first wait status shows 59.
        Mode("Mode2NoMonitor", "2")
            .BeeperRunsMs(3500)
            .Status(Join({Timeouts(59, 56), {CONFIGURING + "[ OK ]"}}))
            .Started({"6150beep.exe"})
            .ClosedAt(7000),
        Mode("Mode2EndsRunningBeeperFirst", "2")
            .Running({"6150beep.exe"})
            .Status(Join({BEEPER_STOPPED, Timeouts(59, 58), {CONFIGURING + "[ OK ]"}}))
            .Started({"6150beep.exe"})
            .Ended({0})
            .ClosedAt(8000),
        Mode("Mode2RestartsTheMonitor", "2")
            .Running({"lumwatch.exe"})
            .Status(Join({MONITOR_STOPPED,
                          Timeouts(59, 58),
                          {CONFIGURING + "[ OK ]", RESTARTING},
                          CountDown(RESTARTING),
                          {RESTARTING + "[ OK ]"}}))
            .Started({"6150beep.exe", "lumwatch.exe"})
            .Ended({0})
            .AtEnd(1, 0)
            .ClosedAt(40000),
        Mode("Mode2BeeperNeverEnds", "2")
            .BeeperRunsMs(NEVER)
            .Status(Join({Timeouts(59, 0), {CONFIGURING + "[ Failed ]"}}))
            .Boxes({{TIMEOUT_WARNING, WARNING_STYLE}})
            .Started({"6150beep.exe"})
            .ClosedAt(63000),
        Mode("Mode2BeeperNeverEndsMonitorRestarted", "2")
            .Running({"lumwatch.exe"})
            .BeeperRunsMs(NEVER)
            .Status(Join({MONITOR_STOPPED,
                          Timeouts(59, 0),
                          {CONFIGURING + "[ Failed ]", RESTARTING},
                          CountDown(RESTARTING),
                          {RESTARTING + "[ OK ]"}}))
            .Boxes({{TIMEOUT_WARNING, WARNING_STYLE}})
            .Started({"6150beep.exe", "lumwatch.exe"})
            .Ended({0})
            .AtEnd(1, 0)
            .ClosedAt(98000),
        Mode("Mode2WithoutBeeperFile", "2")
            .WithoutBeeperFile()
            .Running({"lumwatch.exe"})
            .Boxes({{BEEPER_MISSING, mb::OK}})
            .AtEnd(1, 0)
            .ClosedAt(1000),
        // Mode 3: the beeper sequence hands over to the monitor sequence;
        // a half whose program file is missing is left out without a box.
        Mode("Mode3Both", "3")
            .Running({"lumwatch.exe"})
            .Status(Join({MONITOR_STOPPED,
                          Timeouts(59, 58),
                          {CONFIGURING + "[ OK ]"},
                          CountDown(STARTING),
                          {STARTING + "[ OK ]"}}))
            .Started({"6150beep.exe", "lumwatch.exe"})
            .Ended({0})
            .AtEnd(1, 0)
            .ClosedAt(40000),
        Mode("Mode3OnlyMonitorFile", "3")
            .WithoutBeeperFile()
            .Status(Join({CountDown(STARTING), {STARTING + "[ OK ]"}}))
            .Started({"lumwatch.exe"})
            .AtEnd(1, 0)
            .ClosedAt(33000),
        Mode("Mode3OnlyBeeperFile", "3")
            .WithoutMonitorFile()
            .Status(Join({Timeouts(59, 58), {CONFIGURING + "[ OK ]"}}))
            .Started({"6150beep.exe"})
            .ClosedAt(5000),
        // With no monitor ended before, a time-out ends mode 3 without the monitor.
        Mode("Mode3BeeperTimeoutNoMonitor", "3")
            .BeeperRunsMs(NEVER)
            .Status(Join({Timeouts(59, 0), {CONFIGURING + "[ Failed ]"}}))
            .Boxes({{TIMEOUT_WARNING, WARNING_STYLE}})
            .Started({"6150beep.exe"})
            .ClosedAt(63000),
        // Stop sequence.
        Mode("Mode4EndsBoth", "4")
            .Running({"lumwatch.exe", "6150beep.exe"})
            .Status({"Stopping the Quelvar 6150 beeper configurator - ", texts::BEEPER_CONFIGURATOR_STOPPED,
                     texts::MONITOR_STOPPING, texts::MONITOR_STOPPED})
            .Ended({0, 1})
            .ClosedAt(4000),
        Mode("Mode4NothingRunning", "4").Status({texts::NONE_RUNNING}).ClosedAt(3000),
        Mode("Mode4TwoMonitorsOnlyFirstEnded", "4")
            .WithoutMonitorFile()
            .WithoutBeeperFile()
            .Running({"lumwatch.exe", "lumwatch.exe"})
            .Status({texts::MONITOR_STOPPING, texts::MONITOR_STOPPED})
            .Ended({0})
            .AtEnd(1, 0)
            .ClosedAt(3000),
        // Help: no mode digit, or more than one.
        Mode("Args12ShowHelp", "12").Running({"lumwatch.exe"}).AtEnd(1, 0).Help().ClosedAt(1000),
        Mode("Args5ShowHelp", "5").Help().ClosedAt(1000), Mode("Args0ShowHelp", "0").Help().ClosedAt(1000),
        Mode("EmptyArgsShowHelp", "").Help().ClosedAt(1000),
        // The boxes of the missing files come first; the close they ask
        // for waits until the tick is over, so the help still shows.
        Mode("Args12WithoutFilesBoxesThenHelp", "12")
            .WithoutMonitorFile()
            .WithoutBeeperFile()
            .Boxes({{MONITOR_MISSING, mb::OK}, {BEEPER_MISSING, mb::OK}})
            .Help()
            .ClosedAt(1000),
        Mode("DigitAfter255CharactersIsNotSeen", std::string(255, 'x') + "1")
            .WithoutBeeperFile()
            .Help()
            .ClosedAt(1000),
        Mode("DigitAt255thCharacterIsSeen", std::string(254, 'x') + "4")
            .WithoutBeeperFile()
            .Status({texts::NONE_RUNNING})
            .ClosedAt(3000)),
    [](const ::testing::TestParamInfo<ModeCase>& row) { return std::string(row.param.name); });

// The beeper program cannot be started although its file is there. The
// status says so (not "[ OK ]"), the box follows, and a monitor that was
// ended before is started again with its count-down.
struct StartFailureCase {
  // The expected status when the beeper start fails. A failed start ends the wait at once with
  // Failed and never shows a timeout line.
  const char* name;
  std::string args;
  bool monitorRunning;
  Lines status;
  // Only starts with created set are counted, so the failed attempt at the beeper file does not
  // appear here.
  Lines started;  // programs that started (failed starts left out)
  int monitorsAtEnd;
  std::uint64_t closedAtMs;
};
void PrintTo(const StartFailureCase& c, std::ostream* os) { *os << c.name; }

class BeeperStartFailureTest : public LauncherTest, public ::testing::WithParamInterface<StartFailureCase> {};

// The failure is set up by marking the beeper file as one that cannot be started. The file itself
// stays installed, so the launcher gets as far as trying the start. Each row expects exactly one
// box, LAUNCH_ERROR.
TEST_P(BeeperStartFailureTest, IsReportedAsFailedAndTheMonitorComesBack) {
  const StartFailureCase& c = GetParam();
  Install(true, true);
  // Process starts of this file fail, even though Install has put the file in place.
  processes.unstartable.insert("6150beep.exe");
  if (c.monitorRunning) processes.Add("lumwatch.exe");
  Run(c.args);
  EXPECT_EQ(Status(), c.status);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, LAUNCH_ERROR);
  EXPECT_EQ(desktop.boxes[0].style, mb::OK);
  EXPECT_EQ(desktop.boxes[0].owner, Main().handle);
  Lines started;
  for (const auto& start : processes.starts) {
    if (start.created) started.push_back(start.fileName);
  }
  EXPECT_EQ(started, c.started);
  EXPECT_EQ(processes.CountRunning("lumwatch.exe"), c.monitorsAtEnd);
  EXPECT_TRUE(Main().ended);
  EXPECT_EQ(ClosedAt(), c.closedAtMs);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BeeperStartFailureTest,
    ::testing::Values(
        StartFailureCase{"Mode2NoMonitor", "2", false, {CONFIGURING + "[ Failed ]"}, {}, 0, 2000},
        StartFailureCase{"Mode2MonitorRestarted",
                         "2",
                         true,
                         Join({MONITOR_STOPPED,
                               {CONFIGURING + "[ Failed ]", RESTARTING},
                               CountDown(RESTARTING),
                               {RESTARTING + "[ OK ]"}}),
                         {"lumwatch.exe"},
                         1,
                         37000},
        StartFailureCase{"Mode3NoMonitor", "3", false, {CONFIGURING + "[ Failed ]"}, {}, 0, 2000},
        StartFailureCase{
            "Mode3MonitorInstalled",
            "3",
            true,
            Join({MONITOR_STOPPED, {CONFIGURING + "[ Failed ]"}, CountDown(STARTING), {STARTING + "[ OK ]"}}),
            {"lumwatch.exe"},
            1,
            37000}),
    [](const ::testing::TestParamInfo<StartFailureCase>& row) { return std::string(row.param.name); });

// A running program that cannot be ended, or a process list that cannot be
// read, is reported as failed, never as "[ OK ]". The monitor sequence then
// starts no monitor beside the one that may still run, and says why; the
// beeper sequence does not start again a monitor that it could not end.
const std::string MONITOR_NOT_STOPPED =
    "The running Blocked Beam Monitor could not be stopped, so no second one was started.";
// The warning given when the process list fails during the search for a monitor, so that no
// monitor is started.
const std::string MONITOR_NOT_LISTED =
    "The running programs could not be listed, so the Blocked Beam Monitor was not started.";
// The box shown by the process finder itself. The test below expects it with no owner and no
// caption.
const std::string LIST_ERROR = "Error opening process enumeration...";
const std::string BEEPER_NOT_STOPPED =
    "The running Quelvar 6150 beeper configuration process could not be stopped, so it was not started again.";
const std::string BEEPER_NOT_LISTED =
    "The running programs could not be listed, so the Quelvar 6150 beeper configurator was not started.";
const Lines BEEPER_NOT_ENDED = {"The Quelvar 6150 beeper configuration process is running.",
                                "Stopping the Quelvar 6150 beeper configuration process - ",
                                "Stopping the Quelvar 6150 beeper configuration process - [ Failed ]"};
const Lines MONITOR_NOT_ENDED = {texts::MONITOR_FOUND, texts::MONITOR_STOPPING,
                                 "Stopping the Blocked Beam Monitor - [ Failed ]"};

// One row per failing process operation. failingCall picks which call fails, counted over the
// whole run. For example, TERMINATE call 2 fails the second process the launcher tries to end.
struct StopFailureCase {
  const char* name;
  std::string args;
  std::vector<std::string> running;
  ProcessOp failing;
  int failingCall;  // which call of that operation fails; 0: every one
  Lines status;
  std::vector<std::pair<std::string, unsigned>> boxes;  // box text and style
  Lines started;
  int monitorsAtEnd;
  int beepersAtEnd;
};
void PrintTo(const StopFailureCase& c, std::ostream* os) { *os << c.name; }

class StopFailureTest : public LauncherTest, public ::testing::WithParamInterface<StopFailureCase> {};

// Installs both programs, adds the running processes, and sets up the fault. It then checks that
// the failure is reported, that the boxes come in order with the right owner, and that no second
// copy of a program that is still running is started.
TEST_P(StopFailureTest, IsReportedAndStartsNoSecondInstance) {
  const StopFailureCase& c = GetParam();
  Install(true, true);
  for (const std::string& name : c.running) processes.Add(name);
  // FailAlways makes every call of the operation fail. FailCall makes only the nth call fail, so
  // an earlier lookup can succeed before the one being tested breaks.
  if (c.failingCall == 0) {
    processes.Faults().FailAlways(c.failing);
  } else {
    processes.Faults().FailCall(c.failing, c.failingCall);
  }
  Run(c.args);
  EXPECT_EQ(Status(), c.status);
  ASSERT_EQ(desktop.boxes.size(), c.boxes.size());
  for (std::size_t i = 0; i < c.boxes.size(); ++i) {
    EXPECT_EQ(desktop.boxes[i].text, c.boxes[i].first);
    EXPECT_EQ(desktop.boxes[i].style, c.boxes[i].second);
    // The process list's box is the finder's own: no owner, no caption.
    bool finders = c.boxes[i].first == LIST_ERROR;
    EXPECT_EQ(desktop.boxes[i].owner, finders ? NO_HANDLE : Main().handle);
    EXPECT_EQ(desktop.boxes[i].caption.value_or("(none)"), finders ? "(none)" : CAPTION);
  }
  Lines started;
  for (const auto& start : processes.starts) started.push_back(start.fileName);
  EXPECT_EQ(started, c.started);
  EXPECT_EQ(processes.CountRunning("lumwatch.exe"), c.monitorsAtEnd);
  EXPECT_EQ(processes.CountRunning("6150beep.exe"), c.beepersAtEnd);
  EXPECT_TRUE(Main().ended);
  // A failure must still end the mode. The window must not fall into the idle state that mode 3
  // enters when it has nothing to do.
  EXPECT_FALSE(Main().idled);
}

// The final status of a monitor start that was skipped because the monitor could not be ended or
// the process list could not be read.
const std::string MONITOR_FAILED = STARTING + "[ Failed ]";

INSTANTIATE_TEST_SUITE_P(
    Modes, StopFailureTest,
    ::testing::Values(StopFailureCase{"Mode1MonitorCannotBeEnded",
                                      "1",
                                      {"lumwatch.exe"},
                                      ProcessOp::TERMINATE,
                                      0,
                                      Join({MONITOR_NOT_ENDED, {MONITOR_FAILED}}),
                                      {{MONITOR_NOT_STOPPED, WARNING_STYLE}},
                                      {},
                                      1,
                                      0},
                      StopFailureCase{"Mode1ListUnreadableWhenLookingForTheMonitor",
                                      "1",
                                      {"6150beep.exe", "lumwatch.exe"},
                                      ProcessOp::SNAPSHOT,
                                      2,
                                      Join({ONBOARD_BEEPER_STOPPED, {MONITOR_FAILED}}),
                                      {{LIST_ERROR, mb::OK}, {MONITOR_NOT_LISTED, WARNING_STYLE}},
                                      {},
                                      1,
                                      0},
                      // The beeper program that runs on does not keep the monitor from starting.
                      StopFailureCase{"Mode1BeeperCannotBeEnded",
                                      "1",
                                      {"6150beep.exe", "lumwatch.exe"},
                                      ProcessOp::TERMINATE,
                                      1,
                                      Join({{"Instance of Quelvar 6150 onboard beeper found.",
                                             "Stopping the Quelvar 6150 onboard beeper - ",
                                             "Stopping the Quelvar 6150 onboard beeper - [ Failed ]"},
                                            MONITOR_STOPPED,
                                            CountDown(STARTING),
                                            {STARTING + "[ OK ]"}}),
                                      {},
                                      {"lumwatch.exe"},
                                      1,
                                      1},
                      // Mode 3 tries in both halves; the beeper half runs, no monitor is started.
                      StopFailureCase{"Mode3MonitorCannotBeEnded",
                                      "3",
                                      {"lumwatch.exe"},
                                      ProcessOp::TERMINATE,
                                      0,
                                      Join({MONITOR_NOT_ENDED,
                                            Timeouts(59, 58),
                                            {CONFIGURING + "[ OK ]"},
                                            MONITOR_NOT_ENDED,
                                            {MONITOR_FAILED}}),
                                      {{MONITOR_NOT_STOPPED, WARNING_STYLE}},
                                      {"6150beep.exe"},
                                      1,
                                      0},
                      // Mode 2: the monitor that ran on is not started a second time.
                      StopFailureCase{"Mode2MonitorCannotBeEnded",
                                      "2",
                                      {"lumwatch.exe"},
                                      ProcessOp::TERMINATE,
                                      0,
                                      Join({MONITOR_NOT_ENDED, Timeouts(59, 58), {CONFIGURING + "[ OK ]"}}),
                                      {},
                                      {"6150beep.exe"},
                                      1,
                                      0},
                      // Mode 2: a beeper program that runs on is not joined by a second one;
                      // the monitor ended before comes back.
                      StopFailureCase{"Mode2BeeperCannotBeEnded",
                                      "2",
                                      {"lumwatch.exe", "6150beep.exe"},
                                      ProcessOp::TERMINATE,
                                      2,
                                      Join({MONITOR_STOPPED,
                                            BEEPER_NOT_ENDED,
                                            {CONFIGURING + "[ Failed ]", RESTARTING},
                                            CountDown(RESTARTING),
                                            {RESTARTING + "[ OK ]"}}),
                                      {{BEEPER_NOT_STOPPED, WARNING_STYLE}},
                                      {"lumwatch.exe"},
                                      1,
                                      1},
                      StopFailureCase{"Mode2ListUnreadableWhenLookingForTheBeeper",
                                      "2",
                                      {"6150beep.exe"},
                                      ProcessOp::SNAPSHOT,
                                      2,
                                      {CONFIGURING + "[ Failed ]"},
                                      {{LIST_ERROR, mb::OK}, {BEEPER_NOT_LISTED, WARNING_STYLE}},
                                      {},
                                      0,
                                      1},
                      StopFailureCase{"Mode4NeitherCanBeEnded",
                                      "4",
                                      {"lumwatch.exe", "6150beep.exe"},
                                      ProcessOp::TERMINATE,
                                      0,
                                      {"Stopping the Quelvar 6150 beeper configurator - ",
                                       "Stopping the Quelvar 6150 beeper configurator - [ Failed ]",
                                       texts::MONITOR_STOPPING, "Stopping the Blocked Beam Monitor - [ Failed ]"},
                                      {},
                                      {},
                                      1,
                                      1},
                      // A list that could not be read is no proof that nothing
                      // runs: no "No active instances found." after its box.
                      StopFailureCase{"Mode4ListUnreadable",
                                      "4",
                                      {"lumwatch.exe"},
                                      ProcessOp::SNAPSHOT,
                                      0,
                                      {},
                                      {{LIST_ERROR, mb::OK}, {LIST_ERROR, mb::OK}},
                                      {},
                                      1,
                                      0},
                      StopFailureCase{"Mode4ListUnreadableWhenLookingForTheBeeper",
                                      "4",
                                      {"6150beep.exe"},
                                      ProcessOp::SNAPSHOT,
                                      1,
                                      {},
                                      {{LIST_ERROR, mb::OK}},
                                      {},
                                      0,
                                      1},
                      StopFailureCase{
                          "Mode4ListUnreadableWhenLookingForTheMonitor",
                          "4",
                          {"6150beep.exe", "lumwatch.exe"},
                          ProcessOp::SNAPSHOT,
                          2,
                          {"Stopping the Quelvar 6150 beeper configurator - ", texts::BEEPER_CONFIGURATOR_STOPPED},
                          {{LIST_ERROR, mb::OK}},
                          {},
                          1,
                          0}),
    [](const ::testing::TestParamInfo<StopFailureCase>& row) { return std::string(row.param.name); });

// "enumcomp.dat" found during a count-down ends it: that tick leaves the
// status alone, the next shows the count-down's OK, and the file is gone.
struct SignalCase {
  const char* name;
  std::string args;
  bool monitorRunning;
  // The text before the bracket in each count-down line. The test uses it to build the "[ 25 ]"
  // and "[ OK ]" lines it looks for.
  std::string prefix;  // of the count-down
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalFileTest : public LauncherTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalFileTest, EndsTheCountDownAtTheNextTick) {
  const SignalCase& c = GetParam();
  Install(true, true);
  if (c.monitorRunning) processes.Add("lumwatch.exe");
  const std::string at25 = c.prefix + "[ 25 ]";
  bool put = false;
  // Runs before each tick. The file is put in place only the first time the status shows 25; the
  // put flag keeps later ticks from creating it again after the launcher deletes it.
  host.beforeTick = [&](CDialog&, SimDialogView& view) {
    if (!put && view.texts[IDC_STATUS_LINE] == at25) {
      files.Put("enumcomp.dat", "");
      put = true;
    }
  };
  Run(c.args);
  Lines status = Status();
  ASSERT_GE(status.size(), 2u);
  // The tick that finds the file leaves "[ 25 ]" as the last count-down line, and the next line is
  // straight away the OK.
  EXPECT_EQ(status[status.size() - 2], at25);
  EXPECT_EQ(status.back(), c.prefix + "[ OK ]");
  EXPECT_FALSE(files.Exists("enumcomp.dat"));
  EXPECT_TRUE(Main().ended);
  // Closed two ticks and the final 1 s wait after the file appeared.
  ASSERT_GE(Main().tickTimes.size(), 2u);
  EXPECT_EQ(ClosedAt(), Main().tickTimes.back() + 1000);
  EXPECT_EQ(Main().tickTimes.back() - Main().tickTimes[Main().tickTimes.size() - 2], 1000u);
}

INSTANTIATE_TEST_SUITE_P(Countdowns, SignalFileTest,
                         ::testing::Values(SignalCase{"MonitorStart", "1", false, STARTING},
                                           SignalCase{"MonitorRestart", "2", true, RESTARTING}),
                         [](const ::testing::TestParamInfo<SignalCase>& row) {
                           return std::string(row.param.name);
                         });

// A signal file that exists before the run is deleted when the launcher starts. The full 30-line
// count-down still runs, so only a file that appears during the count-down can shorten it.
TEST_F(LauncherTest, SignalFileLeftFromBeforeIsDeletedAtStartAndDoesNotCutTheCountDown) {
  Install(true, false);
  files.Put("enumcomp.dat", "old");
  Run("1");
  EXPECT_FALSE(files.Exists("enumcomp.dat"));
  EXPECT_EQ(Status(), Join({CountDown(STARTING), {STARTING + "[ OK ]"}}));
}

// When the wait runs out, only the beeper the launcher started itself is terminated, and only
// once.
TEST_F(LauncherTest, BeeperTimeoutEndsTheBeeperItStartedAfterSixtyTicks) {
  Install(false, true);
  beeperRunsMs = NEVER;
  Run("2");
  ASSERT_EQ(processes.starts.size(), 1u);
  std::uint32_t beeper = processes.starts[0].pid;
  // The terminated list must hold only the pid of the one beeper started.
  EXPECT_EQ(processes.terminated, (std::vector<std::uint32_t>{beeper}));
  EXPECT_EQ(Status().front(), CONFIGURING + "[ Timeout in 59 ] ");
  // Ticks: the parse, the start with 59, 59 more down to 0, the failure.
  EXPECT_EQ(Main().tickTimes.size(), 62u);
}

TEST_F(LauncherTest, BeeperEndingOnTheLastTickIsConfiguredNotMinusOne) {
  // The beeper program ends just after the tick that showed "Timeout in 0".
  Install(false, true);
  // 2000 + 59500 = 61500 ms. That is after the tick at 61 s that shows 0, and before the tick at
  // 62 s that decides between OK and Failed.
  beeperRunsMs = 59500;  // started at 2 s, "Timeout in 0" at 61 s, ended at 61.5 s
  Run("2");
  Lines status = Status();
  ASSERT_GE(status.size(), 2u);
  EXPECT_EQ(status[status.size() - 2], CONFIGURING + "[ Timeout in 0 ] ");
  EXPECT_EQ(status.back(), CONFIGURING + "[ OK ]");
  // No timeout box and no termination: the program ended on its own in time.
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_TRUE(processes.terminated.empty());
}

TEST_F(LauncherTest, WaitLineBlinksEveryTick) {
  Install(false, false);
  Run("4");
  // In mode 4 with nothing installed or running, there are two ticks. The wait line's history is
  // therefore its first text followed by the two toggles.
  Lines wait = Main().history[IDC_WAIT_LINE];
  // Set at start, then toggled by each of the two ticks.
  EXPECT_EQ(wait, (Lines{texts::PLEASE_WAIT, "", texts::PLEASE_WAIT}));
}

// Sets the window size and the screen metrics, then checks the centring arithmetic and the icon.
// It also checks that the timer fired at 1 s and 2 s and was gone when the window closed.
TEST_F(LauncherTest, WindowIsCentredOnThePrimaryScreenWithItsIconAndTimer) {
  Install(false, false);
  host.windowWidth = 354;
  host.windowHeight = 120;
  desktop.SetMetric(Metric::CX_SCREEN, 800);
  desktop.SetMetric(Metric::CY_SCREEN, 600);
  Run("4");
  SimDialogView& main = Main();
  EXPECT_TRUE(main.moved);
  // (800 - 354) / 2 = 223 and (600 - 120) / 2 = 240, using integer division.
  EXPECT_EQ(main.x, (800 - 354) / 2);
  EXPECT_EQ(main.y, (600 - 120) / 2);
  EXPECT_EQ(main.icon, IDI_LAUNCHER);
  // Timer 0 ticks once a second from the start; it is stopped at the end.
  ASSERT_EQ(main.tickTimes.size(), 2u);
  EXPECT_EQ(main.tickTimes[0], 1000u);
  EXPECT_EQ(main.tickTimes[1], 2000u);
  EXPECT_TRUE(main.timers.empty());
}

// With both files missing, mode 3 neither starts nor closes anything and only keeps ticking. The
// hook sends a cancel as the 20th tick begins, so only 19 ticks are recorded, and the window ends
// with ID_CANCEL_COMMAND and no close request.
TEST_F(LauncherTest, Mode3WithNeitherFileIdlesUntilTheUserClosesIt) {
  int ticks = 0;
  host.beforeTick = [&](CDialog& dialog, SimDialogView&) {
    if (++ticks == 20) dialog.OnCommand(ID_CANCEL_COMMAND, 0);  // the user presses Escape
  };
  Run("3");
  EXPECT_TRUE(Main().ended);
  EXPECT_EQ(Main().result, ID_CANCEL_COMMAND);
  EXPECT_EQ(Main().closeRequests, 0);
  EXPECT_TRUE(Status().empty());
  EXPECT_TRUE(processes.starts.empty());
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(Main().tickTimes.size(), 19u);
}

// Timer 0 cannot be started (the system has no timer left) at one start or
// at every start: the mode still runs to its end, with the same status lines,
// the same programs ended and started and the same timing as with its timer.
struct TimerLostCase {
  // One row per way the timer can be lost. A row is checked against a run of the same args in
  // which the timer never fails.
  const char* name;
  std::string args;
  // Counted over every StartTimer call in the run. For example, 2 fails the start that follows the
  // parse tick.
  int failingStart;  // which StartTimer call fails; 0: every one
};
void PrintTo(const TimerLostCase& c, std::ostream* os) { *os << c.name; }

// Not based on LauncherTest, because each case builds two separate worlds through RunLauncher and
// compares them.
class TimerLostTest : public ::testing::TestWithParam<TimerLostCase> {};

// The parts of a run that must match between the run with a timer and the run without one.
struct LauncherOutcome {
  Lines status;
  Lines started;
  std::vector<ProcessEntry> running;
  std::size_t boxes;
  bool ended;
  bool idled;
  std::uint64_t closedAtMs;
};

// Builds a fresh world with both programs installed and running, and with each started beeper
// ending 2500 ms after its start. It then runs the launcher and collects the outcome. A negative
// failingStart injects no fault.
LauncherOutcome RunLauncher(const std::string& args, int failingStart) {
  hosttest::DialogWorld world;
  SimFileSystem& files = world.files;
  SimClock& clock = world.clock;
  SimDesktop& desktop = world.desktop;
  SimProcesses& processes = world.processes;
  SimDialogHost& host = world.host;
  files.Put("lumwatch.exe", "MZ");
  files.Put("6150beep.exe", "MZ");
  processes.Add("lumwatch.exe");
  processes.Add("6150beep.exe");
  // Captures by reference the local world and its members, which outlive the run because
  // InitInstance returns only after the dialog has finished.
  processes.onStarted = [&](std::uint32_t pid, const std::string& name) {
    if (name == "6150beep.exe") clock.After(2500, [&processes, pid] { processes.End(pid); });
  };
  if (failingStart == 0) {
    host.Faults().FailAlways(DialogOp::START_TIMER);
  } else if (failingStart > 0) {
    host.Faults().FailCall(DialogOp::START_TIMER, failingStart);
  }
  CLauncherApp app(world.platform, processes, host, world.version);
  app.InitInstance(args);
  LauncherOutcome outcome;
  const SimDialogView& main = *host.runs.at(0);
  // A run that never writes the status line leaves no history entry, so an empty list is used
  // instead of calling at() on a missing key.
  outcome.status = main.history.count(IDC_STATUS_LINE) ? main.history.at(IDC_STATUS_LINE) : Lines{};
  for (const auto& start : processes.starts) outcome.started.push_back(start.fileName);
  outcome.running = processes.Running();
  outcome.boxes = desktop.boxes.size();
  outcome.ended = main.ended;
  outcome.idled = main.idled;
  outcome.closedAtMs = clock.Elapsed();
  // Checks that the chosen StartTimer call actually happened and failed. Without this, a row whose
  // nth call is never reached would pass without testing anything.
  if (failingStart >= 0) {
    EXPECT_GE(host.Faults().Fired(DialogOp::START_TIMER), 1);
  }
  return outcome;
}

TEST_P(TimerLostTest, ModeRunsToItsEndAsWithItsTimer) {
  const TimerLostCase& c = GetParam();
  // The baseline, with no fault, run first in its own world.
  LauncherOutcome expected = RunLauncher(c.args, -1);
  LauncherOutcome lost = RunLauncher(c.args, c.failingStart);
  EXPECT_TRUE(lost.ended);
  EXPECT_FALSE(lost.idled);
  EXPECT_EQ(lost.status, expected.status);
  EXPECT_EQ(lost.started, expected.started);
  ASSERT_EQ(lost.running.size(), expected.running.size());
  // Running processes are compared by name, in order. Their pids may differ between the two
  // worlds.
  for (std::size_t i = 0; i < lost.running.size(); ++i) {
    EXPECT_EQ(lost.running[i].exeName, expected.running[i].exeName);
  }
  EXPECT_EQ(lost.boxes, expected.boxes);
  EXPECT_EQ(lost.closedAtMs, expected.closedAtMs);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TimerLostTest,
    ::testing::Values(TimerLostCase{"Mode1AtOpening", "1", 1}, TimerLostCase{"Mode1AfterTheParse", "1", 2},
                      TimerLostCase{"Mode1InTheCountDown", "1", 10}, TimerLostCase{"Mode1Always", "1", 0},
                      TimerLostCase{"Mode2AtOpening", "2", 1}, TimerLostCase{"Mode2InTheBeeperWait", "2", 5},
                      TimerLostCase{"Mode2Always", "2", 0}, TimerLostCase{"Mode3AtOpening", "3", 1},
                      TimerLostCase{"Mode3Always", "3", 0}, TimerLostCase{"Mode4AtOpening", "4", 1},
                      TimerLostCase{"Mode4Always", "4", 0}),
    [](const ::testing::TestParamInfo<TimerLostCase>& row) { return std::string(row.param.name); });

// Tests the dialog's argument store directly, with no dialog host. Longer text is cut to its first
// 255 characters, and a later call replaces it completely.
TEST(LauncherArgsTest, KeepsAtMost255Characters) {
  SimFileSystem files;
  SimClock clock;
  SimDesktop desktop;
  SimProcesses processes(files);
  // The desktop object is passed for two of the platform's parts.
  Platform platform{files, clock, desktop, desktop};
  CLauncherDlg dialog(platform, processes);
  dialog.SetArgs(std::string(300, '7'));
  EXPECT_EQ(dialog.Args(), std::string(255, '7'));
  dialog.SetArgs("4");
  EXPECT_EQ(dialog.Args(), "4");
}

}  // namespace
}  // namespace suite
