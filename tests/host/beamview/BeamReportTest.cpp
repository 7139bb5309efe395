// The beam report's text and the code the report run ends with.
#include "beamview/BeamReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "controller/ControllerInfo.h"

namespace suite {
namespace {

// Maps each character of a pattern to one beam flag, '#' to 1 and anything else to 0, so "..#"
// gives {0, 0, 1}; the vector's size becomes the beam count handed to AddPoll.
std::vector<std::int32_t> Flags(const std::string& pattern) {
  std::vector<std::int32_t> flags;
  for (char c : pattern) flags.push_back(c == '#' ? 1 : 0);
  return flags;
}

// A pattern of count beams with the given ones blocked.
std::string Pattern(int count, std::initializer_list<int> blocked) {
  // Every beam starts clear; each blocked index must be below count, since operator[] does no
  // bounds check. Pattern(5, {1, 3}) gives ".#.#.".
  std::string pattern(static_cast<std::size_t>(count), '.');
  for (int beam : blocked) pattern[static_cast<std::size_t>(beam)] = '#';
  return pattern;
}

// The report's lines. Every line must end in CR LF: a bare LF or CR fails.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Walks from one CR LF to the next; an empty text gives no lines, and a text ending in CR LF
  // leaves start equal to its size, so no trailing empty line is added.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    // Text with no CR LF after it is reported as a failure and dropped, so a last line without CR
    // LF fails the test.
    if (end == std::string::npos) {
      ADD_FAILURE() << "text after the last CR LF: " << text.substr(start);
      break;
    }
    const std::string line = text.substr(start, end - start);
    // A CR or LF still inside the line is a bare break; the line is kept anyway so the other
    // checks still run.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone line break in: " << line;
    lines.push_back(line);
    // Skips both characters of the CR LF.
    start = end + 2;
  }
  return lines;
}

// Keeps lines in report order, so comparing the result with a one-element vector checks that the
// line appears exactly once. A line shorter than start never compares equal.
std::vector<std::string> LinesStarting(const std::vector<std::string>& lines, const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.compare(0, start.size(), start) == 0) found.push_back(line);
  }
  return found;
}

// Matches a whole line exactly, not a prefix.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Prefixes of the lines that describe a found controller; tests that expect no controller data
// check that none of them appears.
const char* const STABLE_STARTS[] = {"connection:", "type:", "beams:", "blocked X:", "blocked Y:"};

// A till with the monitor running, two touch screens, and a controller on
// COM1 whose polls the test adds.
class BeamReportTest : public testing::Test {
 protected:
  // Screen 0 reads as "monitor 2" and screen 1's 0 as "monitor N/A" in ExpectTheTillAndTheMonitor.
  BeamReportTest() {
    facts.dateTime = "2026-12-17 14:03:22";
    facts.suiteVersion = "2.0.0";
    facts.windowsVersion = "5.1.2600 Service Pack 3";
    facts.computerName = "TILL-014";
    facts.monitorRunning = true;
    facts.monitorSettingsRead = true;
    facts.pollingInterval = 2;
    facts.contiguousBeams = 4;
    facts.liveUpdate = false;
    facts.automaticReset = true;
    facts.screens = {{"SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL\\1&2a", 2},
                     {"SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a42\\5&3b", 0}};
    // The grid's connection "COM1" and type 11 become "connection: COM1" and "type: 0x0b" once
    // Found copies them.
    grid.SetController("COM1", 11);
  }

  // Copies the grid's connection and type into the facts; tests that skip it leave controllerFound
  // false.
  void Found() {
    facts.controllerFound = true;
    facts.connection = ConnectionText(TRANSPORT_SERIAL, grid.GetConnection());
    facts.type = grid.GetType();
  }
  // Records the grid's blocked ranges right after AddPoll, so each per-poll line shows that poll
  // alone, e.g. "X 5-7,12".
  void Poll(const std::string& x, const std::string& y) {
    const std::vector<std::int32_t> fx = Flags(x);
    const std::vector<std::int32_t> fy = Flags(y);
    ASSERT_TRUE(grid.AddPoll(static_cast<int>(fx.size()), fx.data(), static_cast<int>(fy.size()), fy.data()));
    facts.polls.push_back({true, grid.GetBlockedRanges(BeamAxis::X), grid.GetBlockedRanges(BeamAxis::Y)});
  }
  // Counts as asked but not answered, with empty ranges.
  void NoAnswer() { facts.polls.push_back({false, "", ""}); }
  // AddGridFacts must run before BuildBeamReport, so the grid's beam counts and per-beam counts
  // reach the facts; Lines then enforces CR LF endings.
  std::vector<std::string> Report() {
    AddGridFacts(grid, facts);
    return Lines(BuildBeamReport(facts));
  }
  // The lines every report holds, whatever the controller did.
  void ExpectTheTillAndTheMonitor(const std::vector<std::string>& lines) {
    // Only the title is pinned to a position; the other lines may appear anywhere.
    EXPECT_EQ(lines.front(), "Touch screen beam report");
    for (const char* line :
         {"date: 2026-12-17 14:03:22", "suite version: 2.0.0", "windows: 5.1.2600 Service Pack 3",
          "computer: TILL-014", "monitor running: yes", "monitor settings: read", "monitor polling interval: 2 s",
          "monitor contiguous beams: 4", "monitor live update: off", "monitor automatic reset: on",
          "touch screens: 2",
          "touch screen 0: monitor 2, key SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL\\1&2a",
          "touch screen 1: monitor N/A, key "
          "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a42\\5&3b"}) {
      EXPECT_TRUE(Has(lines, line)) << line;
    }
  }

  CBeamGrid grid;
  BeamReportFacts facts;
};

TEST_F(BeamReportTest, CleanScreen) {
  Found();
  const std::string x(32, '.');
  const std::string y(24, '.');
  // Ten all-clear polls of 32 X and 24 Y beams, so asked, answered and counted are all 10, and
  // "beams: 32 x 24" follows from the flag counts.
  for (int i = 0; i < 10; ++i) Poll(x, y);
  const std::vector<std::string> lines = Report();

  EXPECT_EQ(LinesStarting(lines, "connection:"), std::vector<std::string>{"connection: COM1"});
  EXPECT_EQ(LinesStarting(lines, "type:"), std::vector<std::string>{"type: 0x0b"});
  EXPECT_EQ(LinesStarting(lines, "beams:"), std::vector<std::string>{"beams: 32 x 24"});
  EXPECT_EQ(LinesStarting(lines, "blocked X:"), std::vector<std::string>{"blocked X: none"});
  EXPECT_EQ(LinesStarting(lines, "blocked Y:"), std::vector<std::string>{"blocked Y: none"});
  EXPECT_TRUE(Has(lines, "controller: found"));
  EXPECT_TRUE(Has(lines, "polls asked: 10"));
  EXPECT_TRUE(Has(lines, "polls answered: 10"));
  EXPECT_TRUE(Has(lines, "polls counted: 10"));
  EXPECT_EQ(LinesStarting(lines, "poll ").size(), 10u);
  EXPECT_TRUE(Has(lines, "poll 1: X none; Y none"));
  EXPECT_TRUE(Has(lines, "poll 10: X none; Y none"));
  EXPECT_TRUE(Has(lines, "blocked polls X: none"));
  EXPECT_TRUE(Has(lines, "blocked polls Y: none"));
  ExpectTheTillAndTheMonitor(lines);
  // The true argument says the report was written.
  EXPECT_EQ(DecideReportExit(facts, true), ReportExit::CLEAN);
}

TEST_F(BeamReportTest, BlockedBeams) {
  Found();
  // X 5-7 and 12 blocked in every answered poll; X 20 in one, Y 0 in two.
  Poll(Pattern(32, {5, 6, 7, 12}), Pattern(24, {0}));
  // Beam X 20 is blocked only here, and Y 0 in polls 1 and 2.
  Poll(Pattern(32, {5, 6, 7, 12, 20}), Pattern(24, {0}));
  // Raises polls asked to 4 while answered and counted stay at 3.
  NoAnswer();
  Poll(Pattern(32, {5, 6, 7, 12}), Pattern(24, {}));
  const std::vector<std::string> lines = Report();

  EXPECT_EQ(LinesStarting(lines, "beams:"), std::vector<std::string>{"beams: 32 x 24"});
  // Only beams blocked in every counted poll are listed: 5-7 and 12 are in all 3 answers; 20 is in
  // 1 of 3 and Y 0 in 2 of 3, so both are left out.
  EXPECT_EQ(LinesStarting(lines, "blocked X:"), std::vector<std::string>{"blocked X: 5-7,12"});
  EXPECT_EQ(LinesStarting(lines, "blocked Y:"), std::vector<std::string>{"blocked Y: none"});
  EXPECT_TRUE(Has(lines, "polls asked: 4"));
  EXPECT_TRUE(Has(lines, "polls answered: 3"));
  EXPECT_TRUE(Has(lines, "polls counted: 3"));
  EXPECT_TRUE(Has(lines, "poll 1: X 5-7,12; Y 0"));
  EXPECT_TRUE(Has(lines, "poll 2: X 5-7,12,20; Y 0"));
  EXPECT_TRUE(Has(lines, "poll 3: no answer"));
  EXPECT_TRUE(Has(lines, "poll 4: X 5-7,12; Y none"));
  // Each beam with its blocked-poll count, neighbouring beams with equal counts merged: 5, 6 and 7
  // at 3 each give "5-7=3".
  EXPECT_TRUE(Has(lines, "blocked polls X: 5-7=3,12=3,20=1"));
  EXPECT_TRUE(Has(lines, "blocked polls Y: 0=2"));
  ExpectTheTillAndTheMonitor(lines);
  // BLOCKED because at least one beam was blocked in every counted poll.
  EXPECT_EQ(DecideReportExit(facts, true), ReportExit::BLOCKED);
}

TEST_F(BeamReportTest, NoControllerFound) {
  const std::vector<std::string> lines = Report();
  // Without Found, controllerFound stays false, so no controller line may appear.
  for (const char* start : STABLE_STARTS) EXPECT_TRUE(LinesStarting(lines, start).empty()) << start;
  EXPECT_TRUE(Has(lines, "controller: none found"));
  // The prefix "poll" also covers the "polls asked" lines, so no poll line of any kind is written.
  EXPECT_TRUE(LinesStarting(lines, "poll").empty());
  ExpectTheTillAndTheMonitor(lines);
  EXPECT_EQ(DecideReportExit(facts, true), ReportExit::NO_CONTROLLER);
}

TEST_F(BeamReportTest, AControllerThatAnsweredNoPoll) {
  Found();
  NoAnswer();
  NoAnswer();
  const std::vector<std::string> lines = Report();
  EXPECT_EQ(LinesStarting(lines, "connection:"), std::vector<std::string>{"connection: COM1"});
  EXPECT_EQ(LinesStarting(lines, "type:"), std::vector<std::string>{"type: 0x0b"});
  // With no poll answered, the beam and count lines are left out, while connection and type stay.
  for (const char* start : {"beams:", "blocked X:", "blocked Y:", "blocked polls"}) {
    EXPECT_TRUE(LinesStarting(lines, start).empty()) << start;
  }
  EXPECT_TRUE(Has(lines, "controller: found, no poll answered"));
  EXPECT_TRUE(Has(lines, "polls answered: 0"));
  EXPECT_TRUE(Has(lines, "poll 2: no answer"));
  // A controller that answered nothing decides the same exit as none found.
  EXPECT_EQ(DecideReportExit(facts, true), ReportExit::NO_CONTROLLER);
}

TEST_F(BeamReportTest, TheDriverAndAMonitorThatWasNotRunning) {
  grid.SetController("Driver", 13);
  facts.controllerFound = true;
  // TRANSPORT_DRIVER gives the connection text "driver", not the grid's "Driver".
  facts.connection = ConnectionText(TRANSPORT_DRIVER, grid.GetConnection());
  facts.type = grid.GetType();
  facts.monitorRunning = false;
  facts.monitorSettingsRead = false;
  // No screens gives "touch screens: 0"; the "touch screen " prefix below has a trailing space, so
  // it does not match that count line.
  facts.screens.clear();
  Poll(std::string(16, '.'), std::string(12, '.'));
  const std::vector<std::string> lines = Report();
  EXPECT_EQ(LinesStarting(lines, "connection:"), std::vector<std::string>{"connection: driver"});
  EXPECT_EQ(LinesStarting(lines, "type:"), std::vector<std::string>{"type: 0x0d"});
  EXPECT_TRUE(Has(lines, "monitor running: no"));
  EXPECT_TRUE(Has(lines, "monitor settings: not read, the defaults"));
  EXPECT_TRUE(Has(lines, "touch screens: 0"));
  EXPECT_TRUE(LinesStarting(lines, "touch screen ").empty());
}

TEST_F(BeamReportTest, ALineBreakInAFactCannotMakeAStableLine) {
  // Each CR or LF in a fact becomes a space: "TILL\r\nconnection: COM9" turns into "TILL
  // connection: COM9", so the injected text stays inside its own line.
  facts.computerName = "TILL\r\nconnection: COM9";
  facts.dateTime = "today\nbeams: 1 x 1";
  facts.screens = {{"KEY\rblocked X: 1", 1}};
  const std::vector<std::string> lines = Report();
  for (const char* start : STABLE_STARTS) EXPECT_TRUE(LinesStarting(lines, start).empty()) << start;
  EXPECT_TRUE(Has(lines, "computer: TILL  connection: COM9"));
}

TEST(ReportTypeTest, HexadecimalLowerCaseAtLeastTwoDigits) {
  const struct {
    std::int32_t type;
    const char* line;
  } cases[] = {{10, "type: 0x0a"},
               {11, "type: 0x0b"},
               {12, "type: 0x0c"},
               {13, "type: 0x0d"},
               {0, "type: 0x00"},
               {255, "type: 0xff"},
               {CONTROLLER_TYPE_UNKNOWN, "type: 0x270f"}};
  // Fresh facts per case, with only found and type set; the type is lower-case hex padded to two
  // digits: 0 gives "0x00", 255 gives "0xff".
  for (const auto& c : cases) {
    BeamReportFacts facts;
    facts.controllerFound = true;
    facts.type = c.type;
    EXPECT_EQ(LinesStarting(Lines(BuildBeamReport(facts)), "type:"), std::vector<std::string>{c.line}) << c.type;
  }
}

TEST(ReportFactsTest, CountsTheFactsLackReadAsNeverBlocked) {
  BeamReportFacts facts;
  facts.controllerFound = true;
  facts.connection = "COM2";
  facts.beamsX = 8;
  facts.beamsY = 300;  // more than a controller can have: bounded
  facts.pollsCounted = 2;
  // Three counts for 8 beams: beams 3-7 have no count and read as 0. With 2 polls counted, beams 1
  // and 2 reach 2 and show as blocked.
  facts.blockedPollsX = {0, 2, 2};
  facts.blockedPollsY = std::vector<std::uint64_t>(400, 2);
  const std::vector<std::string> lines = Lines(BuildBeamReport(facts));
  EXPECT_TRUE(Has(lines, "blocked X: 1-2"));
  // Y is cut to 255 beams, 0-254, and the counts past that are ignored.
  EXPECT_TRUE(Has(lines, "blocked Y: 0-254"));
  // Beam 0's zero count is left out of the blocked-polls line.
  EXPECT_TRUE(Has(lines, "blocked polls X: 1-2=2"));
}

// What a script reads from the exit code, by the numbers it tests.
struct ExitCase {
  const char* name;
  bool found;
  std::uint64_t polls;
  std::vector<std::uint64_t> countsX;
  std::vector<std::uint64_t> countsY;
  bool written;
  int code;
};
// Names each case by its name field in the test output.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ReportExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(ReportExitTest, Code) {
  const ExitCase& c = GetParam();
  BeamReportFacts facts;
  facts.controllerFound = c.found;
  // Each axis's beam count is the length of its count vector.
  facts.beamsX = static_cast<int>(c.countsX.size());
  facts.beamsY = static_cast<int>(c.countsY.size());
  facts.pollsCounted = c.polls;
  facts.blockedPollsX = c.countsX;
  facts.blockedPollsY = c.countsY;
  // Compares the number itself, since a script sees only the exit code.
  EXPECT_EQ(static_cast<int>(DecideReportExit(facts, c.written)), c.code);
}

// Expected codes: 0 clean, 1 a beam blocked in every counted poll, 2 no controller or no poll
// answered, 3 report not written, which outranks every other outcome. 9 of 10 polls blocked is
// still clean, and a single poll with one blocked beam is blocked.
INSTANTIATE_TEST_SUITE_P(
    Codes, ReportExitTest,
    testing::Values(ExitCase{"Clean", true, 10, {0, 0, 0}, {0, 0}, true, 0},
                    ExitCase{"BlockedOnlyInSomePollsIsClean", true, 10, {0, 9, 1}, {5, 0}, true, 0},
                    ExitCase{"XBeamInEveryPoll", true, 10, {0, 10, 0}, {0, 0}, true, 1},
                    ExitCase{"YBeamInEveryPoll", true, 10, {0, 0, 0}, {0, 10}, true, 1},
                    ExitCase{"ASinglePoll", true, 1, {1}, {0}, true, 1},
                    ExitCase{"NoController", false, 0, {}, {}, true, 2},
                    ExitCase{"FoundButNoPollAnswered", true, 0, {0, 0}, {0}, true, 2},
                    ExitCase{"NoBeamsAtAll", true, 3, {}, {}, true, 0},
                    ExitCase{"NotWrittenWhenBlocked", true, 10, {10}, {0}, false, 3},
                    ExitCase{"NotWrittenWhenClean", true, 10, {0}, {0}, false, 3},
                    ExitCase{"NotWrittenWithoutController", false, 0, {}, {}, false, 3}));

}  // namespace
}  // namespace suite
