// beamview's command line: nothing for the live view, or
// "/report FILE [/polls N]" for the report.
#pragma once

#include <string>
#include <vector>

namespace suite {

enum class BeamViewMode {
  LIVE,    // no arguments: the window
  REPORT,  // /report FILE [/polls N]
  BAD,     // anything else; error says what
};

struct BeamViewArgs {
  static constexpr int DEFAULT_POLLS = 10;
  static constexpr int MAX_POLLS = 1000;

  BeamViewMode mode = BeamViewMode::LIVE;
  std::string file;
  int polls = DEFAULT_POLLS;
  // Why the command line was refused, for the usage text.
  std::string error;
  // True when the words asked for a report, even a refused one: a script
  // asked, so nothing may wait for a person.
  bool reportAsked = false;
};

// The words of the command line (after the program name) as the system's
// start-up code splits them: blanks separate words, double quotes group
// blanks into a word and are removed, a backslash before a quote keeps it.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The switches are matched without regard to case and may come in either
// order ("/polls 5 /report x.txt"); "-report" is the same as "/report".
// Refused: an unknown word, a switch twice, /report without a file name or
// with an empty one, /polls without /report, a count that is not a plain
// decimal number from 1 to MAX_POLLS.
BeamViewArgs ParseBeamViewArgs(const std::string& commandLine);

// The help text: how to call the program and what its exit codes mean.
extern const char* const BEAMVIEW_USAGE;

}  // namespace suite
