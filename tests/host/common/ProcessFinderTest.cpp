// Finding, ending and starting processes through the sim processes port.
#include "common/ProcessFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "tests/common/UserTexts.h"

namespace suite {
namespace {

// Shared setup: processes is built on files, so a program can only be started once its file is put
// there, and finder shows its messages on desktop.
class ProcessFinderTest : public ::testing::Test {
 protected:
  SimFileSystem files;
  // Members are constructed in declaration order, so files exists before processes uses it, and
  // processes and desktop exist before finder.
  SimProcesses processes{files};
  SimDesktop desktop;
  CProcessFinder finder{processes, desktop};
};

struct FindCase {
  const char* name;
  std::vector<std::string> running;  // the process list, in walk order
  std::string exeName;
  // Which match counts: 0 is the first match in walk order, 1 the second; a negative value never
  // matches.
  int instance;
  int foundIndex;  // index into running of the process found; -1: not found
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindProcessTest : public ProcessFinderTest, public ::testing::WithParamInterface<FindCase> {};

// pids keeps the id of each listed process in list order so foundIndex can be checked; every case
// expects no message box and exactly one snapshot per FindProcess.
TEST_P(FindProcessTest, FindsTheInstanceOfTheWholeNameIgnoringCase) {
  const FindCase& c = GetParam();
  std::vector<std::uint32_t> pids;
  for (const std::string& name : c.running) pids.push_back(processes.Add(name));
  CProcessFinder instanceFinder{processes, desktop, c.instance};
  std::uint32_t pid = 0;
  bool found = instanceFinder.FindProcess(c.exeName, pid);
  EXPECT_EQ(found, c.foundIndex >= 0);
  if (c.foundIndex >= 0) {
    EXPECT_EQ(pid, pids[c.foundIndex]);
  }
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(processes.snapshotsTaken, 1);
}

// The name must equal the whole process name apart from ASCII letter case: no extension, a longer
// name, a path or bytes above ASCII differing only in case give no match; with instance 1,
// "RYXCFG.EXE" at index 2 is the second match after "ryxcfg.exe" at index 0.
INSTANTIATE_TEST_SUITE_P(
    Names, FindProcessTest,
    ::testing::Values(
        FindCase{"NothingRunning", {}, "lumwatch.exe", 0, -1},
        FindCase{"OnlyOther", {"explorer.exe", "services.exe"}, "lumwatch.exe", 0, -1},
        FindCase{"FirstOfTwoInWalkOrder", {"explorer.exe", "lumwatch.exe", "lumwatch.exe"}, "lumwatch.exe", 0, 1},
        FindCase{"CapitalsFindLowerCase", {"lumwatch.exe"}, "LUMWATCH.EXE", 0, 0},
        FindCase{"LowerCaseFindsMixedCase", {"RyxSetup.exe"}, "ryxsetup.exe", 0, 0},
        FindCase{"NoExtensionFindsNothing", {"lumwatch.exe"}, "lumwatch", 0, -1},
        FindCase{"LongerNameFindsNothing", {"lumwatch.exe.old", "xlumwatch.exe"}, "lumwatch.exe", 0, -1},
        FindCase{"PathIsNotStripped", {"lumwatch.exe"}, "C:\\suite\\lumwatch.exe", 0, -1},
        FindCase{"OnlyAsciiLettersFold",
                 {"\xC4"
                  "beep.exe"},
                 "\xE4"
                 "beep.exe",
                 0,
                 -1},
        // The configurator's single-instance test counts itself.
        FindCase{"SecondInstanceOfOne", {"ryxcfg.exe"}, "ryxcfg.exe", 1, -1},
        FindCase{"SecondInstanceOfTwo", {"ryxcfg.exe", "explorer.exe", "RYXCFG.EXE"}, "ryxcfg.exe", 1, 2},
        FindCase{"ThirdInstanceOfTwo", {"ryxcfg.exe", "ryxcfg.exe"}, "ryxcfg.exe", 2, -1},
        FindCase{"NegativeInstanceNeverMatches", {"ryxcfg.exe"}, "ryxcfg.exe", -1, -1}),
    [](const ::testing::TestParamInfo<FindCase>& row) { return std::string(row.param.name); });

// failSnapshots = 1 fails only the next snapshot: that call shows one OK box with no owner and
// returns false, and the following call finds the process.
TEST_F(ProcessFinderTest, UnreadableProcessListIsShownAndReadsAsNotFound) {
  processes.Add("lumwatch.exe");
  processes.failSnapshots = 1;
  std::uint32_t pid = 0;
  EXPECT_FALSE(finder.FindProcess("lumwatch.exe", pid));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Error opening process enumeration...");
  EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
  EXPECT_FALSE(desktop.boxes[0].caption.has_value());  // the system's default caption
  EXPECT_EQ(desktop.boxes[0].style, mb::OK);
  // The next walk works again.
  EXPECT_TRUE(finder.FindProcess("lumwatch.exe", pid));
}

// SearchProcess reports the failed snapshot as LIST_UNREADABLE, which FindProcess would fold into
// false, and shows a box only for that result.
TEST_F(ProcessFinderTest, SearchTellsAnUnreadableListFromANameThatDoesNotRun) {
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  std::uint32_t pid = 0;
  EXPECT_EQ(finder.SearchProcess("lumwatch.exe", pid), CProcessFinder::Search::FOUND);
  EXPECT_EQ(pid, monitor);
  EXPECT_EQ(finder.SearchProcess("6150beep.exe", pid), CProcessFinder::Search::NOT_FOUND);
  EXPECT_TRUE(desktop.boxes.empty());
  processes.failSnapshots = 1;
  EXPECT_EQ(finder.SearchProcess("lumwatch.exe", pid), CProcessFinder::Search::LIST_UNREADABLE);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Error opening process enumeration...");
}

// A second KillProcess on the ended pid still returns true; terminated records both attempts, and
// the unrelated process is never touched.
TEST_F(ProcessFinderTest, KillEndsTheProcessAndCountsOneThatIsGoneAsEnded) {
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  std::uint32_t other = processes.Add("explorer.exe");
  EXPECT_TRUE(finder.KillProcess(monitor));
  EXPECT_FALSE(processes.IsRunning(monitor));
  EXPECT_TRUE(processes.IsRunning(other));
  EXPECT_TRUE(finder.KillProcess(monitor));  // already ended
  EXPECT_EQ(processes.terminated, (std::vector<std::uint32_t>{monitor, monitor}));
  EXPECT_TRUE(processes.IsRunning(other));
  EXPECT_TRUE(desktop.boxes.empty());
}

// The failed terminate returns false without a box and leaves the process running; the second
// attempt succeeds, so FailCall fails only the next terminate.
TEST_F(ProcessFinderTest, KillThatCannotEndTheProcessSaysSoWithoutABox) {
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  processes.Faults().FailCall(ProcessOp::TERMINATE);
  EXPECT_FALSE(finder.KillProcess(monitor));
  EXPECT_TRUE(processes.IsRunning(monitor));
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_TRUE(finder.KillProcess(monitor));
  EXPECT_FALSE(processes.IsRunning(monitor));
}

// Each FindProcess returns the first remaining match, so killing it lets the loop end every
// instance; three of the four names match regardless of case; passes < 10 stops a finder that
// never reports not-found from looping forever.
TEST_F(ProcessFinderTest, FindAndKillUntilNotFoundEndsEveryInstanceOnePerPass) {
  for (const char* name : {"lumwatch.exe", "explorer.exe", "LUMWATCH.EXE", "lumwatch.exe"}) processes.Add(name);
  int passes = 0;
  std::uint32_t pid = 0;
  while (finder.FindProcess("lumwatch.exe", pid) && passes < 10) {
    finder.KillProcess(pid);
    ++passes;
  }
  EXPECT_EQ(passes, 3);
  ASSERT_EQ(processes.Running().size(), 1u);
  EXPECT_EQ(processes.Running()[0].exeName, "explorer.exe");
}

// The failed start is recorded too, hence two starts; a command line is passed with an empty file
// name, and success adds no box, so the count stays 1.
TEST_F(ProcessFinderTest, LaunchProcessStartsACommandLineOrSaysItCannot) {
  EXPECT_FALSE(finder.LaunchProcess("launcher.exe 4"));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, texts::LAUNCH_ERROR);
  EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
  EXPECT_FALSE(desktop.boxes[0].caption.has_value());
  EXPECT_EQ(desktop.boxes[0].style, mb::OK);

  files.Put("launcher.exe", "MZ");
  EXPECT_TRUE(finder.LaunchProcess("launcher.exe 4"));
  EXPECT_EQ(desktop.boxes.size(), 1u);
  ASSERT_EQ(processes.starts.size(), 2u);
  EXPECT_EQ(processes.starts[1].commandLine, "launcher.exe 4");
  EXPECT_EQ(processes.starts[1].fileName, "");
  EXPECT_EQ(processes.CountRunning("launcher.exe"), 1);
}

// The failed start returns false without a box and is recorded with created false; a success
// passes only the file name with an empty command line, and the started pid is the one FindProcess
// then finds.
TEST_F(ProcessFinderTest, StartProgramStartsTheFileWithoutArgumentsAndNeverShowsABox) {
  EXPECT_FALSE(finder.StartProgram("lumwatch.exe"));
  files.Put("lumwatch.exe", "MZ");
  EXPECT_TRUE(finder.StartProgram("lumwatch.exe"));
  EXPECT_TRUE(desktop.boxes.empty());
  ASSERT_EQ(processes.starts.size(), 2u);
  EXPECT_FALSE(processes.starts[0].created);
  EXPECT_TRUE(processes.starts[1].created);
  EXPECT_EQ(processes.starts[1].fileName, "lumwatch.exe");
  EXPECT_EQ(processes.starts[1].commandLine, "");
  std::uint32_t pid = 0;
  ASSERT_TRUE(finder.FindProcess("lumwatch.exe", pid));
  EXPECT_EQ(pid, processes.starts[1].pid);
}

// A process of the list with its session; UNREADABLE: one whose session
// the system would not tell.
constexpr int UNREADABLE = -1;
// The session the finder itself runs in, set as ownSession before the processes are added.
constexpr std::uint32_t OWN = 1;
struct Listed {
  std::string name;
  int session;
};
// Returns the pids in list order so a case can name the expected process by its index; UNREADABLE
// entries are added without a session.
std::vector<std::uint32_t> AddAll(SimProcesses& processes, const std::vector<Listed>& list) {
  std::vector<std::uint32_t> pids;
  for (const Listed& p : list) {
    pids.push_back(p.session == UNREADABLE
                       ? processes.AddWithoutSession(p.name)
                       : processes.AddInSession(p.name, static_cast<std::uint32_t>(p.session)));
  }
  return pids;
}

struct SessionCase {
  const char* name;
  std::vector<Listed> running;  // in walk order; the finder runs in session OWN
  int instance;
  int foundIndex;  // index into running of the process found; -1: not found
};
void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

class OwnSessionTest : public ProcessFinderTest, public ::testing::WithParamInterface<SessionCase> {};

// Only processes in the finder's own session count, so a copy in another session, in session 0 or
// with an unreadable session is neither found nor counted as an instance.
TEST_P(OwnSessionTest, FindsOnlyProcessesOfItsOwnSession) {
  const SessionCase& c = GetParam();
  processes.ownSession = OWN;
  std::vector<std::uint32_t> pids = AddAll(processes, c.running);
  CProcessFinder instanceFinder{processes, desktop, c.instance};
  std::uint32_t pid = 0;
  CProcessFinder::Search found = instanceFinder.SearchProcess("lumwatch.exe", pid);
  EXPECT_EQ(found, c.foundIndex >= 0 ? CProcessFinder::Search::FOUND : CProcessFinder::Search::NOT_FOUND);
  if (c.foundIndex >= 0) {
    EXPECT_EQ(pid, pids[c.foundIndex]);
  }
  EXPECT_TRUE(desktop.boxes.empty());
}

// With instance 1, the second own-session copy is needed: copies in session 3 or with an
// unreadable session are skipped, so only "LUMWATCH.EXE" at index 2, in session 1, is found.
INSTANTIATE_TEST_SUITE_P(
    Sessions, OwnSessionTest,
    ::testing::Values(
        SessionCase{"OnlyAnotherSessions", {{"lumwatch.exe", 2}}, 0, -1},
        SessionCase{"OnlyTheServicesSession", {{"lumwatch.exe", 0}}, 0, -1},
        SessionCase{"UnreadableSessionIsAnothers", {{"lumwatch.exe", UNREADABLE}}, 0, -1},
        SessionCase{
            "OwnAfterOthers", {{"lumwatch.exe", 2}, {"lumwatch.exe", UNREADABLE}, {"lumwatch.exe", 1}}, 0, 2},
        // The configurator's single-instance test: another session's copy
        // is no second one here.
        SessionCase{"SecondInstanceSkipsOtherSessions",
                    {{"lumwatch.exe", 1}, {"lumwatch.exe", 3}, {"lumwatch.exe", UNREADABLE}},
                    1,
                    -1},
        SessionCase{
            "SecondInstanceInOwnSession", {{"lumwatch.exe", 1}, {"lumwatch.exe", 3}, {"LUMWATCH.EXE", 1}}, 1, 2}),
    [](const ::testing::TestParamInfo<SessionCase>& row) { return std::string(row.param.name); });

// Failing to read its own session makes the whole search fail; each of the two calls shows its own
// box, hence two.
TEST_F(ProcessFinderTest, AnOwnSessionThatCannotBeReadIsAListThatCannotBeRead) {
  processes.Add("lumwatch.exe");
  processes.ownSessionFails = true;
  std::uint32_t pid = 0;
  EXPECT_EQ(finder.SearchProcess("lumwatch.exe", pid), CProcessFinder::Search::LIST_UNREADABLE);
  EXPECT_FALSE(finder.FindProcess("lumwatch.exe", pid));
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, "Error opening process enumeration...");
}

// Sessions are ignored: the first match in walk order is pids[1], whose session is unknown; once
// it ends, pids[2] is found with session 2; explorer.exe never matches.
TEST_F(ProcessFinderTest, SearchInEverySessionGivesThePidAndTheSessionOfTheFirst) {
  std::vector<std::uint32_t> pids = AddAll(
      processes, {{"explorer.exe", 1}, {"lumwatch.exe", UNREADABLE}, {"LUMWATCH.EXE", 2}, {"lumwatch.exe", 1}});
  ProcessEntry found;
  ASSERT_EQ(finder.SearchEverySession("lumwatch.exe", found), CProcessFinder::Search::FOUND);
  EXPECT_EQ(found.pid, pids[1]);
  EXPECT_FALSE(found.sessionKnown);

  processes.End(pids[1]);
  ASSERT_EQ(finder.SearchEverySession("lumwatch.exe", found), CProcessFinder::Search::FOUND);
  EXPECT_EQ(found.pid, pids[2]);
  EXPECT_TRUE(found.sessionKnown);
  EXPECT_EQ(found.sessionId, 2u);

  EXPECT_EQ(finder.SearchEverySession("beamview.exe", found), CProcessFinder::Search::NOT_FOUND);
  processes.failSnapshots = 1;
  EXPECT_EQ(finder.SearchEverySession("lumwatch.exe", found), CProcessFinder::Search::LIST_UNREADABLE);
  // The caller reports it: an unattended report shows no box.
  EXPECT_TRUE(desktop.boxes.empty());
}

// EndSuite waits on this simulated clock between passes, so elapsed time can be checked exactly.
class EndSuiteTest : public ProcessFinderTest {
 protected:
  SimClock clock;
};

// Expected order: the two launchers (indices 6 and 8), then ryxcfg and RyxVa (4 and 5), beamview
// and both lumwatch copies (2, 0 and 7), and 6150beep (3) last; explorer, RyxSetup and the stop's
// own launcher remain, so 8 are ended.
TEST_F(EndSuiteTest, EndsEveryProgramOfTheSuiteInEverySessionLaunchersFirst) {
  // The stop runs as a launcher itself, in session 0.
  processes.ownSession = 0;
  std::vector<std::uint32_t> pids = AddAll(processes, {{"lumwatch.exe", 1},
                                                       {"explorer.exe", 1},
                                                       {"beamview.exe", 2},
                                                       {"6150beep.exe", 1},
                                                       {"ryxcfg.exe", UNREADABLE},
                                                       {"RyxVa.exe", 3},
                                                       {"LAUNCHER.EXE", 2},
                                                       {"lumwatch.exe", 2},
                                                       {"launcher.exe", 1},
                                                       {"launcher.exe", 0},
                                                       {"RyxSetup.exe", 1}});
  // The stop's own pid, a launcher in session 0, is skipped; otherwise it would end itself.
  processes.ownPid = pids[9];
  SuiteStop stop = finder.EndSuite(clock);
  EXPECT_TRUE(stop.AllGone());
  EXPECT_TRUE(stop.listed);
  EXPECT_TRUE(stop.left.empty());
  EXPECT_EQ(stop.ended, 8);
  // Launchers first, then the programs that start them, the monitors and
  // the beeper program last; in the order of the list within each.
  EXPECT_EQ(processes.terminated,
            (std::vector<std::uint32_t>{pids[6], pids[8], pids[4], pids[5], pids[2], pids[0], pids[7], pids[3]}));
  std::vector<std::string> left;
  for (const ProcessEntry& entry : processes.Running()) left.push_back(entry.exeName);
  EXPECT_EQ(left, (std::vector<std::string>{"explorer.exe", "launcher.exe", "RyxSetup.exe"}));
  EXPECT_TRUE(desktop.boxes.empty());
  // One pass ended them all; the second look found nothing.
  EXPECT_EQ(processes.snapshotsTaken, 2);
  // One pass ended everything and one wait of END_SUITE_POLL_MS preceded the second snapshot,
  // which found nothing.
  EXPECT_EQ(clock.Elapsed(), END_SUITE_POLL_MS);
}

// The first snapshot finds nothing of the suite, so the stop returns without waiting or ending
// anything.
TEST_F(EndSuiteTest, NothingRunningIsDoneAtOnce) {
  processes.Add("explorer.exe");
  SuiteStop stop = finder.EndSuite(clock);
  EXPECT_TRUE(stop.AllGone());
  EXPECT_EQ(stop.ended, 0);
  EXPECT_TRUE(processes.terminated.empty());
  EXPECT_EQ(clock.Elapsed(), 0u);
}

// The unendable monitor is retried on every pass until the elapsed time reaches
// END_SUITE_BOUND_MS, and the stop quits before one more poll interval passes; it is reported in
// left, while the launcher, whose session is unreadable, is ended.
TEST_F(EndSuiteTest, AProcessThatCannotBeEndedIsLeftAtTheBoundAndNamed) {
  std::uint32_t monitor = processes.AddInSession("lumwatch.exe", 2);
  std::uint32_t launcher = processes.AddWithoutSession("launcher.exe");
  processes.unendable.insert(monitor);
  SuiteStop stop = finder.EndSuite(clock);
  EXPECT_FALSE(stop.AllGone());
  EXPECT_TRUE(stop.listed);
  EXPECT_EQ(stop.ended, 1);
  ASSERT_EQ(stop.left.size(), 1u);
  EXPECT_EQ(stop.left[0].pid, monitor);
  EXPECT_FALSE(processes.IsRunning(launcher));
  // It was tried on every pass until the bound, and not a pass longer.
  EXPECT_GE(clock.Elapsed(), END_SUITE_BOUND_MS);
  EXPECT_LT(clock.Elapsed(), END_SUITE_BOUND_MS + END_SUITE_POLL_MS);
  EXPECT_GT(std::count(processes.terminated.begin(), processes.terminated.end(), monitor), 50);
  EXPECT_TRUE(desktop.boxes.empty());
}

// The bound from its other side: a process that goes just before it is
// waited for.
TEST_F(EndSuiteTest, AProcessThatGoesJustBeforeTheBoundIsWaitedFor) {
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  processes.unendable.insert(monitor);
  // The process ends by itself one poll before the bound, so the stop returns at exactly that
  // time, counting no process as ended by it.
  clock.After(END_SUITE_BOUND_MS - END_SUITE_POLL_MS, [&] { processes.End(monitor); });
  SuiteStop stop = finder.EndSuite(clock);
  EXPECT_TRUE(stop.AllGone());
  EXPECT_EQ(stop.ended, 0);  // it ended by itself
  EXPECT_EQ(clock.Elapsed(), END_SUITE_BOUND_MS - END_SUITE_POLL_MS);
}

TEST_F(EndSuiteTest, AMonitorStartedByADyingLauncherIsEndedOnTheNextPass) {
  files.Put("lumwatch.exe", "MZ");
  std::uint32_t launcher = processes.Add("launcher.exe");
  // The launcher starts a monitor as it is being ended.
  bool started = false;
  // The first terminate of the launcher fails, so a second pass is needed; before it, the callback
  // at 1 ms starts a monitor once, and that pass ends both, giving ended 2.
  processes.Faults().FailCall(ProcessOp::TERMINATE);  // the first end takes a second try
  clock.After(1, [&] {
    if (!started) started = processes.StartByFileName("lumwatch.exe").Ok();
  });
  SuiteStop stop = finder.EndSuite(clock);
  EXPECT_TRUE(started);
  EXPECT_TRUE(stop.AllGone());
  EXPECT_FALSE(processes.IsRunning(launcher));
  EXPECT_EQ(processes.CountRunning("lumwatch.exe"), 0);
  EXPECT_EQ(stop.ended, 2);
}

TEST_F(EndSuiteTest, AProcessListThatCannotBeReadIsNoProofThatNothingRuns) {
  processes.Add("lumwatch.exe");
  // Every snapshot fails: the stop never saw a list, cannot report all gone, and stops at the
  // bound without a box.
  processes.failSnapshots = 1000000;
  SuiteStop stop = finder.EndSuite(clock);
  EXPECT_FALSE(stop.listed);
  EXPECT_FALSE(stop.AllGone());
  EXPECT_GE(clock.Elapsed(), END_SUITE_BOUND_MS);
  EXPECT_LT(clock.Elapsed(), END_SUITE_BOUND_MS + END_SUITE_POLL_MS);
  EXPECT_TRUE(desktop.boxes.empty());

  // A list that fails once, then reads: the stop goes on and ends it.
  processes.failSnapshots = 1;
  stop = finder.EndSuite(clock);
  EXPECT_TRUE(stop.AllGone());
  EXPECT_EQ(processes.CountRunning("lumwatch.exe"), 0);
}

}  // namespace
}  // namespace suite
