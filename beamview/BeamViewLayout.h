// Where the live view draws what: a cell per beam laid out as the beams sit
// around the screen (X beams along the top, from beam 0 at the left; Y
// beams down the left side, from beam 0 at the top, as the monitor's alert
// places them), the shaded per-beam counts on the opposite sides, the beam
// numbers at regular steps, and the side panel. Shared by the window and
// the Wine test that reads the cells back as pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "beamview/BeamGrid.h"

namespace suite {

struct CellRect {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0;
  int CenterX() const { return (left + right) / 2; }
  int CenterY() const { return (top + bottom) / 2; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct BeamNumberLabel {
  CellRect box;
  int beam = 0;
};

struct BeamViewLayout {
  static constexpr int PANEL_WIDTH = 260;
  static constexpr int MARGIN = 6;
  static constexpr int LABEL_HEIGHT = 14;  // beam numbers above and below
  static constexpr int LABEL_WIDTH = 26;   // beam numbers left and right
  static constexpr int CELL_DEPTH = 20;    // a state cell across its edge
  static constexpr int COUNT_DEPTH = 14;   // a count cell across its edge
  static constexpr int GAP = 4;
  // Numbers at least this far apart.
  static constexpr int MIN_LABEL_SPACING_X = 28;
  static constexpr int MIN_LABEL_SPACING_Y = 16;

  CellRect beamArea;  // everything left of the panel
  CellRect screen;    // the screen inside the cells; blocked beams cross it
  CellRect panel;
  std::vector<CellRect> xCells;          // the state of each X beam, along the top
  std::vector<CellRect> yCells;          // the state of each Y beam, down the left
  std::vector<CellRect> xCountCells;     // the shaded count of each X beam, along the bottom
  std::vector<CellRect> yCountCells;     // the shaded count of each Y beam, down the right
  std::vector<BeamNumberLabel> xLabels;  // above the X cells (and again below the counts)
  std::vector<BeamNumberLabel> xCountLabels;
  std::vector<BeamNumberLabel> yLabels;  // left of the Y cells (and right of the counts)
  std::vector<BeamNumberLabel> yCountLabels;
};

// The layout of a client area of width x height for nX and nY beams (each
// 0 .. 255). Cells of an axis are as wide as the room allows, at least one
// pixel; every cell lies inside beamArea and no two overlap.
BeamViewLayout LayOutBeamView(int width, int height, int nX, int nY);

// The step between numbered beams: the smallest of 1, 2, 5, 10, 20, 50, 100
// (then 200) that puts numbers at least minSpacing pixels apart on cells of
// this pitch (pixels per beam).
int BeamNumberStep(double pitch, int minSpacing);

// Colours, 0x00BBGGRR as GDI takes them.
namespace beamcolor {
constexpr std::uint32_t BLOCKED = 0x00202020;  // a blocked beam: dark
constexpr std::uint32_t CLEAR = 0x00D8F0D8;    // a clear beam: light green
constexpr std::uint32_t UNKNOWN = 0x00E0E0E0;  // no poll answered: light grey
constexpr std::uint32_t NEVER = 0x00F8F8F8;    // count: never blocked
constexpr std::uint32_t SELDOM = 0x0060D0FF;   // count: now and then (yellow)
constexpr std::uint32_t OFTEN = 0x000080FF;    // count: more often than not (orange)
constexpr std::uint32_t ALWAYS = 0x00000090;   // count: in every poll (dark red)
constexpr std::uint32_t BACKGROUND = 0x00FFFFFF;
constexpr std::uint32_t SCREEN = 0x00F4F4F4;
constexpr std::uint32_t BLOCKED_LINE = 0x00404040;
constexpr std::uint32_t TEXT = 0x00000000;
constexpr std::uint32_t SCREEN_FRAME = 0x00C0C0C0;
constexpr std::uint32_t CELL_FRAME = 0x00A0A0A0;  // around a cell wide enough for one
constexpr std::uint32_t PANEL = 0x00F0F0F0;
}  // namespace beamcolor

// The colour of a state cell: blocked, clear, or unknown without a poll.
std::uint32_t StateColor(const CBeamGrid& grid, BeamAxis axis, int beam);
std::uint32_t ShadeColor(BeamShade shade);

}  // namespace suite
