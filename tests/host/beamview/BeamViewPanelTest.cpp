// The live view's side panel as text: every group in its place, and what
// each line says for a controller not found yet, one being polled, one
// lost and one behind the touch driver.
#include "beamview/BeamViewPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace suite {

// Panel lines in failure messages (found through the type's namespace).
static void PrintTo(const PanelLine& line, std::ostream* os) {
  *os << "{" << static_cast<int>(line.kind) << ", \"" << line.text << "\", " << static_cast<int>(line.shade) << "}";
}

namespace {

// Flags of n beams with the listed ones blocked.
std::vector<std::int32_t> Flags(int n, const std::vector<int>& blocked) {
  std::vector<std::int32_t> flags(static_cast<std::size_t>(n), 0);
  for (int beam : blocked) flags[static_cast<std::size_t>(beam)] = 1;
  return flags;
}

// The grid after polls, each with the same blocked beams.
void Poll(CBeamGrid& grid, int nX, const std::vector<int>& blockedX, int nY, const std::vector<int>& blockedY,
          int polls) {
  const std::vector<std::int32_t> x = Flags(nX, blockedX);
  const std::vector<std::int32_t> y = Flags(nY, blockedY);
  for (int i = 0; i < polls; ++i) ASSERT_TRUE(grid.AddPoll(nX, x.data(), nY, y.data()));
}

PanelLine Line(const std::string& text) { return PanelLine{PanelLineKind::TEXT, text, BeamShade::NEVER}; }
PanelLine Gap() { return PanelLine{PanelLineKind::GAP, "", BeamShade::NEVER}; }
PanelLine Legend(const char* text, BeamShade shade) { return PanelLine{PanelLineKind::LEGEND, text, shade}; }

TEST(BeamViewPanelTest, EveryGroupInItsPlaceWithTheModelsLinesAndTheLastNote) {
  BeamViewSnapshot snapshot;
  snapshot.statusText = "Polling the touch controller on COM1.";
  snapshot.grid.SetController("COM1", 0x0d);
  Poll(snapshot.grid, 32, {3, 12, 13, 14, 15}, 24, {9}, 57);
  snapshot.lastPollMs = 154;
  // The panel's own lines do not depend on the monitor: its lines come
  // with the status lines.
  snapshot.monitorRunning = true;

  const std::vector<PanelLine> expected = {
      {PanelLineKind::STATUS, "Polling the touch controller on COM1.", BeamShade::NEVER},
      Line("Connection: COM1"),
      Line("Controller type: 0x0d"),
      Line("Beams: 32 x 24"),
      Gap(),
      Line("Blocked X: 5  (3,12-15)"),
      Line("Blocked Y: 1  (9)"),
      Line("Longest run: X 4, Y 1"),
      Line("Longest run as the monitor counts it: 4"),
      Gap(),
      Line("Polls counted: 57"),
      Line("Last poll: 154 ms"),
      Gap(),
      Line("Blocked polls per beam (bottom, right):"),
      Legend("never", BeamShade::NEVER),
      Legend("now and then (at most half)", BeamShade::SELDOM),
      Legend("more often than not", BeamShade::OFTEN),
      Legend("in every poll", BeamShade::ALWAYS),
      Gap(),
      Line("The controller is shared with the monitor."),
      Line("Second status line"),
      {PanelLineKind::NOTE, "Touch driver: no screen found", BeamShade::NEVER},
  };
  EXPECT_EQ(BeamViewPanelLines(snapshot, {"The controller is shared with the monitor.", "Second status line"},
                               {"COM3: Access denied", "Touch driver: no screen found"}),
            expected);

  // Without status lines and notes the panel ends with the legend's gap.
  std::vector<PanelLine> bare(expected.begin(), expected.end() - 3);
  EXPECT_EQ(BeamViewPanelLines(snapshot, {}, {}), bare);
}

// Of a running monitor the panel says that it skips its polls while the
// view holds the controller; not while the view waits for it or leaves it
// alone, and nothing when no monitor runs.
TEST(BeamViewPanelTest, TheMonitorLinesFollowWhoHoldsTheController) {
  const std::vector<std::string> skips = {"The Blocked Beam Monitor runs and skips its polls",
                                          "while this view holds the touch controller."};
  struct Case {
    ViewState state;
    bool monitorRunning;
    bool said;
  };
  for (const Case& c : {Case{ViewState::CONNECTED, true, true}, Case{ViewState::SEARCHING, true, true},
                        Case{ViewState::LOST, true, true}, Case{ViewState::CONNECTED, false, false},
                        Case{ViewState::WAITING_FOR_CONTROLLER, true, false},
                        Case{ViewState::OLDER_MONITOR, true, false}, Case{ViewState::NO_LOCK, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    BeamViewSnapshot snapshot;
    snapshot.state = c.state;
    snapshot.monitorRunning = c.monitorRunning;
    EXPECT_EQ(BeamViewMonitorLines(snapshot), c.said ? skips : std::vector<std::string>());
  }
}

struct PanelCase {
  const char* name;
  std::function<void(BeamViewSnapshot&)> setUp;
  // The status and every TEXT line above the legend, in order.
  std::vector<std::string> lines;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class PanelTextTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelTextTest, SaysWhatTheSnapshotHolds) {
  BeamViewSnapshot snapshot;
  GetParam().setUp(snapshot);
  std::vector<std::string> lines;
  for (const PanelLine& line : BeamViewPanelLines(snapshot, {}, {})) {
    if (line.kind == PanelLineKind::LEGEND) break;
    if (line.kind != PanelLineKind::GAP) lines.push_back(line.text);
  }
  lines.pop_back();  // the legend's heading
  EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Snapshots, PanelTextTest,
    ::testing::Values(
        PanelCase{"NoControllerYet",
                  [](BeamViewSnapshot& s) {
                    s.statusText = "No touch controller found. Looking again in 3 s.";
                  },
                  {"No touch controller found. Looking again in 3 s.", "Connection: -", "Controller type: -",
                   "Beams: -", "Blocked X: 0  (none)", "Blocked Y: 0  (none)", "Longest run: X 0, Y 0",
                   "Longest run as the monitor counts it: 0", "Polls counted: 0", "Last poll: -"}},
        // The monitor's run goes from the last X beams on into the first Y beams.
        PanelCase{"PolledOnCom1WithARunAcrossTheCorner",
                  [](BeamViewSnapshot& s) {
                    s.statusText = "Polling the touch controller on COM1.";
                    s.grid.SetController("COM1", 0x31);
                    Poll(s.grid, 32, {0, 30, 31}, 24, {0, 1, 7}, 3);
                    s.lastPollMs = 62;
                  },
                  {"Polling the touch controller on COM1.", "Connection: COM1", "Controller type: 0x31",
                   "Beams: 32 x 24", "Blocked X: 3  (0,30-31)", "Blocked Y: 3  (0-1,7)", "Longest run: X 2, Y 2",
                   "Longest run as the monitor counts it: 4", "Polls counted: 3", "Last poll: 62 ms"}},
        // A lost controller: its beams and counts stay, its last poll does not.
        PanelCase{"LostKeepsTheBeamsAndCounts",
                  [](BeamViewSnapshot& s) {
                    s.statusText = "The touch controller stopped answering. Looking again in 2 s.";
                    s.grid.SetController("COM2", 0x0d);
                    Poll(s.grid, 40, {5}, 30, {}, 8);
                    s.grid.ForgetPoll();
                    s.lastPollMs = 70;
                  },
                  {"The touch controller stopped answering. Looking again in 2 s.", "Connection: COM2",
                   "Controller type: 0x0d", "Beams: 40 x 30", "Blocked X: 0  (none)", "Blocked Y: 0  (none)",
                   "Longest run: X 0, Y 0", "Longest run as the monitor counts it: 0", "Polls counted: 8",
                   "Last poll: -"}},
        // A type code beyond two digits is written out whole.
        PanelCase{"ThroughTheDriverWithAWideTypeCode",
                  [](BeamViewSnapshot& s) {
                    s.statusText = "Polling the touch controller through the touch driver.";
                    s.grid.SetController("driver", 0x1a5);
                    Poll(s.grid, 255, {254}, 255, {}, 1);
                    s.lastPollMs = 8;
                  },
                  {"Polling the touch controller through the touch driver.", "Connection: driver",
                   "Controller type: 0x1a5", "Beams: 255 x 255", "Blocked X: 1  (254)", "Blocked Y: 0  (none)",
                   "Longest run: X 1, Y 0", "Longest run as the monitor counts it: 1", "Polls counted: 1",
                   "Last poll: 8 ms"}}),
    [](const ::testing::TestParamInfo<PanelCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace suite
