// beamview's command line: what a technician, a script or a fleet tool may
// type, and what is refused.
#include "beamview/BeamViewArgs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace suite {
namespace {

// file and polls are checked only when mode is not BAD; reportAsked is checked in every case.
struct ArgsCase {
  const char* line;
  BeamViewMode mode;
  const char* file;
  int polls;
  bool reportAsked;
};

// Switches ignore case, may start with '/' or '-', and may come in any order. Polls default to 10
// and must be a whole number from 1 to 1000. A missing or empty file, an overflowing number, a
// repeated /report, a stray word, or /polls without /report each give BAD with an error text.
// reportAsked is true whenever /report appears, even when the line is refused.
TEST(BeamViewArgsTest, Table) {
  const ArgsCase cases[] = {
      {"", BeamViewMode::LIVE, "", 10, false},
      {"   ", BeamViewMode::LIVE, "", 10, false},
      {"/report out.txt", BeamViewMode::REPORT, "out.txt", 10, true},
      {"/REPORT out.txt /Polls 25", BeamViewMode::REPORT, "out.txt", 25, true},
      {"/polls 1 -report x", BeamViewMode::REPORT, "x", 1, true},
      {"/report \"C:\\Documents and Settings\\till 1.txt\" /polls 1000", BeamViewMode::REPORT,
       "C:\\Documents and Settings\\till 1.txt", 1000, true},
      {"/report", BeamViewMode::BAD, "", 10, true},
      {"/report \"\"", BeamViewMode::BAD, "", 10, true},
      {"/report /polls 5", BeamViewMode::BAD, "", 10, true},
      {"/report a.txt /polls", BeamViewMode::BAD, "a.txt", 10, true},
      {"/report a.txt /polls 0", BeamViewMode::BAD, "a.txt", 0, true},
      {"/report a.txt /polls 1001", BeamViewMode::BAD, "a.txt", 0, true},
      {"/report a.txt /polls -3", BeamViewMode::BAD, "a.txt", 0, true},
      {"/report a.txt /polls 5x", BeamViewMode::BAD, "a.txt", 0, true},
      {"/report a.txt /polls 99999999999999999999", BeamViewMode::BAD, "a.txt", 0, true},
      {"/report a.txt /report b.txt", BeamViewMode::BAD, "a.txt", 10, true},
      {"/report a.txt extra", BeamViewMode::BAD, "a.txt", 10, true},
      {"/polls 5", BeamViewMode::BAD, "", 5, false},
      {"/help", BeamViewMode::BAD, "", 10, false},
      {"report.txt", BeamViewMode::BAD, "", 10, false},
  };
  for (const ArgsCase& c : cases) {
    SCOPED_TRACE(c.line);
    const BeamViewArgs args = ParseBeamViewArgs(c.line);
    EXPECT_EQ(args.mode, c.mode);
    EXPECT_EQ(args.reportAsked, c.reportAsked);
    // A refused line must always carry an error text to show.
    if (c.mode == BeamViewMode::BAD) {
      EXPECT_FALSE(args.error.empty());
    } else {
      EXPECT_EQ(args.file, c.file);
      EXPECT_EQ(args.polls, c.polls);
    }
  }
}

// Spaces and tabs separate arguments, and a quoted part joins the text around it, so d"e f"g gives
// "de fg". An empty pair of quotes gives an empty argument, and \" gives a literal quote.
TEST(BeamViewArgsTest, SplitsAsTheSystemDoes) {
  EXPECT_EQ(SplitCommandLine("a  \"b c\"\td\"e f\"g \"\" \\\"h"), (std::vector<std::string>{"a", "b c",
                                                                                            "d"
                                                                                            "e fg",
                                                                                            "", "\"h"}));
}

}  // namespace
}  // namespace suite
