// The live view's geometry.
#include "beamview/BeamViewLayout.h"

#include <algorithm>
#include <utility>

namespace suite {

namespace {

using L = BeamViewLayout;

// Cells of count beams between from and to (exclusive), each at least a
// pixel; a pixel of gap between neighbours when they are wide enough.
std::vector<std::pair<int, int>> Spread(int from, int to, int count) {
  std::vector<std::pair<int, int>> cells;
  if (count <= 0) return cells;
  // Widening span to count keeps every cell at least a pixel wide when the room is too small; the
  // cells then run past to. The long long products keep span * i from overflowing int.
  const int span = std::max(to - from, count);
  for (int i = 0; i < count; ++i) {
    const int start = from + static_cast<int>(static_cast<long long>(span) * i / count);
    int end = from + static_cast<int>(static_cast<long long>(span) * (i + 1) / count);
    // Example: from 0, to 100, count 3 gives [0,32), [33,65), [66,99). Each raw width of 33 or 34
    // loses a pixel of gap, while cells under 4 pixels keep their full width.
    if (end - start >= 4) --end;
    cells.push_back({start, std::max(end, start + 1)});
  }
  return cells;
}

}  // namespace

int BeamNumberStep(double pitch, int minSpacing) {
  const int steps[] = {1, 2, 5, 10, 20, 50, 100};
  for (int step : steps) {
    // Example: pitch 3.5 and minSpacing 28 give 3.5, 7, 17.5, then 35 at step 10, so 10 is
    // returned.
    if (pitch * step >= minSpacing) return step;
  }
  // 200 comes back only when even 100 beams are too close, for instance an X pitch under 0.28
  // pixels.
  return 200;
}

BeamViewLayout LayOutBeamView(int width, int height, int nX, int nY) {
  // Negative counts become 0, which leaves that axis with no cells or labels.
  nX = std::clamp(nX, 0, MAX_BEAMS_PER_AXIS);
  nY = std::clamp(nY, 0, MAX_BEAMS_PER_AXIS);
  // These minimums keep every ring positive. At 660 x 400 the screen is [56,350) across and
  // [44,362) down: for example 32 + CELL_DEPTH 20 + GAP 4 = 56.
  width = std::max(width, L::PANEL_WIDTH + 400);
  height = std::max(height, 400);
  BeamViewLayout layout;
  layout.panel = {width - L::PANEL_WIDTH, 0, width, height};
  layout.beamArea = {0, 0, width - L::PANEL_WIDTH, height};
  const CellRect& area = layout.beamArea;

  // Rings from the outside in: numbers, cells, gap.
  const int xTop = area.top + L::MARGIN + L::LABEL_HEIGHT;        // X state cells
  const int xBottom = area.bottom - L::MARGIN - L::LABEL_HEIGHT;  // X count cells end
  const int yLeft = area.left + L::MARGIN + L::LABEL_WIDTH;       // Y state cells
  const int yRight = area.right - L::MARGIN - L::LABEL_WIDTH;     // Y count cells end
  layout.screen = {yLeft + L::CELL_DEPTH + L::GAP, xTop + L::CELL_DEPTH + L::GAP, yRight - L::COUNT_DEPTH - L::GAP,
                   xBottom - L::COUNT_DEPTH - L::GAP};
  const CellRect& screen = layout.screen;

  // An X beam's state cell and count cell share one x range, so index i of xCells and xCountCells
  // is the same beam; the Y cells likewise share a y range.
  for (const auto& [from, to] : Spread(screen.left, screen.right, nX)) {
    layout.xCells.push_back({from, xTop, to, xTop + L::CELL_DEPTH});
    layout.xCountCells.push_back({from, xBottom - L::COUNT_DEPTH, to, xBottom});
  }
  for (const auto& [from, to] : Spread(screen.top, screen.bottom, nY)) {
    layout.yCells.push_back({yLeft, from, yLeft + L::CELL_DEPTH, to});
    layout.yCountCells.push_back({yRight - L::COUNT_DEPTH, from, yRight, to});
  }

  if (nX > 0) {
    // Example: a 294-pixel screen over 100 beams gives a pitch of 2.94, so the step is 10 (29.4 >=
    // 28).
    const double pitch = static_cast<double>(screen.right - screen.left) / nX;
    const int step = BeamNumberStep(pitch, L::MIN_LABEL_SPACING_X);
    for (int beam = 0; beam < nX; beam += step) {
      // beam stays below nX, and Spread made exactly nX cells, so the index is valid.
      const CellRect& cell = layout.xCells[static_cast<std::size_t>(beam)];
      // Each label box is minSpacing wide and centred on its cell, so labels a step apart do not
      // overlap.
      const int half = L::MIN_LABEL_SPACING_X / 2;
      layout.xLabels.push_back(
          {{cell.CenterX() - half, xTop - L::LABEL_HEIGHT, cell.CenterX() + half, xTop}, beam});
      layout.xCountLabels.push_back(
          {{cell.CenterX() - half, xBottom, cell.CenterX() + half, xBottom + L::LABEL_HEIGHT}, beam});
    }
  }
  if (nY > 0) {
    const double pitch = static_cast<double>(screen.bottom - screen.top) / nY;
    const int step = BeamNumberStep(pitch, L::MIN_LABEL_SPACING_Y);
    for (int beam = 0; beam < nY; beam += step) {
      const CellRect& cell = layout.yCells[static_cast<std::size_t>(beam)];
      const int half = L::MIN_LABEL_SPACING_Y / 2;
      layout.yLabels.push_back(
          {{yLeft - L::LABEL_WIDTH, cell.CenterY() - half, yLeft - 2, cell.CenterY() + half}, beam});
      layout.yCountLabels.push_back(
          {{yRight + 2, cell.CenterY() - half, yRight + L::LABEL_WIDTH, cell.CenterY() + half}, beam});
    }
  }
  return layout;
}

std::uint32_t StateColor(const CBeamGrid& grid, BeamAxis axis, int beam) {
  // Without a poll, every state cell is grey whatever the grid's blocked flags say.
  if (!grid.HasPoll()) return beamcolor::UNKNOWN;
  return grid.IsBlocked(axis, beam) ? beamcolor::BLOCKED : beamcolor::CLEAR;
}

std::uint32_t ShadeColor(BeamShade shade) {
  switch (shade) {
    case BeamShade::SELDOM:
      return beamcolor::SELDOM;
    case BeamShade::OFTEN:
      return beamcolor::OFTEN;
    case BeamShade::ALWAYS:
      return beamcolor::ALWAYS;
    case BeamShade::NEVER:
      // NEVER breaks out to the shared return, so any value not listed also gets the NEVER colour.
      break;
  }
  return beamcolor::NEVER;
}

}  // namespace suite
