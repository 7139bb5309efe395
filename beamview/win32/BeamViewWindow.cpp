// beamview's window.
#include <windows.h>

#include "BeamViewWindow.h"

#include <cstdio>
#include <string>
#include <vector>

#include "beamview/BeamRanges.h"
#include "beamview/BeamViewLayout.h"
#include "beamview/BeamViewRes.h"

namespace suite {

namespace {

// Inset of the panel's text and button from the panel's edges.
constexpr int PANEL_PADDING = 12;
// Height of one panel line; the half-line gaps below are 17 / 2 = 8 pixels.
constexpr int LINE_HEIGHT = 17;
constexpr int BUTTON_WIDTH = 120;
constexpr int BUTTON_HEIGHT = 26;

// Each call creates its brush and deletes it again, so repeated paints leave no brush behind.
void Fill(HDC dc, const CellRect& cell, std::uint32_t color) {
  RECT rect{cell.left, cell.top, cell.right, cell.bottom};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const CellRect& cell, std::uint32_t color) {
  RECT rect{cell.left, cell.top, cell.right, cell.bottom};
  HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

// DT_NOPREFIX draws '&' as itself instead of underlining the next character.
void Text(HDC dc, const CellRect& box, const std::string& text, UINT format) {
  RECT rect{box.left, box.top, box.right, box.bottom};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
}

// "%02x" pads to at least two digits: 10 gives "0x0a" and 300 gives "0x12c". A negative value
// shows as its unsigned bits, for example -1 gives "0xffffffff", which fits the buffer.
std::string Hex(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(value));
  return text;
}

// A cell wide enough for a frame gets one, so that neighbours of the same
// colour stay apart.
void DrawCell(HDC dc, const CellRect& cell, std::uint32_t color) {
  Fill(dc, cell, color);
  // FrameRect takes one pixel from each side, so a cell under 6 pixels across would lose most of
  // its colour to the frame.
  if (cell.right - cell.left >= 6 && cell.bottom - cell.top >= 6) Frame(dc, cell, 0x00A0A0A0);
}

}  // namespace

// Only references are kept: the model and the notes must outlive the window.
CBeamViewWindow::CBeamViewWindow(CBeamViewModel& model, CQuietMessageBoxes& notes,
                                 std::function<void()> onEndSession)
    : m_model(model), m_notes(notes), m_onEndSession(std::move(onEndSession)) {}

bool CBeamViewWindow::Create(HINSTANCE instance, int show) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BEAMVIEW));
  windowClass.hIconSm =
      static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_BEAMVIEW), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // No background brush: every pixel comes from the memory bitmap.
  windowClass.hbrBackground = nullptr;
  windowClass.lpszClassName = CLASS_NAME;
  // Registering fails when the class already exists, so a second Create in the same process
  // returns false here.
  if (!RegisterClassExA(&windowClass)) return false;
  // A stock font, which is never deleted.
  m_hFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Passing this as the creation parameter lets WindowProc bind the object at WM_NCCREATE, so
  // m_hWnd is set before this call even returns.
  m_hWnd = CreateWindowExA(0, CLASS_NAME, TITLE, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                           CW_USEDEFAULT, INITIAL_WIDTH, INITIAL_HEIGHT, nullptr, nullptr, instance, this);
  if (m_hWnd == nullptr) return false;
  m_hResetButton = CreateWindowExA(
      0, "BUTTON", "Reset counts", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, BUTTON_WIDTH,
      BUTTON_HEIGHT, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_RESET_COUNTS)), instance, nullptr);
  // Without WM_SETFONT the button would draw its label in the system font rather than the panel's
  // font.
  if (m_hResetButton != nullptr) SendMessageA(m_hResetButton, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
  // Placed now because the client size is only known once the window exists. WM_SIZE moves it
  // again later.
  PlaceButton();
  // WM_TIMER arrives every REFRESH_MS and repaints even when the worker posts nothing.
  SetTimer(m_hWnd, REFRESH_TIMER_ID, REFRESH_MS, nullptr);
  ShowWindow(m_hWnd, show);
  // Forces the first WM_PAINT now instead of waiting for the queue to empty.
  UpdateWindow(m_hWnd);
  return true;
}

void CBeamViewWindow::NotifyChanged() {
  // One message in the queue is enough: the paint reads the newest state.
  if (InterlockedExchange(&m_nChangePending, 1) == 0) {
    // The flag goes from 0 to 1 for only one caller, which then posts. If the post fails, the flag
    // is cleared, so a later change can post again.
    if (!PostMessageA(m_hWnd, WM_MODEL_CHANGED, 0, 0)) InterlockedExchange(&m_nChangePending, 0);
  }
}

LRESULT CALLBACK CBeamViewWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE carries the creation parameters. Messages sent before it find no object and go to
  // DefWindowProcA.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* self = static_cast<CBeamViewWindow*>(create->lpCreateParams);
    self->m_hWnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CBeamViewWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT CBeamViewWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // The paint covers every pixel from its memory bitmap: no erase, no flicker.
      return 1;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SIZE:
      PlaceButton();
      InvalidateRect(m_hWnd, nullptr, FALSE);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // The minimum size leaves room for the panel plus 420 pixels of screen, and 460 pixels of
      // height.
      info->ptMinTrackSize.x = BeamViewLayout::PANEL_WIDTH + 420;
      info->ptMinTrackSize.y = 460;
      return 0;
    }
    case WM_MODEL_CHANGED:
    case WM_TIMER:
      // The flag is cleared before the repaint is asked for, so a change reported after this point
      // posts a new message. Repeated invalidations merge into one WM_PAINT.
      InterlockedExchange(&m_nChangePending, 0);
      InvalidateRect(m_hWnd, nullptr, FALSE);
      return 0;
    case WM_COMMAND:
      // Only clicks on the reset button are handled; any other command goes to DefWindowProcA.
      if (LOWORD(wParam) == IDC_RESET_COUNTS && HIWORD(wParam) == BN_CLICKED) {
        m_model.ResetCounts();
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
      }
      break;
    case WM_ENDSESSION:
      // A nonzero wParam means the session really ends; zero means the end was cancelled and
      // nothing is done.
      if (wParam && m_onEndSession) m_onEndSession();
      return 0;
    case WM_DESTROY:
      // PostQuitMessage makes GetMessage return 0 and ends the message loop.
      KillTimer(m_hWnd, REFRESH_TIMER_ID);
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

void CBeamViewWindow::PlaceButton() {
  if (m_hResetButton == nullptr) return;
  RECT client;
  GetClientRect(m_hWnd, &client);
  // The button sits at the panel's bottom-left corner, with the panel PANEL_WIDTH wide at the
  // right edge. For a 1000 x 700 client, y = 700 - 12 - 26 = 662 and x = 1000 - PANEL_WIDTH + 12.
  const int x = client.right - BeamViewLayout::PANEL_WIDTH + PANEL_PADDING;
  const int y = client.bottom - PANEL_PADDING - BUTTON_HEIGHT;
  SetWindowPos(m_hResetButton, nullptr, x, y, BUTTON_WIDTH, BUTTON_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBeamViewWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  RECT client;
  GetClientRect(m_hWnd, &client);
  // A minimized window has a zero client size; clamping to 1 keeps the bitmap's size positive.
  const int width = client.right > 0 ? client.right : 1;
  const int height = client.bottom > 0 ? client.bottom : 1;
  HDC memory = CreateCompatibleDC(dc);
  // Made compatible with the window's DC, not the memory DC, whose default bitmap is monochrome.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  if (memory != nullptr && bitmap != nullptr) {
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    Draw(memory, width, height);
    // The whole picture reaches the screen in one copy, so a half-drawn frame is never seen.
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // The old bitmap goes back first, because a bitmap still selected into a DC cannot be deleted.
    SelectObject(memory, oldBitmap);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (memory != nullptr) DeleteDC(memory);
  // EndPaint runs even when drawing failed, so the invalid region is validated and no paint loop
  // follows.
  EndPaint(m_hWnd, &paint);
}

void CBeamViewWindow::Draw(HDC dc, int width, int height) {
  // A copy of the model is painted, so the worker may change the model meanwhile.
  const BeamViewSnapshot snapshot = m_model.GetSnapshot();
  const CBeamGrid& grid = snapshot.grid;
  const int nX = grid.GetBeamCount(BeamAxis::X);
  const int nY = grid.GetBeamCount(BeamAxis::Y);
  // Cells and labels come from the client size and the beam counts. The cell vectors are indexed
  // up to nX and nY below, so the layout must hold that many.
  const BeamViewLayout layout = LayOutBeamView(width, height, nX, nY);
  HGDIOBJ oldFont = SelectObject(dc, m_hFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, beamcolor::TEXT);

  Fill(dc, {0, 0, width, height}, beamcolor::BACKGROUND);
  Fill(dc, layout.screen, beamcolor::SCREEN);
  Frame(dc, layout.screen, 0x00C0C0C0);
  // With no beams known there are no cells to draw, so the status text is centred in the screen
  // instead.
  if (nX == 0 && nY == 0) {
    Text(dc, layout.screen, snapshot.statusText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

  // Each blocked beam also crosses the screen, where a finger would meet it.
  HPEN pen = CreatePen(PS_SOLID, 3, beamcolor::BLOCKED_LINE);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  for (int i = 0; i < nX; ++i) {
    if (!grid.IsBlocked(BeamAxis::X, i)) continue;
    // The line for an X beam runs down the screen at its cell's centre, 2 pixels short of each
    // edge.
    const int x = layout.xCells[static_cast<std::size_t>(i)].CenterX();
    MoveToEx(dc, x, layout.screen.top + 2, nullptr);
    LineTo(dc, x, layout.screen.bottom - 2);
  }
  for (int j = 0; j < nY; ++j) {
    if (!grid.IsBlocked(BeamAxis::Y, j)) continue;
    const int y = layout.yCells[static_cast<std::size_t>(j)].CenterY();
    MoveToEx(dc, layout.screen.left + 2, y, nullptr);
    LineTo(dc, layout.screen.right - 2, y);
  }
  // The old pen goes back before the new one is deleted, for the same reason as the bitmap.
  SelectObject(dc, oldPen);
  DeleteObject(pen);

  for (int i = 0; i < nX; ++i) {
    const auto at = static_cast<std::size_t>(i);
    DrawCell(dc, layout.xCells[at], StateColor(grid, BeamAxis::X, i));
    DrawCell(dc, layout.xCountCells[at], ShadeColor(grid.GetShade(BeamAxis::X, i)));
  }
  for (int j = 0; j < nY; ++j) {
    const auto at = static_cast<std::size_t>(j);
    DrawCell(dc, layout.yCells[at], StateColor(grid, BeamAxis::Y, j));
    DrawCell(dc, layout.yCountCells[at], ShadeColor(grid.GetShade(BeamAxis::Y, j)));
  }
  // X labels and X count labels are centred. Y labels are right-aligned and Y count labels
  // left-aligned.
  for (const auto* labels : {&layout.xLabels, &layout.xCountLabels}) {
    for (const BeamNumberLabel& label : *labels) {
      Text(dc, label.box, std::to_string(label.beam), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  for (const BeamNumberLabel& label : layout.yLabels) {
    Text(dc, label.box, std::to_string(label.beam), DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  for (const BeamNumberLabel& label : layout.yCountLabels) {
    Text(dc, label.box, std::to_string(label.beam), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }

  RECT panel{layout.panel.left, layout.panel.top, layout.panel.right, layout.panel.bottom};
  DrawPanel(dc, snapshot, panel);
  // The font the DC had before is restored.
  SelectObject(dc, oldFont);
}

void CBeamViewWindow::DrawPanel(HDC dc, const BeamViewSnapshot& snapshot, const RECT& panel) {
  const CBeamGrid& grid = snapshot.grid;
  Fill(dc, {panel.left, panel.top, panel.right, panel.bottom}, 0x00F0F0F0);
  const int left = panel.left + PANEL_PADDING;
  const int right = panel.right - PANEL_PADDING;
  int y = panel.top + PANEL_PADDING;
  // Draws one line, cut with an ellipsis when too wide, and moves y down one LINE_HEIGHT.
  const auto line = [&](const std::string& text) {
    Text(dc, {left, y, right, y + LINE_HEIGHT}, text, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
    y += LINE_HEIGHT;
  };
  // An empty connection string counts as no controller found, and the connection and type show
  // "-".
  const bool known = !grid.GetConnection().empty();
  const bool polled = grid.HasPoll();

  // The status may take more than one line.
  RECT status{left, y, right, y + 3 * LINE_HEIGHT};
  // The status gets a fixed three-line box. DrawTextA clips to it, so any further lines are cut
  // off.
  DrawTextA(dc, snapshot.statusText.c_str(), -1, &status, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  y += 3 * LINE_HEIGHT;

  line("Connection: " + (known ? grid.GetConnection() : std::string("-")));
  line("Controller type: " + (known ? Hex(grid.GetType()) : std::string("-")));
  // Shown once a poll has happened or X beams are known, for example "Beams: 32 x 24"; otherwise
  // "-".
  line("Beams: " + (polled || grid.GetBeamCount(BeamAxis::X) > 0
                        ? std::to_string(grid.GetBeamCount(BeamAxis::X)) + " x " +
                              std::to_string(grid.GetBeamCount(BeamAxis::Y))
                        : std::string("-")));
  y += LINE_HEIGHT / 2;
  line("Blocked X: " + std::to_string(grid.GetBlockedCount(BeamAxis::X)) + "  (" +
       grid.GetBlockedRanges(BeamAxis::X) + ")");
  line("Blocked Y: " + std::to_string(grid.GetBlockedCount(BeamAxis::Y)) + "  (" +
       grid.GetBlockedRanges(BeamAxis::Y) + ")");
  line("Longest run: X " + std::to_string(grid.GetLongestRun(BeamAxis::X)) + ", Y " +
       std::to_string(grid.GetLongestRun(BeamAxis::Y)));
  line("Longest run as the monitor counts it: " + std::to_string(grid.GetLongestRunAcross()));
  y += LINE_HEIGHT / 2;
  line("Polls counted: " + std::to_string(grid.GetPollCount()));
  line("Last poll: " + (polled ? std::to_string(snapshot.lastPollMs) + " ms" : std::string("-")));
  y += LINE_HEIGHT / 2;

  line("Blocked polls per beam (bottom, right):");
  const struct {
    BeamShade shade;
    const char* text;
  } legend[] = {{BeamShade::NEVER, "never"},
                {BeamShade::SELDOM, "now and then (at most half)"},
                {BeamShade::OFTEN, "more often than not"},
                {BeamShade::ALWAYS, "in every poll"}};
  for (const auto& entry : legend) {
    // The swatch is 14 x 12 pixels, 2 pixels below the line's top, and is drawn with the same cell
    // colours.
    DrawCell(dc, {left, y + 2, left + 14, y + 14}, ShadeColor(entry.shade));
    Text(dc, {left + 20, y, right, y + LINE_HEIGHT}, entry.text, DT_LEFT | DT_SINGLELINE);
    y += LINE_HEIGHT;
  }
  y += LINE_HEIGHT / 2;
  if (snapshot.monitorRunning) line("The Blocked Beam Monitor takes turns with this view on the controller.");
  // Only the newest kept note is shown, in up to three lines below the rest.
  const std::vector<std::string> notes = m_notes.GetNotes();
  if (!notes.empty()) {
    RECT note{left, y, right, y + 3 * LINE_HEIGHT};
    DrawTextA(dc, notes.back().c_str(), -1, &note, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  }
}

}  // namespace suite
