// In-memory window host for host tests: windows, timers, posted close
// messages, painting into a recorder, and destruction with owned windows.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/sim/FaultSchedule.h"

namespace suite {

enum class WindowOp { CREATE, RESIZE, START_TIMER };

// One DrawLines call: the segments with the pen they were drawn with.
struct DrawnLines {
  std::vector<LineSegment> segments;
  int penWidth;
  std::uint32_t color;
};

class RecordingPaintSurface : public IPaintSurface {
 public:
  void DrawLines(const LineSegment* segments, std::size_t count, int penWidth, std::uint32_t color) override;
  std::vector<DrawnLines> calls;
};

class SimWindowHost : public IWindowHost {
 public:
  struct Window {
    CWindow* object = nullptr;  // none once destroyed or unbound
    std::string className;
    std::uint32_t classStyle = 0;
    ClassCursor cursor = ClassCursor::NONE;
    ClassBackground background = ClassBackground::NONE;
    std::string title;
    WindowSpec shape{};
    int width = 0;
    int height = 0;
    bool alive = true;
    std::map<std::uintptr_t, std::uint32_t> timers;  // id -> interval
    int invalidations = 0;
    bool lastEraseFlag = false;
  };

  WindowHandle CreateBoundWindow(CWindow& window, const WindowClassSpec& windowClass,
                                 const WindowSpec& shape) override;
  bool ResizeWindow(WindowHandle window, int width, int height) override;
  bool StartTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) override;
  bool StopTimer(WindowHandle window, std::uintptr_t id) override;
  void InvalidateAll(WindowHandle window, bool erase) override;
  void PostCloseMessage(WindowHandle window) override;
  void SendCloseMessage(WindowHandle window) override;
  void DestroyBoundWindow(WindowHandle window) override;
  void DestroyUnbound(WindowHandle window) override;
  void EndMessageLoop(int exitCode) override { quitCode = exitCode; }

  // Test side. Messages reach the bound object as the system would send them.
  bool FireTimer(WindowHandle window, std::uintptr_t id);
  bool LButtonUp(WindowHandle window, Point point, unsigned flags = 0);
  bool EndSession(WindowHandle window, bool ending);
  RecordingPaintSurface Paint(WindowHandle window);
  // Delivers the posted close messages; returns how many.
  int DeliverPosted();

  const Window* Find(WindowHandle window) const;
  // The live window with this title, or NO_HANDLE.
  WindowHandle FindByTitle(const std::string& title) const;
  int LiveWindows() const;

  int createCalls = 0;
  int failCreates = 0;         // the next so many creations fail
  int callsOnDeadWindows = 0;  // operations on a handle that is not a live window
  int closeMessagesSent = 0;
  std::optional<int> quitCode;
  // Creations, resizes and timer starts, counted by WindowOp; a failing one
  // does nothing and answers failure.
  FaultSchedule& Faults() { return m_faults; }

 private:
  Window* Live(WindowHandle window);

  FaultSchedule m_faults;
  std::map<WindowHandle, Window> m_windows;
  std::deque<WindowHandle> m_posted;
  std::uintptr_t m_nNext = 0x30000;
};

}  // namespace suite
