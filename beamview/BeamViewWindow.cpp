// beamview's window: what it draws, computed from a snapshot of the model.
#include "beamview/BeamViewWindow.h"

#include <utility>

#include "beamview/BeamViewPanel.h"
#include "beamview/BeamViewRes.h"

namespace suite {

namespace {

// No background brush: every pixel comes from the buffered paint.
const WindowClassSpec BEAM_VIEW_CLASS{CBeamViewWindow::CLASS_NAME, 0, ClassCursor::ARROW, ClassBackground::BUFFERED,
                                      IDI_BEAMVIEW};

// The pen width, in pixels, of each line drawn across the screen for a blocked beam.
constexpr int BLOCKED_LINE_WIDTH = 3;
// A cell at least this wide and high gets a frame, so that neighbours of
// the same colour stay apart.
constexpr int FRAMED_CELL = 6;
// The legend's swatch, within its line.
constexpr int SWATCH_TOP = 2;
// With SWATCH_TOP at 2, the swatch spans 14 by 12 pixels, at least FRAMED_CELL both ways, so
// DrawCell also frames it.
constexpr int SWATCH_WIDTH = 14;
constexpr int SWATCH_BOTTOM = 14;
// The legend's text starts 20 pixels into the line, which leaves 6 pixels between it and the
// 14-pixel swatch.
constexpr int LEGEND_TEXT_LEFT = 20;

Rect ToRect(const CellRect& cell) { return Rect{cell.left, cell.top, cell.right, cell.bottom}; }

// Fills the cell, then frames it only when it is at least FRAMED_CELL both ways: a 5 by 10 cell
// gets no frame, a 6 by 6 cell does.
void DrawCell(IPaintSurface& surface, const Rect& cell, std::uint32_t color) {
  surface.FillRect(cell, color);
  if (cell.right - cell.left >= FRAMED_CELL && cell.bottom - cell.top >= FRAMED_CELL) {
    surface.FrameRect(cell, beamcolor::CELL_FRAME);
  }
}

void PutText(IPaintSurface& surface, const Rect& box, const std::string& text, unsigned format) {
  surface.DrawBoxText(box, text, format, beamcolor::TEXT);
}

// Each blocked beam also crosses the screen, where a finger would meet it.
void DrawBlockedLines(IPaintSurface& surface, const CBeamGrid& grid, const BeamViewLayout& layout) {
  // All segments are gathered first so that the surface draws them in one call with one width and
  // colour; with no beam blocked nothing is drawn.
  std::vector<LineSegment> lines;
  const CellRect& screen = layout.screen;
  for (int i = 0; i < grid.GetBeamCount(BeamAxis::X); ++i) {
    if (!grid.IsBlocked(BeamAxis::X, i)) continue;
    // Indexing the layout's cells by beam number relies on the layout being built for the grid's
    // own beam counts, as OnPaint does from one snapshot.
    const int x = layout.xCells[static_cast<std::size_t>(i)].CenterX();
    // Each line ends 2 pixels inside the screen's rectangle at both ends, so it stays within the
    // screen's frame.
    lines.push_back({{x, screen.top + 2}, {x, screen.bottom - 2}});
  }
  for (int j = 0; j < grid.GetBeamCount(BeamAxis::Y); ++j) {
    if (!grid.IsBlocked(BeamAxis::Y, j)) continue;
    const int y = layout.yCells[static_cast<std::size_t>(j)].CenterY();
    lines.push_back({{screen.left + 2, y}, {screen.right - 2, y}});
  }
  if (!lines.empty()) surface.DrawLines(lines.data(), lines.size(), BLOCKED_LINE_WIDTH, beamcolor::BLOCKED_LINE);
}

// Each beam gets two cells: one in its state's colour and one in the colour of its count's shade,
// the same shades the panel's legend explains.
void DrawBeams(IPaintSurface& surface, const CBeamGrid& grid, const BeamViewLayout& layout) {
  for (int i = 0; i < grid.GetBeamCount(BeamAxis::X); ++i) {
    const auto at = static_cast<std::size_t>(i);
    DrawCell(surface, ToRect(layout.xCells[at]), StateColor(grid, BeamAxis::X, i));
    DrawCell(surface, ToRect(layout.xCountCells[at]), ShadeColor(grid.GetShade(BeamAxis::X, i)));
  }
  for (int j = 0; j < grid.GetBeamCount(BeamAxis::Y); ++j) {
    const auto at = static_cast<std::size_t>(j);
    DrawCell(surface, ToRect(layout.yCells[at]), StateColor(grid, BeamAxis::Y, j));
    DrawCell(surface, ToRect(layout.yCountCells[at]), ShadeColor(grid.GetShade(BeamAxis::Y, j)));
  }
  // X labels are centred in their boxes; Y labels are aligned right and Y count labels left. All
  // of them sit on one line, centred vertically.
  const unsigned oneLine = dt::VCENTER | dt::SINGLE_LINE;
  for (const auto* labels : {&layout.xLabels, &layout.xCountLabels}) {
    for (const BeamNumberLabel& label : *labels) {
      PutText(surface, ToRect(label.box), std::to_string(label.beam), dt::CENTER | oneLine);
    }
  }
  for (const BeamNumberLabel& label : layout.yLabels) {
    PutText(surface, ToRect(label.box), std::to_string(label.beam), dt::RIGHT | oneLine);
  }
  for (const BeamNumberLabel& label : layout.yCountLabels) {
    PutText(surface, ToRect(label.box), std::to_string(label.beam), dt::LEFT | oneLine);
  }
}

// Lines are placed from the top down, starting PADDING (12) pixels below the panel's top, each
// advancing y by its kind's height. A GAP draws nothing but still takes its space.
void DrawPanel(IPaintSurface& surface, const CellRect& panel, const std::vector<PanelLine>& lines) {
  surface.FillRect(ToRect(panel), beamcolor::PANEL);
  const int left = panel.left + beampanel::PADDING;
  const int right = panel.right - beampanel::PADDING;
  int y = panel.top + beampanel::PADDING;
  for (const PanelLine& line : lines) {
    const int height = PanelLineHeight(line.kind);
    switch (line.kind) {
      case PanelLineKind::STATUS:
      case PanelLineKind::NOTE:
        // STATUS and NOTE boxes break at words within their height; TEXT lines are cut with an
        // ellipsis at the right padding instead.
        PutText(surface, {left, y, right, y + height}, line.text, dt::LEFT | dt::WORD_BREAK);
        break;
      case PanelLineKind::TEXT:
        PutText(surface, {left, y, right, y + height}, line.text, dt::LEFT | dt::SINGLE_LINE | dt::END_ELLIPSIS);
        break;
      case PanelLineKind::LEGEND:
        DrawCell(surface, {left, y + SWATCH_TOP, left + SWATCH_WIDTH, y + SWATCH_BOTTOM}, ShadeColor(line.shade));
        PutText(surface, {left + LEGEND_TEXT_LEFT, y, right, y + height}, line.text, dt::LEFT | dt::SINGLE_LINE);
        break;
      case PanelLineKind::GAP:
        break;
    }
    y += height;
  }
}

}  // namespace

// The model and the notes are held by reference and must outlive the window.
CBeamViewWindow::CBeamViewWindow(IWindowHost& host, CBeamViewModel& model, CQuietMessageBoxes& notes,
                                 std::function<void()> onEndSession)
    : CWindow(host), m_model(model), m_notes(notes), m_onEndSession(std::move(onEndSession)) {}

bool CBeamViewWindow::Create(int showCommand) {
  WindowSpec shape;
  shape.title = TITLE;
  shape.style = ws::OVERLAPPED_WINDOW | ws::CLIP_CHILDREN;
  shape.x = USE_DEFAULT_POSITION;
  shape.y = USE_DEFAULT_POSITION;
  shape.width = INITIAL_WIDTH;
  shape.height = INITIAL_HEIGHT;
  const WindowHandle window = m_host.CreateBoundWindow(*this, BEAM_VIEW_CLASS, shape);
  if (window == NO_HANDLE) return false;
  // Set only here, on the window's thread. Until then NotifyChanged returns at once, so a worker
  // started before Create posts nothing.
  m_hNotifyTarget = window;
  // Without its button the view still shows the beams.
  m_hResetButton = m_host.CreateButton(window, IDC_RESET_COUNTS, RESET_COUNTS_TEXT,
                                       ResetButtonPlace(m_host.GetClientSize(window)));
  // Repaints every REFRESH_MS (500 ms) even without a change, so a search's count-down keeps
  // moving.
  m_host.StartTimer(window, REFRESH_TIMER_ID, REFRESH_MS);
  m_host.ShowWindow(window, showCommand);
  return true;
}

void CBeamViewWindow::NotifyChanged() {
  if (m_hNotifyTarget == NO_HANDLE) return;
  // One message in the queue is enough: the paint reads the newest state.
  if (m_bChangePending.exchange(true)) return;
  // When the post fails, the flag is cleared so that a later change can post again rather than
  // wait for the timer to clear it.
  if (!m_host.PostAppEvent(m_hNotifyTarget, MODEL_CHANGED)) m_bChangePending = false;
}

// For a 1000 by 700 client, y is 700 - 12 - 26 = 662, so the button's bottom sits 12 pixels above
// the window's foot, and its left edge sits 12 pixels into the panel.
Rect CBeamViewWindow::ResetButtonPlace(Point clientSize) {
  const int x = clientSize.x - BeamViewLayout::PANEL_WIDTH + beampanel::PADDING;
  const int y = clientSize.y - beampanel::PADDING - BUTTON_HEIGHT;
  return Rect{x, y, x + BUTTON_WIDTH, y + BUTTON_HEIGHT};
}

void CBeamViewWindow::Repaint() {
  // Does nothing before the window exists.
  if (GetSafeHwnd() != NO_HANDLE) m_host.InvalidateAll(GetSafeHwnd(), false);
}

bool CBeamViewWindow::OnTimer(std::uintptr_t id) {
  if (id != REFRESH_TIMER_ID) return false;
  // The timer's paint reads the newest state as well, so the flag is cleared here too, and the
  // worker may post again.
  m_bChangePending = false;
  Repaint();
  return true;
}

bool CBeamViewWindow::OnAppEvent(unsigned code) {
  if (code != MODEL_CHANGED) return false;
  // Cleared before the paint reads the model: a change after this posts again.
  m_bChangePending = false;
  Repaint();
  return true;
}

bool CBeamViewWindow::OnButtonClicked(int id) {
  if (id != IDC_RESET_COUNTS) return false;
  // The counts are reset in the model, then repainted at once rather than waiting for the worker's
  // next step.
  m_model.ResetCounts();
  Repaint();
  return true;
}

bool CBeamViewWindow::OnSize(Point clientSize) {
  // The button follows the foot of the panel as the window resizes; it is skipped when it was
  // never created.
  if (m_hResetButton != NO_HANDLE) m_host.MoveChild(m_hResetButton, ResetButtonPlace(clientSize));
  Repaint();
  return true;
}

void CBeamViewWindow::OnGetMinMaxInfo(MinMaxInfo& info) { info.minTrackSize = Point{MIN_WIDTH, MIN_HEIGHT}; }

void CBeamViewWindow::OnClose() {
  if (m_onEndSession) m_onEndSession();
}

// The callback runs only when the session really ends; when ending is false, the worker keeps
// running. True is returned either way.
bool CBeamViewWindow::OnEndSession(bool ending) {
  if (ending && m_onEndSession) m_onEndSession();
  return true;
}

void CBeamViewWindow::OnPaint(IPaintSurface& surface) {
  const Point size = m_host.GetClientSize(GetSafeHwnd());
  // Each size is clamped to at least 1, so a 0 by 0 client, as when minimised, still gets a valid
  // layout and fill.
  const int width = size.x > 0 ? size.x : 1;
  const int height = size.y > 0 ? size.y : 1;
  // A single copy per paint: the grid, the status text and the panel all come from it, so they
  // agree even while the worker changes the model.
  const BeamViewSnapshot snapshot = m_model.GetSnapshot();
  const CBeamGrid& grid = snapshot.grid;
  const int nX = grid.GetBeamCount(BeamAxis::X);
  const int nY = grid.GetBeamCount(BeamAxis::Y);
  const BeamViewLayout layout = LayOutBeamView(width, height, nX, nY);

  surface.SetFont(Font::GUI);
  surface.FillRect({0, 0, width, height}, beamcolor::BACKGROUND);
  surface.FillRect(ToRect(layout.screen), beamcolor::SCREEN);
  surface.FrameRect(ToRect(layout.screen), beamcolor::SCREEN_FRAME);
  // With no beams on either axis, the status text is shown centred in the screen instead.
  if (nX == 0 && nY == 0) {
    PutText(surface, ToRect(layout.screen), snapshot.statusText, dt::CENTER | dt::VCENTER | dt::SINGLE_LINE);
  }
  // The blocked lines go before the beams, so any cell or label that overlaps a line is painted
  // over it.
  DrawBlockedLines(surface, grid, layout);
  DrawBeams(surface, grid, layout);

  // The monitor's lines take the place of the status lines; the notes are read under the notes
  // object's own lock.
  DrawPanel(surface, layout.panel, BeamViewPanelLines(snapshot, BeamViewMonitorLines(snapshot), m_notes.GetNotes()));
}

// Ending the loop with 0 is what makes the program finish once its window is gone.
void CBeamViewWindow::PostNcDestroy() { m_host.EndMessageLoop(0); }

}  // namespace suite
