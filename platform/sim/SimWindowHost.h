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

  OsHandle CreateBoundWindow(CWindow& window, const WindowClassSpec& windowClass,
                             const WindowSpec& shape) override;
  bool ResizeWindow(OsHandle window, int width, int height) override;
  bool StartTimer(OsHandle window, std::uintptr_t id, std::uint32_t milliseconds) override;
  bool StopTimer(OsHandle window, std::uintptr_t id) override;
  void InvalidateAll(OsHandle window, bool erase) override;
  void PostCloseMessage(OsHandle window) override;
  void SendCloseMessage(OsHandle window) override;
  void DestroyBoundWindow(OsHandle window) override;
  void DestroyUnbound(OsHandle window) override;
  void EndMessageLoop(int exitCode) override { quitCode = exitCode; }

  // Test side. Messages reach the bound object as the system would send them.
  bool FireTimer(OsHandle window, std::uintptr_t id);
  bool LButtonUp(OsHandle window, Point point, unsigned flags = 0);
  bool EndSession(OsHandle window, bool ending);
  RecordingPaintSurface Paint(OsHandle window);
  // Delivers the posted close messages; returns how many.
  int DeliverPosted();

  const Window* Find(OsHandle window) const;
  // The live window with this title, or NO_HANDLE.
  OsHandle FindByTitle(const std::string& title) const;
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
  Window* Live(OsHandle window);

  FaultSchedule m_faults;
  std::map<OsHandle, Window> m_windows;
  std::deque<OsHandle> m_posted;
  OsHandle m_hNext = 0x30000;
};

}  // namespace suite
