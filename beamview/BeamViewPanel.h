// The live view's side panel as text: what the model's snapshot says about
// the controller, the beams and the polls, the legend of the per-beam
// counts, the model's status lines and the last message the controller's
// code gave, one entry per line of the panel from the top down.
#pragma once

#include <string>
#include <vector>

#include "beamview/BeamGrid.h"
#include "beamview/BeamViewModel.h"

namespace suite {

enum class PanelLineKind {
  STATUS,  // the snapshot's status text: a box of three lines, broken at words
  TEXT,    // one line, cut with "..." where the panel ends
  GAP,     // half a line of space, between groups
  LEGEND,  // a swatch of the shade, then what it means, on one line
  NOTE,    // a message: a box of three lines, broken at words
};

struct PanelLine {
  PanelLineKind kind = PanelLineKind::TEXT;
  std::string text;
  BeamShade shade = BeamShade::NEVER;  // LEGEND only
};

inline bool operator==(const PanelLine& a, const PanelLine& b) {
  return a.kind == b.kind && a.text == b.text && a.shade == b.shade;
}

namespace beampanel {
constexpr int PADDING = 12;      // between the panel's edges and its content
constexpr int LINE_HEIGHT = 17;  // of one line of text
}  // namespace beampanel

// The pixels a line of this kind takes in the panel, top to bottom.
int PanelLineHeight(PanelLineKind kind);

// What the panel says of the monitor beside the view: while the view holds
// the controller, a running monitor skips its polls.
std::vector<std::string> BeamViewMonitorLines(const BeamViewSnapshot& snapshot);

// The panel's lines for a snapshot. statusLines: what the model has to say
// beyond its status text, one TEXT line each after the legend; notes: the
// messages kept so far, oldest first, of which the panel shows the last.
std::vector<PanelLine> BeamViewPanelLines(const BeamViewSnapshot& snapshot, const std::vector<std::string>& statusLines,
                                          const std::vector<std::string>& notes);

}  // namespace suite
