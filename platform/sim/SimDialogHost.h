// A dialog host for host tests: runs a CDialog in virtual time and records
// what its handlers do to the view.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/MessageBoxes.h"
#include "platform/Dialog.h"
#include "platform/sim/FaultSchedule.h"
#include "platform/sim/SimClock.h"

namespace suite {

class SimDialogHost;

enum class DialogOp { CREATE, START_TIMER };

// The recorded window of one dialog run.
class SimDialogView : public IDialogView {
 public:
  struct Timer {
    unsigned milliseconds;
    std::uint64_t due;    // SimClock::Elapsed() when it fires
    std::uint64_t start;  // which StartTimer call set it
  };

  // One control as the dialog's handlers and the user left it. A control
  // the dialog never touched is as a resource makes it: enabled, clear,
  // an empty list, a slider at 0 in 0 to 100.
  struct Control {
    bool enabled = true;
    bool checked = false;
    std::vector<std::string> entries;
    int selection = NO_LIST_SELECTION;
    int sliderMin = 0;
    int sliderMax = 100;
    int sliderTicks = 1;  // a tick mark every so many positions
    int sliderPosition = 0;
  };
  // One balloon tooltip.
  struct Tip {
    WindowHandle handle;
    int control;
    std::string text;
    int maxWidth = -1;  // -1: never set
    int titleIcon = tti::NONE;
    std::string title;
  };

  SimDialogView(SimDialogHost& host, int templateId, WindowHandle handle, WindowHandle owner);

  WindowHandle Handle() override { return handle; }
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
  void EnableItem(int id, bool enable) override { controls[id].enabled = enable; }
  bool IsItemEnabled(int id) override { return controls[id].enabled; }
  void SetCheck(int id, bool checked) override { controls[id].checked = checked; }
  bool IsChecked(int id) override { return controls[id].checked; }
  int AddListEntry(int id, const std::string& text) override;
  int InsertListEntry(int id, int position, const std::string& text) override;
  void SelectListEntry(int id, int position) override;
  int GetListSelection(int id) override { return controls[id].selection; }
  int GetListCount(int id) override { return static_cast<int>(controls[id].entries.size()); }
  std::string GetListEntry(int id, int position) override;
  void SetSliderMin(int id, int minimum) override;
  void SetSliderMax(int id, int maximum) override;
  void SetSliderTickFrequency(int id, int every) override { controls[id].sliderTicks = every; }
  void SetSliderPosition(int id, int position) override;
  int GetSliderPosition(int id) override { return controls[id].sliderPosition; }
  void FocusDialog() override { focus = 0; }
  void FocusItem(int id) override { focus = id; }
  WindowHandle CreateBalloonTip(int id, const std::string& text) override;
  void SetTipMaxWidth(WindowHandle tip, int maxWidth) override;
  void SetTipTitle(WindowHandle tip, int titleIcon, const std::string& title) override;

  std::string LoadResourceString(int id) override;
  bool HasSystemMenu() override { return hasSystemMenu; }
  void AppendSystemMenuSeparator() override;
  void AppendSystemMenuItem(unsigned commandId, const std::string& text) override;

  // The user's actions. Each returns false, doing nothing, when the user
  // could not do it: the control is disabled, or the list has no such
  // entry. A push button sends its click; an automatic check box toggles
  // first, an automatic radio button (a group of its own) checks itself
  // first; a list entry picked sends the selection change; a slider moved
  // (kept in its range) sends the thumb position and the end of the move.
  bool ClickButton(CDialog& dialog, int id);
  bool ClickCheckBox(CDialog& dialog, int id);
  bool ClickRadio(CDialog& dialog, int id);
  bool PickListEntry(CDialog& dialog, int id, int position);
  bool MoveSlider(CDialog& dialog, int id, int position);
  // A choice from the system menu: the close command or an item the dialog
  // appended (false for anything else, or without a system menu). What the
  // dialog leaves to the system gets the default handling: the close
  // command closes.
  bool ChooseSystemCommand(CDialog& dialog, unsigned command);

  // The tooltips created on a control, in order of creation.
  std::vector<const Tip*> TipsOf(int id) const;

  // What the test reads.
  const int templateId;
  const WindowHandle handle;
  const WindowHandle owner;
  std::map<int, std::string> texts;                 // current text per control
  std::map<int, std::vector<std::string>> history;  // every text set, per control
  std::map<unsigned, Timer> timers;                 // running timers
  std::vector<std::uint64_t> tickTimes;             // SimClock::Elapsed() at each tick
  std::map<int, Control> controls;
  std::vector<Tip> tips;  // in order of creation
  // Items appended to the system menu, in order; a separator has id 0 and
  // no text.
  struct MenuItem {
    bool separator;
    unsigned id;
    std::string text;
  };
  std::vector<MenuItem> systemMenuAdded;
  bool hasSystemMenu = true;
  int focus = -1;  // 0: the dialog's window; an id: that control; -1: never set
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
  SimDialogHost& m_host;
  std::uint64_t m_nTimerStarts = 0;
};

// Runs dialogs modally in virtual time. The message loop delivers the tick
// of the timer due first, advancing the clock to it; a timer that is not
// started anew during its tick is due again one period after it was last
// due, or at once when the tick took longer than that (Windows keeps one
// pending tick, never a backlog). A posted close is handled between ticks.
// A dialog with no timer waits for the user: onIdle acts for the user, by
// default pressing Cancel (Escape). The user's scripted actions come first,
// on whichever dialog runs then (the topmost one): one before each tick of
// a dialog with a timer, or one in place of each wait of a dialog without.
class SimDialogHost : public IDialogRunner {
 public:
  SimDialogHost(SimClock& clock, IMessageBoxes& messageBoxes) : m_clock(clock), m_messageBoxes(messageBoxes) {}

  int RunModal(CDialog& dialog, WindowHandle owner) override;

  // Every dialog run, in the order they were created; kept for inspection.
  std::vector<std::unique_ptr<SimDialogView>> runs;
  // The first run of a dialog resource, or nullptr.
  SimDialogView* Find(int templateId) const;

  // Runs before each tick, with the clock showing the tick's time; it may
  // act as the user (a tick of a dialog it ends is not delivered).
  std::function<void(CDialog&, SimDialogView&)> beforeTick;
  std::function<void(CDialog&, SimDialogView&)> onIdle;
  // The user's actions, taken in order, one per turn of the message loop.
  std::deque<std::function<void(CDialog&, SimDialogView&)>> script;
  // A run that reaches this many ticks is stopped, so that a dialog that
  // never ends fails its test instead of hanging it.
  unsigned maxTicks = 10000;
  // The program's string table, and the dialog resources whose window has
  // no system menu.
  std::map<int, std::string> strings;
  std::set<int> withoutSystemMenu;
  // Outer size of every dialog window, in pixels.
  int windowWidth = 350;
  int windowHeight = 120;
  // Dialog creations and timer starts, counted by DialogOp. A dialog that
  // fails to be created never reaches OnInitDialog and RunModal answers -1;
  // a timer that fails to start answers false and never ticks.
  FaultSchedule& Faults() { return m_faults; }

 private:
  friend class SimDialogView;
  void Loop(CDialog& dialog, SimDialogView& view);
  void Tick(CDialog& dialog, SimDialogView& view);
  void RunScriptStep(CDialog& dialog, SimDialogView& view);

  SimClock& m_clock;
  IMessageBoxes& m_messageBoxes;
  FaultSchedule m_faults;
};

}  // namespace suite
