// beamview's command line.
#include "beamview/BeamViewArgs.h"

#include "platform/AsciiCase.h"

namespace suite {

const char* const BEAMVIEW_USAGE =
    "Usage: beamview.exe [/report FILE [/polls N]]\n"
    "\n"
    "Without arguments: the live view of every beam.\n"
    "/report FILE: polls the touch controller N times (default 10, at most 1000),\n"
    "writes a beam report to FILE and ends with\n"
    "  0  controller found, no beam blocked\n"
    "  1  beams blocked\n"
    "  2  no controller found\n"
    "  3  the report could not be written (or the command line was wrong)";

// Splits like a shell but simpler: blanks outside quotes end a word, and every other character is
// kept as it stands, including a backslash not followed by a quote.
std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < commandLine.size(); ++i) {
    const char c = commandLine[i];
    // A backslash followed by a quote yields a literal quote and uses up both characters, so a\"b
    // becomes a"b. The quote does not toggle quoting.
    if (c == '\\' && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
      word += '"';
      inWord = true;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      // Pushing only when a word was started means that runs of blanks produce no empty words.
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // A word still open at the end is kept, even one inside a quote that was never closed.
  if (inWord) words.push_back(word);
  return words;
}

namespace {

// Needs at least one character after the / or -, so "/" alone is no switch. The rest must match
// the name exactly apart from case: "/REPORT" matches, "/reportx" does not.
bool IsSwitch(const std::string& word, const char* name) {
  return word.size() > 1 && (word[0] == '/' || word[0] == '-') &&
         EqualsIgnoringAsciiCase(word.substr(1), std::string(name));
}

// 1 .. MAX_POLLS written as plain decimal digits; 0 for anything else.
int ParsePolls(const std::string& text) {
  // Refusing more than four characters keeps value from overflowing. "0005" still passes and gives
  // 5, "1000" is the largest kept, and "1001" gives 0.
  if (text.empty() || text.size() > 4) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= BeamViewArgs::MAX_POLLS ? value : 0;
}

// Takes args by value, so a refusal keeps reportAsked and whatever was parsed so far.
BeamViewArgs Refuse(BeamViewArgs args, const std::string& error) {
  args.mode = BeamViewMode::BAD;
  args.error = error;
  return args;
}

}  // namespace

BeamViewArgs ParseBeamViewArgs(const std::string& commandLine) {
  const std::vector<std::string> words = SplitCommandLine(commandLine);
  BeamViewArgs args;
  bool haveReport = false;
  bool havePolls = false;
  // This first pass sets reportAsked before any refusal can return, so even "/report" with no file
  // refuses with reportAsked true.
  for (const std::string& word : words) {
    if (IsSwitch(word, "report")) args.reportAsked = true;
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool report = IsSwitch(word, "report");
    if (!report && !IsSwitch(word, "polls")) return Refuse(args, "unknown argument \"" + word + "\"");
    if (report ? haveReport : havePolls) return Refuse(args, word + " given twice");
    if (i + 1 >= words.size()) return Refuse(args, word + " needs a value");
    // The pre-increment consumes the value word, so the loop resumes at the next switch.
    const std::string& value = words[++i];
    // "/report /polls 5" is refused here rather than taking "/polls" as the file name.
    if (IsSwitch(value, "report") || IsSwitch(value, "polls")) return Refuse(args, word + " needs a value");
    if (report) {
      if (value.empty()) return Refuse(args, "/report needs a file name");
      haveReport = true;
      args.file = value;
    } else {
      args.polls = ParsePolls(value);
      if (args.polls == 0) return Refuse(args, "/polls takes a number from 1 to 1000, not \"" + value + "\"");
      havePolls = true;
    }
  }
  // Checked after the loop, so "/polls 5 /report x.txt" is accepted just as the other order is.
  if (havePolls && !haveReport) return Refuse(args, "/polls only goes with /report");
  // With no words at all the loop never runs and the mode is LIVE.
  args.mode = haveReport ? BeamViewMode::REPORT : BeamViewMode::LIVE;
  return args;
}

}  // namespace suite
