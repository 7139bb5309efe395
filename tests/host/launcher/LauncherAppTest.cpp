// The launcher beside other sessions: its modes see only their own
// session's processes; /endsuite ends the suite in every session with no
// window; where nobody can see it, it starts nothing and shows nothing.
#include "launcher/LauncherApp.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/Audience.h"
#include "common/LauncherMode.h"
#include "common/ProcessFinder.h"
#include "launcher/LauncherRes.h"
#include "tests/host/support/DialogWorld.h"

namespace suite {
namespace {

using Names = std::vector<std::string>;

// What a run of the launcher showed and did.
struct Outcome {
  std::vector<std::string> status;
  std::vector<std::string> boxes;
  Names started;
  Names terminated;  // the names of the processes ended, in order
  std::uint64_t closedAtMs = 0;
  int exitCode = -1;
};

// One launcher run in a world of its own: the program files installed,
// ownRunning in the launcher's session (1), othersRunning in session 2 and,
// once more, in a session that cannot be read. A started beeper program
// ends by itself 1.5 s after its start; the others' never end.
Outcome RunMode(const std::string& args, const Names& ownRunning, const Names& othersRunning,
                std::vector<std::uint32_t>* otherPids = nullptr) {
  hosttest::DialogWorld world;
  world.files.Put("lumwatch.exe", "MZ");
  world.files.Put("6150beep.exe", "MZ");
  for (const std::string& name : ownRunning) world.processes.Add(name);
  for (const std::string& name : othersRunning) {
    std::uint32_t pid = world.processes.AddInSession(name, 2);
    std::uint32_t unreadable = world.processes.AddWithoutSession(name);
    if (otherPids != nullptr) otherPids->insert(otherPids->end(), {pid, unreadable});
  }
  world.processes.onStarted = [&world](std::uint32_t pid, const std::string& name) {
    if (name == "6150beep.exe") world.clock.After(1500, [&world, pid] { world.processes.End(pid); });
  };
  std::vector<ProcessEntry> before = world.processes.Running();
  CLauncherApp app(world.platform, world.processes, world.host, world.version);
  EXPECT_FALSE(app.InitInstance(args));
  Outcome outcome;
  if (!world.host.runs.empty()) {
    const SimDialogView& main = *world.host.runs.at(0);
    EXPECT_TRUE(main.ended);
    if (main.history.count(IDC_STATUS_LINE) != 0) outcome.status = main.history.at(IDC_STATUS_LINE);
  }
  outcome.boxes = world.BoxTexts();
  for (const auto& start : world.processes.starts) outcome.started.push_back(start.fileName);
  for (std::uint32_t pid : world.processes.terminated) {
    for (const ProcessEntry& entry : before) {
      if (entry.pid == pid) outcome.terminated.push_back(entry.exeName);
    }
  }
  if (otherPids != nullptr) {
    for (std::uint32_t pid : *otherPids) EXPECT_TRUE(world.processes.IsRunning(pid)) << "pid " << pid;
  }
  outcome.closedAtMs = world.clock.Elapsed();
  outcome.exitCode = app.ExitCode();
  return outcome;
}

struct SessionCase {
  const char* name;
  std::string args;
  Names ownRunning;
};
void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

class LauncherSessionTest : public ::testing::TestWithParam<SessionCase> {};

// Every search and stop of every mode: the same run, step for step, with
// and without a monitor, a beeper program and a launcher running in other
// sessions; none of those is ended or waited for.
TEST_P(LauncherSessionTest, OtherSessionsProcessesChangeNothing) {
  const SessionCase& c = GetParam();
  const Names others = {"lumwatch.exe", "6150beep.exe", "launcher.exe"};
  Outcome alone = RunMode(c.args, c.ownRunning, {});
  std::vector<std::uint32_t> otherPids;
  Outcome beside = RunMode(c.args, c.ownRunning, others, &otherPids);
  EXPECT_EQ(otherPids.size(), 6u);
  EXPECT_FALSE(alone.status.empty());
  EXPECT_EQ(beside.status, alone.status);
  EXPECT_EQ(beside.boxes, alone.boxes);
  EXPECT_EQ(beside.started, alone.started);
  EXPECT_EQ(beside.terminated, alone.terminated);
  EXPECT_EQ(beside.closedAtMs, alone.closedAtMs);
  EXPECT_EQ(beside.exitCode, LAUNCHER_EXIT_DONE);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LauncherSessionTest,
    ::testing::Values(SessionCase{"Mode1NothingOwn", "1", {}},
                      SessionCase{"Mode1OwnMonitorAndBeeper", "1", {"6150beep.exe", "lumwatch.exe"}},
                      // The beeper program's wait ends when the own one ends.
                      SessionCase{"Mode2NothingOwn", "2", {}},
                      SessionCase{"Mode2OwnMonitorRestarted", "2", {"lumwatch.exe"}},
                      SessionCase{"Mode2OwnBeeper", "2", {"6150beep.exe"}},
                      SessionCase{"Mode3Both", "3", {"lumwatch.exe", "6150beep.exe"}},
                      SessionCase{"Mode4NothingOwn", "4", {}},
                      SessionCase{"Mode4OwnBoth", "4", {"lumwatch.exe", "6150beep.exe"}}),
    [](const ::testing::TestParamInfo<SessionCase>& row) { return std::string(row.param.name); });

TEST(LauncherOtherSessionsTest, Mode4WithOnlyOtherSessionsRunningFindsNone) {
  std::vector<std::uint32_t> otherPids;
  Outcome outcome = RunMode("4", {}, {"lumwatch.exe", "6150beep.exe"}, &otherPids);
  EXPECT_EQ(outcome.status, (std::vector<std::string>{"No active instances found."}));
  EXPECT_TRUE(outcome.terminated.empty());
}

TEST(LauncherEndSuiteArgsTest, OnlyTheWholeWordAsksForTheEndOfTheSuite) {
  for (const char* text : {"/endsuite", "/ENDSUITE", "  /EndSuite\t", "/endsuite "}) {
    EXPECT_TRUE(CLauncherApp::IsEndSuite(text)) << text;
  }
  for (const char* text : {"", " ", "endsuite", "/endsuite 4", "/endsuites", "/end suite", "4 /endsuite"}) {
    EXPECT_FALSE(CLauncherApp::IsEndSuite(text)) << text;
  }
}

class LauncherEndSuiteTest : public ::testing::Test, public hosttest::DialogWorld {
 protected:
  int Run(const std::string& args) {
    CLauncherApp app(platform, processes, host, version);
    EXPECT_FALSE(app.InitInstance(args));
    return app.ExitCode();
  }
};

TEST_F(LauncherEndSuiteTest, EndsTheSuiteInEverySessionWithNoWindowAndNoBox) {
  processes.ownSession = 0;
  processes.ownPid = processes.Add("launcher.exe");
  processes.AddInSession("launcher.exe", 1);
  processes.AddInSession("lumwatch.exe", 1);
  processes.AddInSession("beamview.exe", 2);
  processes.AddWithoutSession("ryxcfg.exe");
  processes.AddInSession("RyxVa.exe", 3);
  processes.AddInSession("6150beep.exe", 1);
  std::uint32_t shell = processes.AddInSession("explorer.exe", 1);
  EXPECT_EQ(Run("/endsuite"), LAUNCHER_EXIT_DONE);
  EXPECT_TRUE(host.runs.empty());
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_TRUE(processes.starts.empty());
  ASSERT_EQ(processes.Running().size(), 2u);  // itself and the shell
  EXPECT_TRUE(processes.IsRunning(processes.ownPid));
  EXPECT_TRUE(processes.IsRunning(shell));
  EXPECT_LE(clock.Elapsed(), END_SUITE_POLL_MS);
}

TEST_F(LauncherEndSuiteTest, NothingRunningEndsWithSuccessAtOnce) {
  EXPECT_EQ(Run("/endsuite"), LAUNCHER_EXIT_DONE);
  EXPECT_TRUE(host.runs.empty());
  EXPECT_EQ(clock.Elapsed(), 0u);
}

TEST_F(LauncherEndSuiteTest, AProgramThatRunsOnFailsTheRunAtTheBound) {
  std::uint32_t monitor = processes.AddInSession("lumwatch.exe", 2);
  processes.unendable.insert(monitor);
  EXPECT_EQ(Run("/endsuite"), LAUNCHER_EXIT_NOT_ALL_ENDED);
  EXPECT_TRUE(host.runs.empty());
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_GE(clock.Elapsed(), END_SUITE_BOUND_MS);
  EXPECT_LT(clock.Elapsed(), END_SUITE_BOUND_MS + END_SUITE_POLL_MS);
}

TEST_F(LauncherEndSuiteTest, AProcessListThatCannotBeReadFailsTheRun) {
  processes.failSnapshots = 1000000;
  EXPECT_EQ(Run("/endsuite"), LAUNCHER_EXIT_NOT_ALL_ENDED);
  EXPECT_TRUE(desktop.boxes.empty());
}

// The end of the suite needs nobody to see it: the package's removal runs
// it as the system account.
TEST_F(LauncherEndSuiteTest, RunsWhereNobodyCanSee) {
  desktop.windowStationVisible = false;
  processes.AddInSession("lumwatch.exe", 1);
  EXPECT_EQ(Run("/endsuite"), LAUNCHER_EXIT_DONE);
  EXPECT_EQ(processes.CountRunning("lumwatch.exe"), 0);
}

// Where nobody can see the launcher. Each row: how the system shows that,
// and the argument text.
struct UnseenCase {
  const char* name;
  bool stationVisible;
  std::uint32_t session;
  std::uint32_t major;
  std::string args;
  int exitCode;
  bool endsOwn;  // the own session's beeper program and monitor are ended
};
void PrintTo(const UnseenCase& c, std::ostream* os) { *os << c.name; }

class LauncherUnseenTest : public ::testing::TestWithParam<UnseenCase>, public hosttest::DialogWorld {};

TEST_P(LauncherUnseenTest, StartsNothingAndShowsNothing) {
  const UnseenCase& c = GetParam();
  files.Put("lumwatch.exe", "MZ");
  files.Put("6150beep.exe", "MZ");
  desktop.windowStationVisible = c.stationVisible;
  processes.ownSession = c.session;
  version.major = c.major;
  version.minor = 0;
  std::uint32_t beeper = processes.Add("6150beep.exe");
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  std::uint32_t othersMonitor = processes.AddInSession("lumwatch.exe", c.session + 1);
  CLauncherApp app(platform, processes, host, version);
  EXPECT_FALSE(app.InitInstance(c.args));
  EXPECT_EQ(app.ExitCode(), c.exitCode);
  EXPECT_TRUE(host.runs.empty()) << "a window was opened";
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_TRUE(processes.starts.empty());
  EXPECT_EQ(processes.IsRunning(beeper), !c.endsOwn);
  EXPECT_EQ(processes.IsRunning(monitor), !c.endsOwn);
  EXPECT_TRUE(processes.IsRunning(othersMonitor));
}

INSTANTIATE_TEST_SUITE_P(
    Places, LauncherUnseenTest,
    ::testing::Values(UnseenCase{"Mode1ServiceStation", false, 0, 5, "1", EXIT_NOBODY_TO_SEE, false},
                      UnseenCase{"Mode1ServicesSession", true, 0, 6, "1", EXIT_NOBODY_TO_SEE, false},
                      UnseenCase{"Mode2ServicesSession", true, 0, 10, "2", EXIT_NOBODY_TO_SEE, false},
                      UnseenCase{"Mode3ServiceStation", false, 3, 6, "3", EXIT_NOBODY_TO_SEE, false},
                      // The help is a window for a person too.
                      UnseenCase{"NoDigitServiceStation", false, 0, 5, "", EXIT_NOBODY_TO_SEE, false},
                      UnseenCase{"TwoDigitsServicesSession", true, 0, 6, "14", EXIT_NOBODY_TO_SEE, false},
                      // A lone 4 stops its own session's programs, as the window would.
                      UnseenCase{"Mode4ServiceStation", false, 0, 5, "4", LAUNCHER_EXIT_DONE, true},
                      UnseenCase{"Mode4ServicesSession", true, 0, 6, "4", LAUNCHER_EXIT_DONE, true}),
    [](const ::testing::TestParamInfo<UnseenCase>& row) { return std::string(row.param.name); });

TEST(LauncherUnseenRunTest, Mode4ThatCannotEndTheMonitorSaysSoInItsExitCode) {
  hosttest::DialogWorld world;
  world.desktop.windowStationVisible = false;
  std::uint32_t monitor = world.processes.Add("lumwatch.exe");
  world.processes.unendable.insert(monitor);
  CLauncherApp app(world.platform, world.processes, world.host, world.version);
  app.InitInstance("4");
  EXPECT_EQ(app.ExitCode(), LAUNCHER_EXIT_NOT_ALL_ENDED);
  EXPECT_TRUE(world.desktop.boxes.empty());

  hosttest::DialogWorld unlisted;
  unlisted.desktop.windowStationVisible = false;
  unlisted.processes.failSnapshots = 1;
  CLauncherApp again(unlisted.platform, unlisted.processes, unlisted.host, unlisted.version);
  again.InitInstance("4");
  EXPECT_EQ(again.ExitCode(), LAUNCHER_EXIT_NOT_ALL_ENDED);
  EXPECT_TRUE(unlisted.desktop.boxes.empty());
}

// Session 0 of Windows XP is the console's: a person sees it there.
TEST(LauncherUnseenRunTest, ConsoleSessionZeroOfXpRunsTheMode) {
  hosttest::DialogWorld world;
  world.files.Put("lumwatch.exe", "MZ");
  world.processes.ownSession = 0;
  world.version.major = 5;
  CLauncherApp app(world.platform, world.processes, world.host, world.version);
  app.InitInstance("1");
  EXPECT_EQ(app.ExitCode(), LAUNCHER_EXIT_DONE);
  ASSERT_EQ(world.host.runs.size(), 1u);
  EXPECT_EQ(world.processes.CountRunning("lumwatch.exe"), 1);
}

}  // namespace
}  // namespace suite
