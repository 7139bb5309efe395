// beamview's window: the humble view of CBeamViewModel. It paints a copy of
// the model, double-buffered, at every change the worker reports, and passes
// the "Reset counts" button on to the model.
#pragma once

#include <windows.h>

#include <functional>

#include "beamview/BeamViewModel.h"
#include "beamview/QuietMessageBoxes.h"

namespace suite {

class CBeamViewWindow {
 public:
  static constexpr const char* CLASS_NAME = "QuelvarBeamView";
  static constexpr const char* TITLE = "Quelvar Beam View";
  // Sent by the worker after a step; at most one waits in the queue.
  static constexpr UINT WM_MODEL_CHANGED = WM_APP + 1;
  // Repaints the count-down of a search while the worker waits.
  static constexpr UINT_PTR REFRESH_TIMER_ID = 1;
  static constexpr UINT REFRESH_MS = 500;
  static constexpr int INITIAL_WIDTH = 1000;
  static constexpr int INITIAL_HEIGHT = 700;

  // notes: the messages the controller's code would have shown in boxes.
  // onEndSession runs when Windows ends the session, before the process
  // may be ended: it must leave the till as the program's normal end does.
  CBeamViewWindow(CBeamViewModel& model, CQuietMessageBoxes& notes, std::function<void()> onEndSession);

  bool Create(HINSTANCE instance, int show);
  HWND GetHwnd() const { return m_hWnd; }
  // From the worker: the model changed.
  void NotifyChanged();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnPaint();
  void Draw(HDC dc, int width, int height);
  void DrawPanel(HDC dc, const BeamViewSnapshot& snapshot, const RECT& panel);
  void PlaceButton();

  CBeamViewModel& m_model;
  CQuietMessageBoxes& m_notes;
  std::function<void()> m_onEndSession;
  HWND m_hWnd = nullptr;
  HWND m_hResetButton = nullptr;
  HFONT m_hFont = nullptr;
  volatile LONG m_nChangePending = 0;
};

}  // namespace suite
