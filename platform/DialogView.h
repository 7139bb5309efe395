// The view of a dialog: what a dialog's logic may do to its window and
// controls, addressed by control id. The Win32 dialog host implements it on
// a real dialog; the sim host records it for host tests.
#pragma once

#include <string>

#include "platform/Handle.h"
#include "platform/MessageBoxes.h"

namespace suite {

class CDialog;

// Notification codes and values of the controls, with Windows' values.
namespace bn {
constexpr int CLICKED = 0;  // BN_CLICKED
}  // namespace bn
namespace cbn {
constexpr int SEL_CHANGE = 1;  // CBN_SELCHANGE
}  // namespace cbn
namespace tb {
constexpr int THUMB_POSITION = 4;  // TB_THUMBPOSITION
constexpr int THUMB_TRACK = 5;     // TB_THUMBTRACK
constexpr int END_TRACK = 8;       // TB_ENDTRACK
}  // namespace tb
namespace tti {
constexpr int NONE = 0;  // TTI_NONE
constexpr int INFO = 1;  // TTI_INFO
}  // namespace tti
// System commands (WM_SYSCOMMAND), with Windows' values. The system keeps
// the low four bits of a command id for itself.
namespace sc {
constexpr unsigned CLOSE = 0xF060;  // SC_CLOSE
constexpr unsigned COMMAND_MASK = 0xFFF0;
}  // namespace sc
// No entry selected in a drop-down list (CB_ERR).
constexpr int NO_LIST_SELECTION = -1;

class IDialogView {
 public:
  virtual ~IDialogView() = default;

  // The dialog's window (owner of its boxes and child dialogs).
  virtual WindowHandle Handle() = 0;

  // Text of a control (SetDlgItemTextA / GetDlgItemTextA).
  virtual void SetItemText(int id, const std::string& text) = 0;
  virtual std::string GetItemText(int id) = 0;

  // SetTimer on the dialog: starts the timer, or starts it anew from now
  // when it runs. False when the system has no timer left.
  virtual bool StartTimer(unsigned id, unsigned milliseconds) = 0;
  // KillTimer: a tick already due is not delivered either.
  virtual void StopTimer(unsigned id) = 0;

  // A message box owned by the dialog; returns the button pressed.
  virtual int ShowMessageBox(const std::string& text, const char* caption, unsigned style) = 0;
  // Runs child as a modal dialog owned by this one; returns its result.
  virtual int RunModalChild(CDialog& child) = 0;

  // The window's big and small icon, from the program's icon resource.
  virtual void SetIcon(int resourceId) = 0;

  // Outer size of the window in pixels, and moving it (screen coordinates).
  virtual bool GetWindowSize(int* width, int* height) = 0;
  virtual void MoveTo(int x, int y) = 0;

  // Enabling a control (EnableWindow); IsWindowEnabled.
  virtual void EnableItem(int id, bool enable) = 0;
  virtual bool IsItemEnabled(int id) = 0;

  // Check boxes and radio buttons (BM_SETCHECK / BM_GETCHECK). A click on
  // one reaches the dialog as OnCommand(id, bn::CLICKED), after an
  // automatic button has changed its own state.
  virtual void SetCheck(int id, bool checked) = 0;
  virtual bool IsChecked(int id) = 0;

  // Drop-down lists. Positions count from 0. Adding (CB_ADDSTRING) and
  // inserting at a position (CB_INSERTSTRING) return the entry's position,
  // or NO_LIST_SELECTION when the list takes no more. Selecting a position
  // the list does not have, NO_LIST_SELECTION included, leaves it without a
  // selection (CB_SETCURSEL). The text of a position it does not have is "".
  // A change of the user's choice reaches the dialog as
  // OnCommand(id, cbn::SEL_CHANGE). The item text of a list is the text of
  // its selected entry.
  virtual int AddListEntry(int id, const std::string& text) = 0;
  virtual int InsertListEntry(int id, int position, const std::string& text) = 0;
  virtual void SelectListEntry(int id, int position) = 0;
  virtual int GetListSelection(int id) = 0;
  virtual int GetListCount(int id) = 0;
  virtual std::string GetListEntry(int id, int position) = 0;

  // Trackbars (sliders): range ends (TBM_SETRANGEMIN / TBM_SETRANGEMAX,
  // redrawn), a tick mark every so many positions (TBM_SETTICFREQ), the
  // position (TBM_SETPOS, redrawn; the trackbar keeps it inside its range)
  // and TBM_GETPOS. A new range starts at 0 to 100. Moves of the user reach
  // the dialog as OnHScroll(id, code).
  virtual void SetSliderMin(int id, int minimum) = 0;
  virtual void SetSliderMax(int id, int maximum) = 0;
  virtual void SetSliderTickFrequency(int id, int every) = 0;
  virtual void SetSliderPosition(int id, int position) = 0;
  virtual int GetSliderPosition(int id) = 0;

  // The keyboard focus (SetFocus) to the dialog's window or to a control.
  virtual void FocusDialog() = 0;
  virtual void FocusItem(int id) = 0;

  // A balloon tooltip on a control: a topmost "tooltips_class32" popup
  // (TTS_NOPREFIX | TTS_BALLOON) owned by the control, that shows text when
  // the pointer rests on the control, enabled or disabled. Its first tool
  // covers the control's client area and subclasses it (the pointer on an
  // enabled control); a second one covers the control's place in the
  // dialog, whose mouse messages the host relays to it (a disabled control
  // gets none: its dialog gets them). Returns the tooltip window, NO_HANDLE
  // when the control or the window cannot be had. The tooltip lives as long
  // as the dialog's window.
  virtual WindowHandle CreateBalloonTip(int id, const std::string& text) = 0;
  // TTM_SETMAXTIPWIDTH: lines wrap at this many pixels.
  virtual void SetTipMaxWidth(WindowHandle tip, int width) = 0;
  // TTM_SETTITLEA: a title line with an icon (tti::INFO, ...).
  virtual void SetTipTitle(WindowHandle tip, int icon, const std::string& title) = 0;

  // A text of the program's string table (LoadStringA); "" when it has
  // none. At most 255 characters are read.
  virtual std::string LoadResourceString(int id) = 0;

  // The window's system menu (GetSystemMenu without reverting): whether it
  // has one, and appending a separator or a text item whose choice reaches
  // the dialog as OnSysCommand(commandId). Appending to a window without a
  // system menu does nothing.
  virtual bool HasSystemMenu() = 0;
  virtual void AppendSystemMenuSeparator() = 0;
  virtual void AppendSystemMenuItem(unsigned commandId, const std::string& text) = 0;

  // Ends the modal dialog with this result once the running handler returns.
  virtual void EndDialog(int result) = 0;
  // Posts the close message (WM_CLOSE) to the dialog. It is handled after
  // the running handler has returned, so the rest of that handler runs.
  virtual void RequestClose() = 0;
};

}  // namespace suite
