// The generic Win32 dialog host: runs a CDialog modally from its dialog
// resource, forwarding the window messages to its handlers.
#pragma once

#include "platform/MessageBoxes.h"
#include "platform/Dialog.h"

namespace suite {

class DialogHost : public IDialogRunner {
 public:
  // instance: the module whose resources hold the dialogs and icons.
  // Message boxes of the dialogs go through messageBoxes.
  DialogHost(OsHandle instance, IMessageBoxes& messageBoxes)
      : m_hInstance(instance), m_messageBoxes(messageBoxes) {}

  int RunModal(CDialog& dialog, OsHandle owner) override;

 private:
  class View;

  OsHandle m_hInstance;
  IMessageBoxes& m_messageBoxes;
};

}  // namespace suite
