// The beam report's text and the program's exit code.
#include "beamview/BeamReport.h"

#include <algorithm>
#include <cstdio>

#include "beamview/BeamRanges.h"
#include "common/TouchScreenMonitor.h"
#include "controller/ControllerInfo.h"

namespace suite {

namespace {

constexpr const char* TITLE = "Touch screen beam report";
constexpr const char* EOL = "\r\n";

// A fact's text on one line: CR and LF become spaces.
std::string OneLine(std::string text) {
  // A CR or LF inside a value would start a new "name: value" line; spaces keep each fact on one
  // line.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

std::string TypeText(std::int32_t type) {
  char text[16];
  // Going through uint32 prints a negative type as its 32-bit pattern, -1 as "0xffffffff", which
  // fits 16 chars; type 11 gives "0x0b".
  std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(static_cast<std::uint32_t>(type)));
  return text;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }
const char* YesNo(bool yes) { return yes ? "yes" : "no"; }

class CReportText {
 public:
  void Line(const std::string& name, const std::string& value) { m_strText += name + ": " + OneLine(value) + EOL; }
  void Title() { m_strText += std::string(TITLE) + EOL; }
  void Gap() { m_strText += EOL; }
  const std::string& Text() const { return m_strText; }

 private:
  std::string m_strText;
};

// The per-beam counts of one axis, as many as its beams (at most the
// protocol's 255): counts the facts lack read as 0.
std::vector<std::uint64_t> AxisCounts(const std::vector<std::uint64_t>& counts, int beams) {
  // The beam count is clamped to 0 .. MAX_BEAMS_PER_AXIS. With 32 beams and 30 counts, beams 30
  // and 31 read 0; counts beyond the beams are dropped.
  std::vector<std::uint64_t> axis(static_cast<std::size_t>(std::clamp(beams, 0, MAX_BEAMS_PER_AXIS)), 0);
  std::copy_n(counts.begin(), std::min(counts.size(), axis.size()), axis.begin());
  return axis;
}

std::string EveryPollRanges(const std::vector<std::uint64_t>& counts, std::uint64_t polls) {
  // With counts {10, 10, 3} over 10 polls, beams 0 and 1 qualify and the text is "0-1".
  return FormatBeamRanges(static_cast<int>(counts.size()),
                          [&](int i) { return BlockedInEveryPoll(counts[static_cast<std::size_t>(i)], polls); });
}

// A controller that was found but counted no poll does not count as answered.
bool Answered(const BeamReportFacts& facts) { return facts.controllerFound && facts.pollsCounted > 0; }

void AddController(CReportText& report, const BeamReportFacts& facts) {
  if (!facts.controllerFound) {
    report.Line("controller", "none found");
    return;
  }
  // The clamped counts serve both the blocked lines and the per-beam lines, so the two always
  // cover the same beams.
  const bool answered = Answered(facts);
  const std::vector<std::uint64_t> countsX = AxisCounts(facts.blockedPollsX, facts.beamsX);
  const std::vector<std::uint64_t> countsY = AxisCounts(facts.blockedPollsY, facts.beamsY);
  report.Line("controller", answered ? "found" : "found, no poll answered");
  report.Line("connection", facts.connection);
  report.Line("type", TypeText(facts.type));
  // Beams and blocked lines appear only when answered, as the header's contract for "found, no
  // poll answered" requires.
  if (answered) {
    report.Line("beams", std::to_string(facts.beamsX) + " x " + std::to_string(facts.beamsY));
    report.Line("blocked X", EveryPollRanges(countsX, facts.pollsCounted));
    report.Line("blocked Y", EveryPollRanges(countsY, facts.pollsCounted));
  }
  report.Gap();

  // Answered polls can outnumber the polls counted, because a change of beam counts or controller
  // restarts the grid's count.
  const auto answeredPolls =
      std::count_if(facts.polls.begin(), facts.polls.end(), [](const ReportPoll& poll) { return poll.answered; });
  // Shown only when polls were requested and the number asked differs from it, as when the run
  // broke off early.
  if (facts.pollsRequested > 0 && static_cast<std::size_t>(facts.pollsRequested) != facts.polls.size()) {
    report.Line("polls requested", std::to_string(facts.pollsRequested));
  }
  report.Line("polls asked", std::to_string(facts.polls.size()));
  report.Line("polls answered", std::to_string(answeredPolls));
  report.Line("polls counted", std::to_string(facts.pollsCounted));
  for (std::size_t i = 0; i < facts.polls.size(); ++i) {
    const ReportPoll& poll = facts.polls[i];
    // Polls are numbered from 1 here, while beams and touch screens are numbered from 0.
    report.Line("poll " + std::to_string(i + 1),
                poll.answered ? "X " + poll.blockedX + "; Y " + poll.blockedY : std::string("no answer"));
  }
  if (answered) {
    // For example, counts 10, 10, 10 on beams 5 to 7 and 3 on beam 20 give "5-7=10,20=3".
    report.Line("blocked polls X", FormatBeamCounts(countsX.data(), static_cast<int>(countsX.size())));
    report.Line("blocked polls Y", FormatBeamCounts(countsY.data(), static_cast<int>(countsY.size())));
  }
}

void AddMonitor(CReportText& report, const BeamReportFacts& facts) {
  std::string running = YesNo(facts.monitorRunning);
  // The session is added only when the monitor runs and its session was learned.
  if (facts.monitorRunning && facts.monitorSessionKnown) running += ", session " + std::to_string(facts.monitorSession);
  switch (facts.monitorTurns) {
    case BeamReportFacts::MonitorTurns::NONE:
      break;
    case BeamReportFacts::MonitorTurns::YIELDED:
      running += ", yielded the controller";
      break;
    case BeamReportFacts::MonitorTurns::OLDER:
      running += ", an older monitor that takes no turns";
      break;
    case BeamReportFacts::MonitorTurns::NOT_SHARED:
      running += ", no lock to share the controller with it";
      break;
  }
  report.Line("monitor running", running);
  // When the settings were not read, the values below are the defaults the facts start with.
  report.Line("monitor settings", facts.monitorSettingsRead ? "read" : "not read, the defaults");
  report.Line("monitor polling interval", std::to_string(facts.pollingInterval) + " s");
  report.Line("monitor contiguous beams", std::to_string(facts.contiguousBeams));
  report.Line("monitor live update", OnOff(facts.liveUpdate));
  report.Line("monitor automatic reset", OnOff(facts.automaticReset));
}

void AddScreens(CReportText& report, const BeamReportFacts& facts) {
  report.Line("touch screens", std::to_string(facts.screens.size()));
  for (std::size_t i = 0; i < facts.screens.size(); ++i) {
    const ReportScreen& screen = facts.screens[i];
    report.Line("touch screen " + std::to_string(i),
                "monitor " + MonitorNumberText(screen.monitorNumber) + ", key " + screen.path);
  }
}

}  // namespace

std::string ConnectionText(std::int32_t transport, const std::string& name) {
  // Any transport other than the driver is named by the name it carries.
  return transport == TRANSPORT_DRIVER ? std::string("driver") : name;
}

void AddGridFacts(const CBeamGrid& grid, BeamReportFacts& facts) {
  facts.beamsX = grid.GetBeamCount(BeamAxis::X);
  facts.beamsY = grid.GetBeamCount(BeamAxis::Y);
  facts.pollsCounted = grid.GetPollCount();
  const std::uint64_t* x = grid.GetBlockedPollCounts(BeamAxis::X);
  const std::uint64_t* y = grid.GetBlockedPollCounts(BeamAxis::Y);
  // Copies exactly as many counts as each axis has beams, from the grid's per-axis arrays.
  facts.blockedPollsX.assign(x, x + facts.beamsX);
  facts.blockedPollsY.assign(y, y + facts.beamsY);
}

std::string BuildBeamReport(const BeamReportFacts& facts) {
  CReportText report;
  report.Title();
  report.Line("date", facts.dateTime);
  report.Line("suite version", facts.suiteVersion);
  report.Line("windows", facts.windowsVersion);
  report.Line("computer", facts.computerName);
  report.Gap();
  AddController(report, facts);
  report.Gap();
  AddMonitor(report, facts);
  report.Gap();
  AddScreens(report, facts);
  // The notes section and the gap before it appear only when there is a note.
  if (!facts.notes.empty()) {
    report.Gap();
    for (const std::string& note : facts.notes) report.Line("note", note);
  }
  return report.Text();
}

ReportExit DecideReportExit(const BeamReportFacts& facts, bool written) {
  // A report not written gives NOT_WRITTEN even when a blocked beam was seen.
  if (!written) return ReportExit::NOT_WRITTEN;
  if (!Answered(facts)) return ReportExit::NO_CONTROLLER;
  const std::vector<std::uint64_t> countsX = AxisCounts(facts.blockedPollsX, facts.beamsX);
  const std::vector<std::uint64_t> countsY = AxisCounts(facts.blockedPollsY, facts.beamsY);
  // The same clamped counts and every-poll test as the blocked lines, so the exit code matches
  // what the report says.
  const auto always = [&facts](std::uint64_t count) { return BlockedInEveryPoll(count, facts.pollsCounted); };
  const bool blocked =
      std::any_of(countsX.begin(), countsX.end(), always) || std::any_of(countsY.begin(), countsY.end(), always);
  return blocked ? ReportExit::BLOCKED : ReportExit::CLEAN;
}

}  // namespace suite
