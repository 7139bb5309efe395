// The view of a dialog: what a dialog's logic may do to its window and
// controls, addressed by control id. The Win32 dialog host implements it on
// a real dialog; the sim host records it for host tests.
#pragma once

#include <string>

#include "platform/Handle.h"

namespace suite {

class CDialog;

class IDialogView {
 public:
  virtual ~IDialogView() = default;

  // The dialog's window (owner of its boxes and child dialogs).
  virtual OsHandle Handle() = 0;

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

  // Ends the modal dialog with this result once the running handler returns.
  virtual void EndDialog(int result) = 0;
  // Posts the close message (WM_CLOSE) to the dialog. It is handled after
  // the running handler has returned, so the rest of that handler runs.
  virtual void RequestClose() = 0;
};

}  // namespace suite
