// The blocked-beam alert window: geometry, drawing and closing.
#include "monitor/BlockedBeams.h"

#include <algorithm>

namespace suite {

namespace {

// Drawing sizes, in pixels of the drawing area.
constexpr int ARROW_LENGTH = 20;
constexpr int ARROW_HALF_WIDTH = 5;
constexpr int CROSS_INSET = 5;
constexpr int PEN_WIDTH = 3;
constexpr std::uint32_t BLACK = 0x000000;
// The resize after creation asks for more than fits; the size limits of
// OnGetMinMaxInfo cut it to caption + screen height.
constexpr int EXTRA_HEIGHT = 100;

// The class takes the close button away, so the window is closed only through its drawn close box.
const WindowClassSpec ALERT_CLASS{"QuelvarBlockedBeams", cs::NO_CLOSE, ClassCursor::ARROW, ClassBackground::WHITE};

int CountWithin(int count) { return std::clamp(count, 0, CBlockedBeams::MAX_BEAMS); }

// Zeros every slot past count, so flags left from an earlier SetBeams with more beams are never
// drawn; a null from leaves all flags 0.
void CopyFlags(std::array<std::int32_t, CBlockedBeams::MAX_BEAMS>& to, const std::int32_t* from, int count) {
  if (count > 0 && from != nullptr) std::copy(from, from + count, to.begin());
  std::fill(to.begin() + count, to.end(), 0);
}

}  // namespace

// gapStart is the last blocked index seen, previous the index just before the current one; a
// stretch runs from gapStart up to the beam before the next blocked one. With count 5, flags
// {0,1,0,0,1} and spacing 100, the best stretch is 1..3, its centre 2, and position 200 - 25 =
// 175. With nothing blocked the stretch is the whole axis. Because the test is a strict >, the
// first of equally wide stretches wins.
int PlaceCloseBox(const std::int32_t* flags, int count, double spacing, int extent) {
  int gapStart = 0;
  int previous = 0;
  int bestStart = 0;
  int bestEnd = 0;
  for (int i = 0; i < count; ++i) {
    if (flags[i] == 1) {
      if (previous - gapStart > bestEnd - bestStart) {
        bestStart = gapStart;
        bestEnd = previous;
      }
      gapStart = i;
    }
    previous = i;
  }
  // Closes the last stretch, which runs to count - 1 with no blocked beam after it.
  if (previous - gapStart > bestEnd - bestStart) {
    bestStart = gapStart;
    bestEnd = previous;
  }
  double centre = bestStart + (bestEnd - bestStart) * 0.5;
  int position = static_cast<int>(centre * spacing - CBlockedBeams::CLOSE_BOX_SIZE / 2);
  if (position < 0) position = 0;
  if (position + CBlockedBeams::CLOSE_BOX_SIZE > extent) position = extent - CBlockedBeams::CLOSE_BOX_SIZE;
  return position;
}

// The drawing area is the screen less a dialog frame on each side; the close box starts at the
// right edge, top row, until SetBeams places it.
CBlockedBeams::CBlockedBeams(IWindowHost& host, ISystemInfo& systemInfo)
    : CWindow(host),
      m_systemInfo(systemInfo),
      m_nWidth(systemInfo.GetSystemMetrics(Metric::CX_SCREEN) -
               2 * systemInfo.GetSystemMetrics(Metric::CX_DLG_FRAME)),
      m_nHeight(systemInfo.GetSystemMetrics(Metric::CY_SCREEN) -
                2 * systemInfo.GetSystemMetrics(Metric::CY_DLG_FRAME)),
      m_nBoxX(m_nWidth - CLOSE_BOX_SIZE) {}

CBlockedBeams::~CBlockedBeams() = default;

bool CBlockedBeams::Create(IBlockedBeamsParent* owner) {
  m_pParent = owner;
  const int screenWidth = m_systemInfo.GetSystemMetrics(Metric::CX_SCREEN);
  const int screenHeight = m_systemInfo.GetSystemMetrics(Metric::CY_SCREEN);
  const int caption = m_systemInfo.GetSystemMetrics(Metric::CY_CAPTION);
  // The caption bar lies just above the screen, so the drawing area fills it.
  const int height = screenHeight - m_systemInfo.GetSystemMetrics(Metric::CX_DLG_FRAME) + caption;
  WindowSpec shape;
  shape.exStyle = ws::EX_TOPMOST;
  shape.title = TITLE;
  shape.style = ws::VISIBLE;
  shape.y = -caption;
  shape.width = screenWidth;
  shape.height = height;
  shape.owner = owner ? owner->GetOwnerWindow() : NO_HANDLE;
  if (m_host.CreateBoundWindow(*this, ALERT_CLASS, shape) == NO_HANDLE) return false;
  // In that example this asks for 884; OnGetMinMaxInfo holds the window to 19 + 768 = 787.
  m_host.ResizeWindow(GetSafeHwnd(), screenWidth, height + EXTRA_HEIGHT);
  return true;
}

bool CBlockedBeams::SetBeams(int countX, const std::int32_t* flagsX, int countY, const std::int32_t* flagsY) {
  m_nX = CountWithin(countX);
  m_nY = CountWithin(countY);
  CopyFlags(m_xFlags, flagsX, m_nX);
  CopyFlags(m_yFlags, flagsY, m_nY);
  // Spacing needs at least two beams per axis; otherwise the previous spacing and box position
  // stay. With 11 beams over a 1000-pixel width, beam i lies at x = 100 * i and the last one on
  // the right edge.
  if (m_nX > 1 && m_nY > 1) {
    m_dSpacingX = static_cast<double>(m_nWidth) / (m_nX - 1);
    m_dSpacingY = static_cast<double>(m_nHeight) / (m_nY - 1);
    m_nBoxX = PlaceCloseBox(m_xFlags.data(), m_nX, m_dSpacingX, m_nWidth);
    m_nBoxY = PlaceCloseBox(m_yFlags.data(), m_nY, m_dSpacingY, m_nHeight);
  }
  // Repaints only once the window exists; true is returned in every case.
  if (GetSafeHwnd() != NO_HANDLE) m_host.InvalidateAll(GetSafeHwnd(), true);
  return true;
}

void CBlockedBeams::OnGetMinMaxInfo(MinMaxInfo& info) {
  const Point largest{
      m_systemInfo.GetSystemMetrics(Metric::CX_SCREEN),
      m_systemInfo.GetSystemMetrics(Metric::CY_CAPTION) + m_systemInfo.GetSystemMetrics(Metric::CY_SCREEN)};
  info.maxSize = largest;
  info.maxTrackSize = largest;
}

// Each blocked beam adds 5 segments: the full-length line plus two arrowhead strokes at each end.
// X beams are vertical, Y beams horizontal.
void CBlockedBeams::AddBeamLines(std::vector<LineSegment>& lines) const {
  for (int i = 0; i < m_nX; ++i) {
    if (m_xFlags[i] != 1) continue;
    const int x = static_cast<int>(i * m_dSpacingX);
    lines.push_back({{x, 0}, {x, m_nHeight}});
    lines.push_back({{x, 0}, {x + ARROW_HALF_WIDTH, ARROW_LENGTH}});
    lines.push_back({{x, 0}, {x - ARROW_HALF_WIDTH, ARROW_LENGTH}});
    lines.push_back({{x, m_nHeight}, {x + ARROW_HALF_WIDTH, m_nHeight - ARROW_LENGTH}});
    lines.push_back({{x, m_nHeight}, {x - ARROW_HALF_WIDTH, m_nHeight - ARROW_LENGTH}});
  }
  for (int j = 0; j < m_nY; ++j) {
    if (m_yFlags[j] != 1) continue;
    const int y = static_cast<int>(j * m_dSpacingY);
    lines.push_back({{0, y}, {m_nWidth, y}});
    lines.push_back({{0, y}, {ARROW_LENGTH, y + ARROW_HALF_WIDTH}});
    lines.push_back({{0, y}, {ARROW_LENGTH, y - ARROW_HALF_WIDTH}});
    lines.push_back({{m_nWidth, y}, {m_nWidth - ARROW_LENGTH, y + ARROW_HALF_WIDTH}});
    lines.push_back({{m_nWidth, y}, {m_nWidth - ARROW_LENGTH, y - ARROW_HALF_WIDTH}});
  }
}

void CBlockedBeams::OnPaint(IPaintSurface& surface) {
  // With no beams on either axis nothing is drawn, not even the close box.
  if (m_nX == 0 || m_nY == 0) return;
  std::vector<LineSegment> lines;
  // 5 segments per beam at most, plus 4 for the box outline and 2 for its cross.
  lines.reserve(5 * static_cast<std::size_t>(m_nX + m_nY) + 6);
  AddBeamLines(lines);
  const int bx = m_nBoxX;
  const int by = m_nBoxY;
  const int size = CLOSE_BOX_SIZE;
  lines.push_back({{bx, by}, {bx + size, by}});
  lines.push_back({{bx + size, by}, {bx + size, by + size}});
  lines.push_back({{bx + size, by + size}, {bx, by + size}});
  lines.push_back({{bx, by + size}, {bx, by}});
  lines.push_back({{bx + CROSS_INSET, by + CROSS_INSET}, {bx + size - CROSS_INSET, by + size - CROSS_INSET}});
  lines.push_back({{bx + CROSS_INSET, by + size - CROSS_INSET}, {bx + size - CROSS_INSET, by + CROSS_INSET}});
  surface.DrawLines(lines.data(), lines.size(), PEN_WIDTH, BLACK);
}

bool CBlockedBeams::OnLButtonUp(unsigned /*flags*/, Point point) {
  // The edges count as inside; a click elsewhere returns false so the click stays unhandled.
  const bool inBox = point.x >= m_nBoxX && point.x <= m_nBoxX + CLOSE_BOX_SIZE && point.y >= m_nBoxY &&
                     point.y <= m_nBoxY + CLOSE_BOX_SIZE;
  if (!inBox) return false;
  // Posting the close lets the window be destroyed through the normal message path, which ends in
  // PostNcDestroy.
  m_host.PostCloseMessage(GetSafeHwnd());
  return true;
}

void CBlockedBeams::PostNcDestroy() {
  // The owner is told first, so it clears its pointer and does not delete this object again; no
  // member is used after delete this.
  IBlockedBeamsParent* owner = m_pParent;
  if (owner) owner->OnBlockedBeamsClosed();
  delete this;
}

}  // namespace suite
