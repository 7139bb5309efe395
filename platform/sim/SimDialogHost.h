// A dialog host for host tests: runs a CDialog in virtual time and records
// what its handlers do to the view.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Dialog.h"
#include "platform/sim/SimClock.h"

namespace suite {

class SimDialogHost;

// The recorded window of one dialog run.
class SimDialogView : public IDialogView {
 public:
  struct Timer {
    unsigned milliseconds;
    std::uint64_t due;    // SimClock::Elapsed() when it fires
    std::uint64_t start;  // which StartTimer call set it
  };

  SimDialogView(SimDialogHost& host, int templateId, OsHandle handle, OsHandle owner);

  OsHandle Handle() override { return handle; }
  void SetItemText(int id, const std::string& text) override;
  std::string GetItemText(int id) override;
  bool StartTimer(unsigned id, unsigned milliseconds) override;
  void StopTimer(unsigned id) override { timers.erase(id); }
  int ShowMessageBox(const std::string& text, const char* caption, unsigned style) override;
  int RunModalChild(CDialog& child) override;
  void SetIcon(int resourceId) override { icon = resourceId; }
  bool GetWindowSize(int* w, int* h) override;
  void MoveTo(int newX, int newY) override;
  void EndDialog(int value) override;
  void RequestClose() override;

  // What the test reads.
  const int templateId;
  const OsHandle handle;
  const OsHandle owner;
  std::map<int, std::string> texts;                    // current text per control
  std::map<int, std::vector<std::string>> history;     // every text set, per control
  std::map<unsigned, Timer> timers;                    // running timers
  std::vector<std::uint64_t> tickTimes;                // SimClock::Elapsed() at each tick
  int icon = 0;
  int width;
  int height;
  int x = 0;
  int y = 0;
  bool moved = false;
  bool ended = false;
  int result = 0;
  int closeRequests = 0;
  bool closePending = false;
  bool idled = false;    // the dialog waited with no timer for the user
  bool stopped = false;  // the host gave up after maxTicks

 private:
  friend class SimDialogHost;
  SimDialogHost& host_;
  std::uint64_t timerStarts_ = 0;
};

// Runs dialogs modally in virtual time. The message loop delivers the tick
// of the timer due first, advancing the clock to it; a timer that is not
// started anew during its tick is due again one period after it was last
// due, or at once when the tick took longer than that (Windows keeps one
// pending tick, never a backlog). A posted close is handled between ticks.
// A dialog with no timer waits for the user: onIdle acts for the user, by
// default pressing Cancel (Escape).
class SimDialogHost : public IDialogRunner {
 public:
  SimDialogHost(SimClock& clock, IDesktop& desktop) : clock_(clock), desktop_(desktop) {}

  int RunModal(CDialog& dialog, OsHandle owner) override;

  // Every dialog run, in the order they were created; kept for inspection.
  std::vector<std::unique_ptr<SimDialogView>> runs;
  // The first run of a dialog resource, or nullptr.
  SimDialogView* Find(int templateId) const;

  // Runs before each tick, with the clock showing the tick's time; it may
  // act as the user (a tick of a dialog it ends is not delivered).
  std::function<void(CDialog&, SimDialogView&)> beforeTick;
  std::function<void(CDialog&, SimDialogView&)> onIdle;
  // A run that reaches this many ticks is stopped, so that a dialog that
  // never ends fails its test instead of hanging it.
  unsigned maxTicks = 10000;
  // Outer size of every dialog window, in pixels.
  int windowWidth = 350;
  int windowHeight = 120;

 private:
  friend class SimDialogView;
  void Loop(CDialog& dialog, SimDialogView& view);
  void Tick(CDialog& dialog, SimDialogView& view);

  SimClock& clock_;
  IDesktop& desktop_;
};

}  // namespace suite
