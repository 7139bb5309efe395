// The About box of the configurator: icon, name and version, OK.
#pragma once

#include "configurator/ConfiguratorRes.h"
#include "platform/Dialog.h"

namespace suite {

class CAboutDlg : public CDialog {
 public:
  CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};

}  // namespace suite
