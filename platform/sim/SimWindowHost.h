// In-memory window host for host tests: windows, timers, child buttons,
// posted close and application messages, painting into a recorder, and
// destruction with owned windows. A sim window has no frame: its size is
// the size of its drawing area.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/sim/FaultSchedule.h"

namespace suite {

enum class WindowOp { CREATE, RESIZE, START_TIMER, CREATE_BUTTON, POST_APP_EVENT };

// One DrawLines call: the segments with the pen they were drawn with.
struct DrawnLines {
  std::vector<LineSegment> segments;
  int penWidth;
  std::uint32_t color;
};

// One FillRect or FrameRect call.
struct DrawnRect {
  Rect rect;
  std::uint32_t color;
};

// One DrawBoxText call, with the font selected at the time.
struct DrawnText {
  Rect box;
  std::string text;
  unsigned format;
  std::uint32_t color;
  Font font;
};

// Keeps every call of a paint, by kind, in the order of the calls.
class RecordingPaintSurface : public IPaintSurface {
 public:
  void DrawLines(const LineSegment* segments, std::size_t count, int penWidth, std::uint32_t color) override;
  void FillRect(const Rect& rect, std::uint32_t color) override;
  void FrameRect(const Rect& rect, std::uint32_t color) override;
  void SetFont(Font font) override { m_font = font; }
  void DrawBoxText(const Rect& box, const std::string& text, unsigned format, std::uint32_t color) override;

  // The texts drawn, in order.
  std::vector<std::string> Texts() const;
  // The last fill of exactly this rectangle, if any.
  std::optional<std::uint32_t> FillOf(const Rect& rect) const;

  std::vector<DrawnLines> calls;
  std::vector<DrawnRect> fills;
  std::vector<DrawnRect> frames;
  std::vector<DrawnText> texts;

 private:
  Font m_font = Font::SYSTEM;
};

class SimWindowHost : public IWindowHost {
 public:
  struct Window {
    CWindow* object = nullptr;  // none once destroyed or unbound
    std::string className;
    std::uint32_t classStyle = 0;
    ClassCursor cursor = ClassCursor::NONE;
    ClassBackground background = ClassBackground::NONE;
    int icon = 0;
    std::string title;
    WindowSpec shape{};
    int width = 0;
    int height = 0;
    bool alive = true;
    std::map<std::uintptr_t, std::uint32_t> timers;  // id -> interval
    int invalidations = 0;
    bool lastEraseFlag = false;
    std::optional<int> showCommand;  // of the last ShowWindow
  };

  struct Button {
    WindowHandle parent;
    int id = 0;
    std::string text;
    Rect place{};
    bool alive = true;
  };

  WindowHandle CreateBoundWindow(CWindow& window, const WindowClassSpec& windowClass,
                                 const WindowSpec& shape) override;
  // Keeps the size within the window's OnGetMinMaxInfo limits, then tells
  // it the new size, as the system does.
  bool ResizeWindow(WindowHandle window, int width, int height) override;
  void ShowWindow(WindowHandle window, int showCommand) override;
  Point GetClientSize(WindowHandle window) override;
  WindowHandle CreateButton(WindowHandle parent, int id, const char* text, const Rect& place) override;
  bool MoveChild(WindowHandle child, const Rect& place) override;
  bool StartTimer(WindowHandle window, std::uintptr_t id, std::uint32_t milliseconds) override;
  bool StopTimer(WindowHandle window, std::uintptr_t id) override;
  void InvalidateAll(WindowHandle window, bool erase) override;
  void PostCloseMessage(WindowHandle window) override;
  void SendCloseMessage(WindowHandle window) override;
  void DestroyBoundWindow(WindowHandle window) override;
  void DestroyUnbound(WindowHandle window) override;
  void EndMessageLoop(int exitCode) override { quitCode = exitCode; }
  // Any thread may post while the test's thread does the rest; a message
  // for a window that is gone when it is delivered is dropped.
  bool PostAppEvent(WindowHandle window, unsigned code) override;

  // Test side. Messages reach the bound object as the system would send them.
  bool FireTimer(WindowHandle window, std::uintptr_t id);
  bool LButtonUp(WindowHandle window, Point point, unsigned flags = 0);
  bool EndSession(WindowHandle window, bool ending);
  // A click of the live button with this id on a live window.
  bool ClickButton(WindowHandle parent, int id);
  RecordingPaintSurface Paint(WindowHandle window);
  // Delivers the posted close and application messages in the order they
  // were posted; returns how many reached a window.
  int DeliverPosted();
  // Application messages (PostAppEvent) waiting to be delivered.
  int PendingAppEvents() const;

  const Window* Find(WindowHandle window) const;
  // The button with this id of that parent (alive or not), or nullptr.
  const Button* FindButton(WindowHandle parent, int id) const;
  // The live window with this title, or NO_HANDLE.
  WindowHandle FindByTitle(const std::string& title) const;
  int LiveWindows() const;

  int failCreates = 0;         // the next so many creations fail
  int callsOnDeadWindows = 0;  // operations on a handle that is not a live window
  int closeMessagesSent = 0;
  std::optional<int> quitCode;
  // Creations, resizes, timer starts, buttons and posted application
  // messages, counted by WindowOp; a failing one does nothing and answers
  // failure.
  FaultSchedule& Faults() { return m_faults; }

 private:
  struct Posted {
    WindowHandle window;
    bool close;     // WM_CLOSE, or else the application message code
    unsigned code;
  };

  Window* Live(WindowHandle window);

  FaultSchedule m_faults;
  std::map<WindowHandle, Window> m_windows;
  std::map<WindowHandle, Button> m_buttons;
  // Guards m_posted and, in PostAppEvent, the fault schedule.
  mutable std::mutex m_postLock;
  std::deque<Posted> m_posted;
  std::uintptr_t m_nNext = 0x30000;
};

}  // namespace suite
