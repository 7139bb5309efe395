// The beam report that "beamview.exe /report FILE" writes, and the code the
// program ends with, for a help desk's script or a fleet tool.
//
// The report is plain 8-bit text, lines ending in CR LF (Notepad on the
// tills shows nothing else as lines). A title line, then "name: value"
// lines in sections split by empty lines. Five lines keep their form for
// good; a parser looks for them by their start:
//
//   connection: COM1          the serial port, or "driver" for the touch driver
//   type: 0x0b                the controller's type code in hexadecimal, "0x"
//                             and lower-case digits, at least two
//   beams: 32 x 24            X beams, then Y beams
//   blocked X: 5-7,12         the beams blocked in every poll counted, numbered
//   blocked Y: none           from 0 as the monitor numbers them: ranges of
//                             adjacent beams and single beams joined by ",",
//                             or "none"
//
// The line "controller: " tells which of them the report holds:
//   "found": all five;
//   "found, no poll answered": connection and type (the beams are not known);
//   "none found": none of them.
//
// The other lines are free in form: the date and time, the suite's version,
// the Windows version and computer name; the polls asked, answered and
// counted (the answered ones since the beam counts last changed, over which
// the blocked lines and per-beam counts go), and the polls requested when
// fewer were asked; per poll its blocked ranges
// ("poll 3: X 5-7,12; Y none", or "poll 3: no answer"); per beam the polls
// that saw it blocked ("blocked polls X: 5-7=10,20=3", beams not listed
// never blocked); whether the monitor was running, in which session, whether it yielded
// the controller to the report or was an older one, and its settings; the
// touch screens in the registry with their monitor numbers (or why none was read); the messages
// the run met ("note: ...").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "beamview/BeamGrid.h"
#include "platform/OsResult.h"

namespace suite {

// The codes "beamview.exe /report" ends with.
enum class ReportExit : int {
  CLEAN = 0,          // a controller answered and no beam was blocked in every poll
  BLOCKED = 1,        // beams blocked in every poll
  NO_CONTROLLER = 2,  // no controller found, or none answered a poll
  NOT_WRITTEN = 3,    // the report could not be written
};

// One touch screen in the registry, as the configurator lists it.
struct ReportScreen {
  std::string path;  // its key under HKEY_LOCAL_MACHINE
  // 0: the screen has no monitor number; a failure says why none was read.
  OsResult<int> monitorNumber = 0;
};

// One poll of the report's run.
struct ReportPoll {
  bool answered = false;
  std::string blockedX;  // the poll's blocked beams as ranges
  std::string blockedY;
};

// Everything the report tells, gathered by the program.
struct BeamReportFacts {
  std::string dateTime;
  std::string suiteVersion;
  std::string windowsVersion;
  std::string computerName;

  bool controllerFound = false;
  std::string connection;  // "COM1" ... "COM8", or "driver"
  std::int32_t type = 0;
  // The polls the command line asked for; fewer are asked when the
  // controller is lost and the run's time is up.
  int pollsRequested = 0;
  // Every poll asked, in order.
  std::vector<ReportPoll> polls;
  // Over the polls counted (see AddGridFacts).
  int beamsX = 0;
  int beamsY = 0;
  std::uint64_t pollsCounted = 0;
  std::vector<std::uint64_t> blockedPollsX;  // per beam
  std::vector<std::uint64_t> blockedPollsY;

  bool monitorRunning = false;
  // The session of the monitor found, in any session of the computer.
  bool monitorSessionKnown = false;
  std::uint32_t monitorSession = 0;
  // How the monitor and the report shared the controller.
  enum class MonitorTurns {
    NONE,        // no monitor ran, or the report never came to the controller
    YIELDED,     // the monitor skipped its polls while the report held the controller
    OLDER,       // an older monitor that takes no turns: the controller was left alone
    NOT_SHARED,  // no lock to be had beside the monitor: the controller was left alone
  };
  MonitorTurns monitorTurns = MonitorTurns::NONE;
  bool monitorSettingsRead = false;  // false: the monitor's defaults
  std::int32_t pollingInterval = 1;  // seconds
  std::int32_t contiguousBeams = 1;
  bool liveUpdate = false;
  bool automaticReset = false;

  std::vector<ReportScreen> screens;

  // Messages the run met (from the touch driver, the process list) that a
  // box would have shown at the till.
  std::vector<std::string> notes;
};

// The connection as the report and the view name it: "driver" for the
// touch driver, else the port's name.
std::string ConnectionText(std::int32_t transport, const std::string& name);

// Copies the grid's beam counts, polls counted and per-beam counts.
void AddGridFacts(const CBeamGrid& grid, BeamReportFacts& facts);

// The whole text of the report. Line breaks inside a fact's text become
// spaces, so no fact can break the report's lines.
std::string BuildBeamReport(const BeamReportFacts& facts);

// The exit code for these facts; written says whether the report file was
// written whole.
ReportExit DecideReportExit(const BeamReportFacts& facts, bool written);

}  // namespace suite
