// The generic Win32 dialog host: runs a CDialog modally from its dialog
// resource, forwarding the window messages to its handlers.
#pragma once

#include <windows.h>

#include "platform/Dialog.h"
#include "platform/MessageBoxes.h"

namespace suite {

class DialogHost : public IDialogRunner {
 public:
  // instance: the module whose resources hold the dialogs and icons.
  // Message boxes of the dialogs go through messageBoxes.
  DialogHost(HINSTANCE instance, IMessageBoxes& messageBoxes)
      : m_hInstance(instance), m_messageBoxes(messageBoxes) {}

  int RunModal(CDialog& dialog, WindowHandle owner) override;

 private:
  class View;

  HINSTANCE m_hInstance;
  IMessageBoxes& m_messageBoxes;
};

}  // namespace suite
