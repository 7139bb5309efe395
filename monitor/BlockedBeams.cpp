// The blocked-beam alert window: geometry, drawing and closing.
#include "monitor/BlockedBeams.h"

#include <algorithm>

namespace suite {

namespace {

constexpr int kArrowLength = 20;
constexpr int kArrowHalfWidth = 5;
constexpr int kCrossInset = 5;
constexpr int kPenWidth = 3;
constexpr std::uint32_t kBlack = 0x000000;
// The resize after creation asks for more than fits; the size limits of
// OnGetMinMaxInfo cut it to caption + screen height.
constexpr int kExtraHeight = 100;

const WindowClassSpec kAlertClass{"QuelvarBlockedBeams", cs::kNoClose, ClassCursor::kArrow,
                                  ClassBackground::kWhite};

int CountWithin(int count) { return std::clamp(count, 0, CBlockedBeams::MAX_BEAMS); }

void CopyFlags(std::array<std::int32_t, CBlockedBeams::MAX_BEAMS>& to, const std::int32_t* from, int count) {
  if (count > 0 && from != nullptr) std::copy(from, from + count, to.begin());
  std::fill(to.begin() + count, to.end(), 0);
}

}  // namespace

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

CBlockedBeams::CBlockedBeams(IWindowHost& host, IDesktop& desktop)
    : CWindow(host),
      m_desktop(desktop),
      W(desktop.GetSystemMetrics(Metric::kCxScreen) - 2 * desktop.GetSystemMetrics(Metric::kCxDlgFrame)),
      H(desktop.GetSystemMetrics(Metric::kCyScreen) - 2 * desktop.GetSystemMetrics(Metric::kCyDlgFrame)),
      boxX(W - CLOSE_BOX_SIZE) {}

CBlockedBeams::~CBlockedBeams() = default;

bool CBlockedBeams::Create(IBlockedBeamsParent* owner) {
  parent = owner;
  const int screenWidth = m_desktop.GetSystemMetrics(Metric::kCxScreen);
  const int screenHeight = m_desktop.GetSystemMetrics(Metric::kCyScreen);
  const int caption = m_desktop.GetSystemMetrics(Metric::kCyCaption);
  // The caption bar lies just above the screen, so the drawing area fills it.
  const int height = screenHeight - m_desktop.GetSystemMetrics(Metric::kCxDlgFrame) + caption;
  WindowSpec shape{ws::kExTopmost, kTitle, ws::kVisible, 0, -caption, screenWidth, height,
                  owner ? owner->GetOwnerWindow() : kNoHandle};
  if (m_host.CreateBoundWindow(*this, kAlertClass, shape) == kNoHandle) return false;
  m_host.ResizeWindow(GetSafeHwnd(), screenWidth, height + kExtraHeight);
  return true;
}

bool CBlockedBeams::SetBeams(int countX, const std::int32_t* flagsX, int countY, const std::int32_t* flagsY) {
  nX = CountWithin(countX);
  nY = CountWithin(countY);
  CopyFlags(xFlags, flagsX, nX);
  CopyFlags(yFlags, flagsY, nY);
  if (nX > 1 && nY > 1) {
    spacingX = static_cast<double>(W) / (nX - 1);
    spacingY = static_cast<double>(H) / (nY - 1);
    boxX = PlaceCloseBox(xFlags.data(), nX, spacingX, W);
    boxY = PlaceCloseBox(yFlags.data(), nY, spacingY, H);
  }
  if (GetSafeHwnd() != kNoHandle) m_host.InvalidateAll(GetSafeHwnd(), true);
  return true;
}

void CBlockedBeams::OnGetMinMaxInfo(MinMaxInfo& info) {
  const Point largest{m_desktop.GetSystemMetrics(Metric::kCxScreen),
                      m_desktop.GetSystemMetrics(Metric::kCyCaption) + m_desktop.GetSystemMetrics(Metric::kCyScreen)};
  info.maxSize = largest;
  info.maxTrackSize = largest;
}

void CBlockedBeams::AddBeamLines(std::vector<LineSegment>& lines) const {
  for (int i = 0; i < nX; ++i) {
    if (xFlags[i] != 1) continue;
    const int x = static_cast<int>(i * spacingX);
    lines.push_back({{x, 0}, {x, H}});
    lines.push_back({{x, 0}, {x + kArrowHalfWidth, kArrowLength}});
    lines.push_back({{x, 0}, {x - kArrowHalfWidth, kArrowLength}});
    lines.push_back({{x, H}, {x + kArrowHalfWidth, H - kArrowLength}});
    lines.push_back({{x, H}, {x - kArrowHalfWidth, H - kArrowLength}});
  }
  for (int j = 0; j < nY; ++j) {
    if (yFlags[j] != 1) continue;
    const int y = static_cast<int>(j * spacingY);
    lines.push_back({{0, y}, {W, y}});
    lines.push_back({{0, y}, {kArrowLength, y + kArrowHalfWidth}});
    lines.push_back({{0, y}, {kArrowLength, y - kArrowHalfWidth}});
    lines.push_back({{W, y}, {W - kArrowLength, y + kArrowHalfWidth}});
    lines.push_back({{W, y}, {W - kArrowLength, y - kArrowHalfWidth}});
  }
}

void CBlockedBeams::OnPaint(IPaintSurface& surface) {
  if (nX == 0 || nY == 0) return;
  std::vector<LineSegment> lines;
  lines.reserve(5 * static_cast<std::size_t>(nX + nY) + 6);
  AddBeamLines(lines);
  const int bx = boxX;
  const int by = boxY;
  const int size = CLOSE_BOX_SIZE;
  lines.push_back({{bx, by}, {bx + size, by}});
  lines.push_back({{bx + size, by}, {bx + size, by + size}});
  lines.push_back({{bx + size, by + size}, {bx, by + size}});
  lines.push_back({{bx, by + size}, {bx, by}});
  lines.push_back({{bx + kCrossInset, by + kCrossInset}, {bx + size - kCrossInset, by + size - kCrossInset}});
  lines.push_back({{bx + kCrossInset, by + size - kCrossInset}, {bx + size - kCrossInset, by + kCrossInset}});
  surface.DrawLines(lines.data(), lines.size(), kPenWidth, kBlack);
}

bool CBlockedBeams::OnLButtonUp(unsigned /*flags*/, Point point) {
  const bool inBox = point.x >= boxX && point.x <= boxX + CLOSE_BOX_SIZE && point.y >= boxY &&
                     point.y <= boxY + CLOSE_BOX_SIZE;
  if (!inBox) return false;
  m_host.PostCloseMessage(GetSafeHwnd());
  return true;
}

void CBlockedBeams::PostNcDestroy() {
  IBlockedBeamsParent* owner = parent;
  if (owner) owner->OnBlockedBeamsClosed();
  delete this;
}

}  // namespace suite
