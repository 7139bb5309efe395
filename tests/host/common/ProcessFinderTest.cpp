// Finding, ending and starting processes through the sim processes port.
#include "common/ProcessFinder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "tests/common/UserTexts.h"

namespace suite {
namespace {

class ProcessFinderTest : public ::testing::Test {
 protected:
  SimFileSystem files;
  SimProcesses processes{files};
  SimDesktop desktop;
  CProcessFinder finder{processes, desktop};
};

struct FindCase {
  const char* name;
  std::vector<std::string> running;  // the process list, in walk order
  std::string exeName;
  int instance;
  int foundIndex;  // index into running of the process found; -1: not found
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindProcessTest : public ProcessFinderTest, public ::testing::WithParamInterface<FindCase> {};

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

TEST_F(ProcessFinderTest, KillThatCannotEndTheProcessSaysSoWithoutABox) {
  std::uint32_t monitor = processes.Add("lumwatch.exe");
  processes.Faults().FailCall(ProcessOp::TERMINATE);
  EXPECT_FALSE(finder.KillProcess(monitor));
  EXPECT_TRUE(processes.IsRunning(monitor));
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_TRUE(finder.KillProcess(monitor));
  EXPECT_FALSE(processes.IsRunning(monitor));
}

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

}  // namespace
}  // namespace suite
