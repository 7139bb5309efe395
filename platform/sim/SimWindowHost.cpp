// In-memory window host for host tests.
#include "platform/sim/SimWindowHost.h"

#include <algorithm>

namespace suite {

void RecordingPaintSurface::DrawLines(const LineSegment* segments, std::size_t count, int penWidth,
                                      std::uint32_t color) {
  calls.push_back(DrawnLines{std::vector<LineSegment>(segments, segments + count), penWidth, color});
}

SimWindowHost::Window* SimWindowHost::Live(WindowHandle window) {
  auto it = m_windows.find(window);
  if (it == m_windows.end() || !it->second.alive) {
    ++callsOnDeadWindows;
    return nullptr;
  }
  return &it->second;
}

const SimWindowHost::Window* SimWindowHost::Find(WindowHandle window) const {
  auto it = m_windows.find(window);
  return it == m_windows.end() ? nullptr : &it->second;
}

WindowHandle SimWindowHost::FindByTitle(const std::string& title) const {
  for (const auto& entry : m_windows) {
    if (entry.second.alive && entry.second.title == title) return entry.first;
  }
  return NO_HANDLE;
}

int SimWindowHost::LiveWindows() const {
  return static_cast<int>(
      std::count_if(m_windows.begin(), m_windows.end(), [](const auto& entry) { return entry.second.alive; }));
}

WindowHandle SimWindowHost::CreateBoundWindow(CWindow& window, const WindowClassSpec& windowClass,
                                              const WindowSpec& shape) {
  ++createCalls;
  bool scheduled = m_faults.Next(WindowOp::CREATE);
  if (failCreates > 0) {
    --failCreates;
    return NO_HANDLE;
  }
  if (scheduled) return NO_HANDLE;
  WindowHandle handle{m_nNext++};
  Window& created = m_windows[handle];
  created.object = &window;
  created.className = windowClass.name;
  created.classStyle = windowClass.style;
  created.cursor = windowClass.cursor;
  created.background = windowClass.background;
  created.title = shape.title;
  created.shape = shape;
  created.shape.title = nullptr;  // kept as text above
  created.width = shape.width;
  created.height = shape.height;
  window.Attach(handle);
  return handle;
}

bool SimWindowHost::ResizeWindow(WindowHandle window, int width, int height) {
  if (m_faults.Next(WindowOp::RESIZE)) return false;
  Window* target = Live(window);
  if (!target) return false;
  // The system asks the window for its limits and keeps the size within them.
  MinMaxInfo info{{1 << 20, 1 << 20}, {1 << 20, 1 << 20}};
  if (target->object) target->object->OnGetMinMaxInfo(info);
  target->width = std::min(width, info.maxTrackSize.x);
  target->height = std::min(height, info.maxTrackSize.y);
  return true;
}

bool SimWindowHost::StartTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) {
  if (m_faults.Next(WindowOp::START_TIMER)) return false;
  Window* target = Live(window);
  if (!target) return false;
  target->timers[id] = milliseconds;
  return true;
}

bool SimWindowHost::StopTimer(WindowHandle window, std::uintptr_t id) {
  Window* target = Live(window);
  return target && target->timers.erase(id) != 0;
}

void SimWindowHost::InvalidateAll(WindowHandle window, bool erase) {
  Window* target = Live(window);
  if (!target) return;
  ++target->invalidations;
  target->lastEraseFlag = erase;
}

void SimWindowHost::PostCloseMessage(WindowHandle window) {
  if (Live(window)) m_posted.push_back(window);
}

void SimWindowHost::SendCloseMessage(WindowHandle window) {
  ++closeMessagesSent;
  if (Live(window)) DestroyBoundWindow(window);  // the default handling of the close message
}

int SimWindowHost::DeliverPosted() {
  int delivered = 0;
  while (!m_posted.empty()) {
    WindowHandle window = m_posted.front();
    m_posted.pop_front();
    auto it = m_windows.find(window);
    if (it != m_windows.end() && it->second.alive) {
      ++delivered;
      DestroyBoundWindow(window);
    }
  }
  return delivered;
}

void SimWindowHost::DestroyBoundWindow(WindowHandle window) {
  if (!Live(window)) return;
  // Owned windows go first, as DestroyWindow does it.
  for (auto& entry : m_windows) {
    if (entry.second.alive && entry.second.shape.owner == window) DestroyBoundWindow(entry.first);
  }
  Window& target = m_windows[window];
  target.alive = false;
  target.timers.clear();
  CWindow* object = target.object;
  target.object = nullptr;
  if (object) {
    object->Detach();
    object->PostNcDestroy();
  }
}

void SimWindowHost::DestroyUnbound(WindowHandle window) {
  Window* target = Live(window);
  if (!target) return;
  target->object = nullptr;
  DestroyBoundWindow(window);
}

bool SimWindowHost::FireTimer(WindowHandle window, std::uintptr_t id) {
  Window* target = Live(window);
  if (!target || !target->object || target->timers.count(id) == 0) return false;
  return target->object->OnTimer(id);
}

bool SimWindowHost::LButtonUp(WindowHandle window, Point point, unsigned flags) {
  Window* target = Live(window);
  return target && target->object && target->object->OnLButtonUp(flags, point);
}

bool SimWindowHost::EndSession(WindowHandle window, bool ending) {
  Window* target = Live(window);
  return target && target->object && target->object->OnEndSession(ending);
}

RecordingPaintSurface SimWindowHost::Paint(WindowHandle window) {
  RecordingPaintSurface surface;
  Window* target = Live(window);
  if (target && target->object) target->object->OnPaint(surface);
  return surface;
}

}  // namespace suite
