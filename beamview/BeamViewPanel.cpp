// The live view's side panel as text.
#include "beamview/BeamViewPanel.h"

#include <cstdio>

namespace suite {

namespace {

std::string Hex(std::int32_t value) {
  char text[16];
  // "%02x" pads to two digits and widens as needed; a negative type prints eight digits, which the
  // 16-byte buffer holds.
  std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(value));
  return text;
}

// TEXT and GAP lines carry NEVER only to fill the field; only LEGEND lines pass a shade that
// differs.
PanelLine Text(std::string text) { return PanelLine{PanelLineKind::TEXT, std::move(text), BeamShade::NEVER}; }

PanelLine Gap() { return PanelLine{PanelLineKind::GAP, std::string(), BeamShade::NEVER}; }

}  // namespace

int PanelLineHeight(PanelLineKind kind) {
  switch (kind) {
    case PanelLineKind::STATUS:
    case PanelLineKind::NOTE:
      // STATUS and NOTE lines get three line heights of room; a GAP gets half a line.
      return 3 * beampanel::LINE_HEIGHT;
    case PanelLineKind::GAP:
      return beampanel::LINE_HEIGHT / 2;
    case PanelLineKind::TEXT:
    case PanelLineKind::LEGEND:
      break;
  }
  return beampanel::LINE_HEIGHT;
}

std::vector<std::string> BeamViewMonitorLines(const BeamViewSnapshot& snapshot) {
  // No lines unless a monitor was seen running at the last look.
  if (!snapshot.monitorRunning) return {};
  switch (snapshot.state) {
    // These are the states reached only after the share is held, so the view holds the controller
    // while the monitor skips its polls.
    case ViewState::SEARCHING:
    case ViewState::NO_CONTROLLER:
    case ViewState::CONNECTED:
    case ViewState::LOST:
      return {"The Blocked Beam Monitor runs and skips its polls", "while this view holds the touch controller."};
    default:
      return {};
  }
}

std::vector<PanelLine> BeamViewPanelLines(const BeamViewSnapshot& snapshot, const std::vector<std::string>& statusLines,
                                          const std::vector<std::string>& notes) {
  const CBeamGrid& grid = snapshot.grid;
  // The connection text decides whether the controller counts as known; its type is shown only
  // then.
  const bool known = !grid.GetConnection().empty();
  const bool polled = grid.HasPoll();
  const int nX = grid.GetBeamCount(BeamAxis::X);
  const int nY = grid.GetBeamCount(BeamAxis::Y);
  std::vector<PanelLine> lines;

  lines.push_back(PanelLine{PanelLineKind::STATUS, snapshot.statusText, BeamShade::NEVER});
  lines.push_back(Text("Connection: " + (known ? grid.GetConnection() : std::string("-"))));
  lines.push_back(Text("Controller type: " + (known ? Hex(grid.GetType()) : std::string("-"))));
  // The beam counts show once a poll answered or the grid already knows its X beams; otherwise a
  // dash.
  lines.push_back(Text("Beams: " + (polled || nX > 0 ? std::to_string(nX) + " x " + std::to_string(nY)
                                                     : std::string("-"))));
  lines.push_back(Gap());
  lines.push_back(Text("Blocked X: " + std::to_string(grid.GetBlockedCount(BeamAxis::X)) + "  (" +
                       grid.GetBlockedRanges(BeamAxis::X) + ")"));
  lines.push_back(Text("Blocked Y: " + std::to_string(grid.GetBlockedCount(BeamAxis::Y)) + "  (" +
                       grid.GetBlockedRanges(BeamAxis::Y) + ")"));
  lines.push_back(Text("Longest run: X " + std::to_string(grid.GetLongestRun(BeamAxis::X)) + ", Y " +
                       std::to_string(grid.GetLongestRun(BeamAxis::Y))));
  lines.push_back(Text("Longest run as the monitor counts it: " + std::to_string(grid.GetLongestRunAcross())));
  lines.push_back(Gap());
  lines.push_back(Text("Polls counted: " + std::to_string(grid.GetPollCount())));
  // lastPollMs is shown only while the grid has a poll, so a stale time never appears after a
  // loss.
  lines.push_back(Text("Last poll: " + (polled ? std::to_string(snapshot.lastPollMs) + " ms" : std::string("-"))));
  lines.push_back(Gap());

  lines.push_back(Text("Blocked polls per beam (bottom, right):"));
  const struct {
    BeamShade shade;
    const char* text;
  } legend[] = {{BeamShade::NEVER, "never"},
                {BeamShade::SELDOM, "now and then (at most half)"},
                {BeamShade::OFTEN, "more often than not"},
                {BeamShade::ALWAYS, "in every poll"}};
  // The legend lines are the only ones that carry a shade, one per BeamShade value, in order from
  // never to always.
  for (const auto& entry : legend) lines.push_back(PanelLine{PanelLineKind::LEGEND, entry.text, entry.shade});
  lines.push_back(Gap());

  // Each status line becomes its own TEXT line after the legend.
  for (const std::string& line : statusLines) lines.push_back(Text(line));
  // Only the last of the notes is shown.
  if (!notes.empty()) lines.push_back(PanelLine{PanelLineKind::NOTE, notes.back(), BeamShade::NEVER});
  return lines;
}

}  // namespace suite
