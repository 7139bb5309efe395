// In-memory window host for host tests.
#include "platform/sim/SimWindowHost.h"

#include <algorithm>

namespace suite {

void RecordingPaintSurface::DrawLines(const LineSegment* segments, std::size_t count, int penWidth,
                                      std::uint32_t color) {
  // The segments are copied, so the recording outlives the caller's array.
  calls.push_back(DrawnLines{std::vector<LineSegment>(segments, segments + count), penWidth, color});
}

void RecordingPaintSurface::FillRect(const Rect& rect, std::uint32_t color) { fills.push_back({rect, color}); }

void RecordingPaintSurface::FrameRect(const Rect& rect, std::uint32_t color) { frames.push_back({rect, color}); }

void RecordingPaintSurface::DrawBoxText(const Rect& box, const std::string& text, unsigned format,
                                        std::uint32_t color) {
  // The font stored is the one from the last SetFont, which is SYSTEM when none was set.
  texts.push_back({box, text, format, color, m_font});
}

std::vector<std::string> RecordingPaintSurface::Texts() const {
  std::vector<std::string> all;
  for (const DrawnText& text : texts) all.push_back(text.text);
  return all;
}

std::optional<std::uint32_t> RecordingPaintSurface::FillOf(const Rect& rect) const {
  // The search runs from the back, so a later fill of the same rectangle hides an earlier one.
  for (auto it = fills.rbegin(); it != fills.rend(); ++it) {
    if (it->rect == rect) return it->color;
  }
  return std::nullopt;
}

// Every operation that looks a handle up through here counts a miss in callsOnDeadWindows, whether
// the handle is unknown or its window is destroyed.
SimWindowHost::Window* SimWindowHost::Live(WindowHandle window) {
  auto it = m_windows.find(window);
  if (it == m_windows.end() || !it->second.alive) {
    ++callsOnDeadWindows;
    return nullptr;
  }
  return &it->second;
}

// Destroyed windows are still found here; only alive tells them apart.
const SimWindowHost::Window* SimWindowHost::Find(WindowHandle window) const {
  auto it = m_windows.find(window);
  return it == m_windows.end() ? nullptr : &it->second;
}

WindowHandle SimWindowHost::FindByTitle(const std::string& title) const {
  // m_windows is ordered by handle, so when titles repeat, the earliest created live window wins.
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
  // The schedule is consulted before failCreates so that the call is counted even when failCreates
  // makes it fail. A failed creation uses no handle.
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
  // The title pointer belongs to the caller; its text was copied into title.
  created.shape.title = nullptr;  // kept as text above
  created.width = shape.width;
  created.height = shape.height;
  created.icon = windowClass.icon;
  // The paint mode and the handle are set before OnSize, so the object already knows its handle
  // when it first learns its size.
  window.SetBufferedPaint(windowClass.background == ClassBackground::BUFFERED);
  window.Attach(handle);
  // The system tells a new window its size before creation returns.
  window.OnSize(Point{created.width, created.height});
  return handle;
}

bool SimWindowHost::ResizeWindow(WindowHandle window, int width, int height) {
  if (m_faults.Next(WindowOp::RESIZE)) return false;
  Window* target = Live(window);
  if (!target) return false;
  // The system asks the window for its limits and keeps the size within them.
  MinMaxInfo info{{1 << 20, 1 << 20}, {1 << 20, 1 << 20}, {0, 0}};
  if (target->object) target->object->OnGetMinMaxInfo(info);
  // The minimum is applied after the maximum. With limits 200 to 800, a width of 1000 becomes 800
  // and a width of 100 becomes 200.
  target->width = std::max(std::min(width, info.maxTrackSize.x), info.minTrackSize.x);
  target->height = std::max(std::min(height, info.maxTrackSize.y), info.minTrackSize.y);
  if (target->object) target->object->OnSize(Point{target->width, target->height});
  return true;
}

void SimWindowHost::ShowWindow(WindowHandle window, int showCommand) {
  Window* target = Live(window);
  if (target) target->showCommand = showCommand;
}

Point SimWindowHost::GetClientSize(WindowHandle window) {
  Window* target = Live(window);
  return target ? Point{target->width, target->height} : Point{0, 0};
}

WindowHandle SimWindowHost::CreateButton(WindowHandle parent, int id, const char* text, const Rect& place) {
  if (m_faults.Next(WindowOp::CREATE_BUTTON)) return NO_HANDLE;
  if (!Live(parent)) return NO_HANDLE;
  // Buttons draw their handles from the same counter as windows, so no button handle equals a
  // window handle.
  WindowHandle handle{m_nNext++};
  m_buttons[handle] = Button{parent, id, text, place, true};
  return handle;
}

bool SimWindowHost::MoveChild(WindowHandle child, const Rect& place) {
  // Only buttons are children here; any other handle counts as dead.
  auto it = m_buttons.find(child);
  if (it == m_buttons.end() || !it->second.alive) {
    ++callsOnDeadWindows;
    return false;
  }
  it->second.place = place;
  return true;
}

const SimWindowHost::Button* SimWindowHost::FindButton(WindowHandle parent, int id) const {
  for (const auto& entry : m_buttons) {
    if (entry.second.parent == parent && entry.second.id == id) return &entry.second;
  }
  return nullptr;
}

bool SimWindowHost::ClickButton(WindowHandle parent, int id) {
  const Button* button = FindButton(parent, id);
  Window* target = Live(parent);
  // FindButton also returns dead buttons, so liveness is checked here. The parent's bound object
  // decides the result.
  return button && button->alive && target && target->object && target->object->OnButtonClicked(id);
}

bool SimWindowHost::PostAppEvent(WindowHandle window, unsigned code) {
  std::lock_guard<std::mutex> guard(m_postLock);
  // The schedule is read under the lock because posts may come from other threads. It is consulted
  // before the NO_HANDLE test, so a post to NO_HANDLE is still counted.
  if (m_faults.Next(WindowOp::POST_APP_EVENT) || window == NO_HANDLE) return false;
  m_posted.push_back(Posted{window, false, code});
  return true;
}

int SimWindowHost::PendingAppEvents() const {
  std::lock_guard<std::mutex> guard(m_postLock);
  // Queued close messages are left out of the count.
  return static_cast<int>(std::count_if(m_posted.begin(), m_posted.end(), [](const Posted& p) { return !p.close; }));
}

bool SimWindowHost::StartTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) {
  if (m_faults.Next(WindowOp::START_TIMER)) return false;
  Window* target = Live(window);
  if (!target) return false;
  // Starting a timer id that is already running replaces its interval.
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
  if (!Live(window)) return;
  std::lock_guard<std::mutex> guard(m_postLock);
  m_posted.push_back(Posted{window, true, 0});
}

void SimWindowHost::SendCloseMessage(WindowHandle window) {
  ++closeMessagesSent;
  Window* target = Live(window);
  if (!target) return;
  if (target->object) target->object->OnClose();
  // OnClose may already have destroyed the window; only a window still live gets the default
  // destruction.
  if (Live(window)) DestroyBoundWindow(window);  // the default handling of the close message
}

// Messages are taken one at a time under the lock and handled outside it. A handler may therefore
// post more messages, and those are delivered in the same call.
int SimWindowHost::DeliverPosted() {
  int delivered = 0;
  for (;;) {
    Posted next{};
    {
      std::lock_guard<std::mutex> guard(m_postLock);
      if (m_posted.empty()) break;
      next = m_posted.front();
      m_posted.pop_front();
    }
    auto it = m_windows.find(next.window);
    // Messages for windows that are gone are dropped here without being counted, and without a
    // miss in callsOnDeadWindows.
    if (it == m_windows.end() || !it->second.alive) continue;
    ++delivered;
    if (next.close) {
      if (it->second.object) it->second.object->OnClose();
      if (Live(next.window)) DestroyBoundWindow(next.window);
    } else if (it->second.object) {
      it->second.object->OnAppEvent(next.code);
    }
  }
  return delivered;
}

void SimWindowHost::DestroyBoundWindow(WindowHandle window) {
  if (!Live(window)) return;
  // Owned windows go first, as DestroyWindow does it.
  for (auto& entry : m_windows) {
    // Destruction recurses, so a chain of owners is destroyed from the deepest owned window up.
    if (entry.second.alive && entry.second.shape.owner == window) DestroyBoundWindow(entry.first);
  }
  for (auto& entry : m_buttons) {
    // Buttons die with their parent, so MoveChild and ClickButton on them fail from now on.
    if (entry.second.parent == window) entry.second.alive = false;
  }
  Window& target = m_windows[window];
  target.alive = false;
  target.timers.clear();
  CWindow* object = target.object;
  // The window is dead and unbound before Detach and PostNcDestroy run, so anything those calls
  // ask of the host about this handle is a call on a dead window.
  target.object = nullptr;
  if (object) {
    object->Detach();
    object->PostNcDestroy();
  }
}

void SimWindowHost::DestroyUnbound(WindowHandle window) {
  Window* target = Live(window);
  if (!target) return;
  // Unbinding first means the object gets no Detach or PostNcDestroy. Owned windows are still
  // destroyed with theirs.
  target->object = nullptr;
  DestroyBoundWindow(window);
}

bool SimWindowHost::FireTimer(WindowHandle window, std::uintptr_t id) {
  Window* target = Live(window);
  // A timer fires only if it was started on this window and not stopped since.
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
  // A dead window or an unbound one gives an empty recording.
  if (target && target->object) target->object->OnPaint(surface);
  return surface;
}

}  // namespace suite
