// The generic Win32 dialog host: runs a CDialog modally from its dialog
// resource, forwarding the window messages to its handlers.
#pragma once

#include "platform/Desktop.h"
#include "platform/Dialog.h"

namespace suite {

class DialogHost : public IDialogRunner {
 public:
  // instance: the module whose resources hold the dialogs and icons.
  // Message boxes of the dialogs go through desktop.
  DialogHost(OsHandle instance, IDesktop& desktop) : m_hInstance(instance), m_desktop(desktop) {}

  int RunModal(CDialog& dialog, OsHandle owner) override;

 private:
  class View;

  OsHandle m_hInstance;
  IDesktop& m_desktop;
};

}  // namespace suite
