// The suite's dialog base class: behaviour in portable handlers that act on
// an IDialogView, run modally by an IDialogRunner (the Win32 dialog host or
// the sim host).
#pragma once

#include "platform/SystemInfo.h"
#include "platform/DialogView.h"
#include "platform/Handle.h"

namespace suite {

// Command ids of the standard buttons, with Windows' values.
constexpr int ID_OK_COMMAND = 1;
constexpr int ID_CANCEL_COMMAND = 2;

class CDialog {
 public:
  // templateId names the dialog resource.
  explicit CDialog(int templateId);
  virtual ~CDialog();
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  int TemplateId() const { return m_nTemplateId; }

  // The host attaches the view before OnInitDialog and detaches it after
  // OnDestroy. Handlers run only while a view is attached.
  void Attach(IDialogView* view) { m_pView = view; }

  // WM_INITDIALOG. True lets the system give the focus to the first control.
  virtual bool OnInitDialog();
  // WM_COMMAND. The standard buttons (and Enter and Escape) end the dialog
  // through OnOK and OnCancel.
  virtual void OnCommand(int id, int notifyCode);
  // WM_HSCROLL from a horizontal trackbar: its id and the scroll code
  // (tb::THUMB_TRACK, tb::END_TRACK, ...). The trackbar has moved already.
  virtual void OnHScroll(int id, int code);
  // WM_TIMER. A tick that falls due while a handler of this dialog runs
  // (showing a box, say) is dropped: ticks never nest.
  virtual void OnTimer(unsigned id);
  // WM_SYSCOMMAND: a choice from the system menu (sc::CLOSE, an item the
  // dialog appended, ...). False leaves it to the system's default handling
  // (the close command then arrives as OnClose).
  virtual bool OnSysCommand(unsigned command);
  // WM_CLOSE: as the cancel command.
  virtual void OnClose();
  // WM_DESTROY.
  virtual void OnDestroy();
  virtual void OnOK();
  virtual void OnCancel();

 protected:
  IDialogView& View() { return *m_pView; }
  // Moves the window to the middle of the primary screen.
  void CenterOnPrimaryScreen(ISystemInfo& systemInfo);

 private:
  int m_nTemplateId;
  IDialogView* m_pView = nullptr;
};

// Runs dialogs modally.
class IDialogRunner {
 public:
  virtual ~IDialogRunner() = default;
  // Creates the dialog from its resource, owned by owner (NO_HANDLE for
  // none), and runs it until it ends. Returns the value given to EndDialog,
  // or -1 when the dialog could not be created.
  virtual int RunModal(CDialog& dialog, WindowHandle owner) = 0;
};

}  // namespace suite
