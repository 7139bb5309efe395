// beamview's window: the humble view of CBeamViewModel. At every change the
// worker reports, and twice a second for the count-down of a search, it
// paints a copy of the model: a cell per beam around the screen, the
// blocked beams across it, the beam numbers, the side panel; its "Reset
// counts" button passes on to the model.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "beamview/BeamViewLayout.h"
#include "beamview/BeamViewModel.h"
#include "beamview/QuietMessageBoxes.h"
#include "platform/Window.h"

namespace suite {

class CBeamViewWindow : public CWindow {
 public:
  static constexpr const char* CLASS_NAME = "QuelvarBeamView";
  static constexpr const char* TITLE = "Quelvar Beam View";
  static constexpr const char* RESET_COUNTS_TEXT = "Reset counts";
  // Posted by the worker after a step; at most one waits in the queue.
  static constexpr unsigned MODEL_CHANGED = 1;
  // Repaints the count-down of a search while the worker waits.
  static constexpr std::uintptr_t REFRESH_TIMER_ID = 1;
  static constexpr std::uint32_t REFRESH_MS = 500;
  static constexpr int INITIAL_WIDTH = 1000;
  static constexpr int INITIAL_HEIGHT = 700;
  // The smallest the window can be made: room for the panel and the beams.
  static constexpr int MIN_WIDTH = BeamViewLayout::PANEL_WIDTH + 420;
  static constexpr int MIN_HEIGHT = 460;
  static constexpr int BUTTON_WIDTH = 120;
  static constexpr int BUTTON_HEIGHT = 26;

  // notes: the messages the controller's code would have shown in boxes.
  // onEndSession runs when the window is closed and when Windows ends the
  // session, before the process may be ended: it must leave the till as
  // the program's normal end does (the worker ended, the controller given
  // back).
  CBeamViewWindow(IWindowHost& host, CBeamViewModel& model, CQuietMessageBoxes& notes,
                  std::function<void()> onEndSession);

  // Creates the window with its button and timer and shows it with the
  // program's show command. False when the window cannot be created.
  bool Create(int showCommand);
  // From the worker's thread: the model changed.
  void NotifyChanged();

  // Where the button sits in a drawing area of this size: at the foot of
  // the panel.
  static Rect ResetButtonPlace(Point clientSize);

  bool OnTimer(std::uintptr_t id) override;
  bool OnAppEvent(unsigned code) override;
  bool OnButtonClicked(int id) override;
  bool OnSize(Point clientSize) override;
  void OnGetMinMaxInfo(MinMaxInfo& info) override;
  bool OnEndSession(bool ending) override;
  // The worker is ended before the window goes: destroying a window may
  // take a while (2 s under Wine without a window manager), and the
  // controller is given back first.
  void OnClose() override;
  void OnPaint(IPaintSurface& surface) override;
  // The window is gone: the program's message loop ends.
  void PostNcDestroy() override;

 private:
  void Repaint();

  CBeamViewModel& m_model;
  CQuietMessageBoxes& m_notes;
  std::function<void()> m_onEndSession;
  WindowHandle m_hResetButton = NO_HANDLE;
  // The window the worker posts to: set once before the worker starts and
  // never cleared, so that the worker reads no handle the window's thread
  // changes (a post to a window that is gone fails harmlessly).
  WindowHandle m_hNotifyTarget = NO_HANDLE;
  std::atomic<bool> m_bChangePending{false};
};

}  // namespace suite
