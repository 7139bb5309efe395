// The configurator's application object.
#include "configurator/ConfiguratorApp.h"

#include "configurator/ConfiguratorDlg.h"

namespace suite {

CConfiguratorApp::CConfiguratorApp(Platform& platform, IProcesses& processes, IDialogRunner& runner,
                                   IConfiguratorDialogs& dialogs, COsVersion& osVersion)
    : platform_(platform),
      processes_(processes),
      runner_(runner),
      dialogs_(dialogs),
      osVersion_(osVersion) {}

CConfiguratorApp::~CConfiguratorApp() = default;

bool CConfiguratorApp::InitInstance(const std::string& argumentText) {
  CConfiguratorDlg panel(platform_, processes_, dialogs_, osVersion_);
  panel.SetArgs(argumentText);
  runner_.RunModal(panel, kNoHandle);  // no parent: it is the main window
  return false;
}

}  // namespace suite
