// The configurator's main panel.
#include "configurator/ConfiguratorDlg.h"

#include <cstdint>

#include "common/LauncherMode.h"
#include "configurator/AboutDlg.h"
#include "configurator/BalloonTips.h"
#include "configurator/ConfiguratorRes.h"
#include "configurator/LauncherWait.h"

namespace suite {

namespace {

constexpr const char* BOX_CAPTION = "Quelvar Advanced Touchscreen Configurator";
constexpr const char* SECOND_INSTANCE =
    "Another instance of the Quelvar Advanced Touchscreen Configurator has been detected. "
    "Only one instance may be open at a time.";
constexpr const char* INVALID_OS =
    "Invalid operating system detected.\nOperating system must be either Windows 2000 or Windows XP.";

constexpr const char* DUAL_TIP_TITLE = "Multi-Monitor Configuration";
constexpr const char* DUAL_TIP_ENABLED = "Click here to setup the multiple monitor configuration.";
constexpr const char* DUAL_TIP_DISABLED =
    "This feature is currently disabled.\nTo enabled it, install a second\nmonitor.";
constexpr const char* BEEPER_TIP = "Click here to setup the Quelvar 6150 onboard beeper.";
constexpr const char* BEEPER_TIP_TITLE = "Quelvar 6150 Onboard Beeper";
constexpr const char* MONITOR_TIP = "Click here to setup the blocked beam monitor.";
constexpr const char* MONITOR_TIP_TITLE = "Blocked Beam Monitor";

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

CConfiguratorDlg::CConfiguratorDlg(Platform& platform, IProcesses& processes, IConfiguratorDialogs& dialogs,
                                   COsVersion& osVersion)
    : CDialog(IDD_CONFIGURATOR),
      m_platform(platform),
      m_dialogs(dialogs),
      m_osVersion(osVersion),
      m_processFinder(processes, platform.messageBoxes),
      m_instanceFinder(processes, platform.messageBoxes, 1) {}

void CConfiguratorDlg::SetArgs(const std::string& text) {
  m_strArgs = text.substr(0, MAX_ARGS);
  m_bDualConfig = Contains(text, DUAL_CONFIG_WORD);
  m_bBeepConfig = Contains(text, BEEP_CONFIG_WORD);
  m_bInstallRun = Contains(text, INSTALL_WORD);
}

bool CConfiguratorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The checks come first, so that a refused start leaves the till as it
  // found it: both run, each with its box, and the panel then ends at once,
  // with no dialog of the words opened (they can write), the monitor left
  // running and no closing steps.
  bool secondInstance = CheckSingleInstance();
  bool wrongSystem = CheckOperatingSystem();
  if (secondInstance || wrongSystem) {
    View().EndDialog(0);
    return true;
  }
  // The words open their dialog before the panel is shown; the close
  // request is handled once the panel's own loop runs.
  if (m_bDualConfig) {
    std::unique_ptr<CDialog> dual = m_dialogs.NewDualMonitor();
    View().RunModalChild(*dual);
    View().RequestClose();
  }
  if (m_bBeepConfig) {
    View().RunModalChild(m_dialogs.BeeperConfig());
    View().RequestClose();
  }
  StopRunningMonitor();
  DisableMissingFeatures();
  bool twoMonitors = SetUpDualMonitorButton();
  AddAboutItem();
  View().SetIcon(IDI_CONFIGURATOR);
  AddTips(twoMonitors);
  return true;
}

void CConfiguratorDlg::StopRunningMonitor() {
  std::uint32_t pid = 0;
  if (m_processFinder.FindProcess(MONITOR_EXE, pid)) {
    m_dialogs.SetMonitorEnabled(true);
    // Mode 4 stops the beeper program and the monitor; the panel goes on
    // once the launcher has ended (or the user chose not to wait).
    m_processFinder.LaunchProcess(LauncherCommand(LauncherMode::STOP_ALL));
    WaitForLauncherToEnd(m_processFinder, m_platform.clock, View());
  } else {
    m_dialogs.SetMonitorEnabled(m_bInstallRun);
  }
}

void CConfiguratorDlg::DisableMissingFeatures() {
  if (!CanOpenForRead(m_platform.files, MONITOR_EXE)) View().EnableItem(IDC_MONITOR_BUTTON, false);
  if (!CanOpenForRead(m_platform.files, BEEPER_EXE)) View().EnableItem(IDC_BEEPER_BUTTON, false);
}

bool CConfiguratorDlg::SetUpDualMonitorButton() {
  bool twoMonitors = m_platform.systemInfo.CountDesktopMonitors() >= 2;
  if (!twoMonitors) View().EnableItem(IDC_DUAL_MONITOR_BUTTON, false);
  return twoMonitors;
}

void CConfiguratorDlg::AddAboutItem() {
  if (!View().HasSystemMenu()) return;
  std::string about = View().LoadResourceString(IDS_ABOUTBOX);
  if (about.empty()) return;
  View().AppendSystemMenuSeparator();
  View().AppendSystemMenuItem(IDM_ABOUTBOX, about);
}

bool CConfiguratorDlg::CheckSingleInstance() {
  // The configurator itself is the first one listed: m_instanceFinder
  // looks for the second.
  std::uint32_t pid = 0;
  if (!m_instanceFinder.FindProcess(CONFIGURATOR_EXE, pid)) return false;
  View().ShowMessageBox(SECOND_INSTANCE, BOX_CAPTION, mb::OK);
  return true;
}

bool CConfiguratorDlg::CheckOperatingSystem() {
  int version = m_osVersion.GetOsVersion();
  if (version == COsVersion::OS_WINDOWS_2000 || version == COsVersion::OS_WINDOWS_XP) return false;
  View().ShowMessageBox(INVALID_OS, BOX_CAPTION, mb::OK);
  return true;
}

void CConfiguratorDlg::AddTips(bool twoMonitors) {
  const BalloonTip tips[] = {
      {IDC_DUAL_MONITOR_BUTTON, twoMonitors ? DUAL_TIP_ENABLED : DUAL_TIP_DISABLED, DUAL_TIP_TITLE},
      {IDC_BEEPER_BUTTON, BEEPER_TIP, BEEPER_TIP_TITLE},
      {IDC_MONITOR_BUTTON, MONITOR_TIP, MONITOR_TIP_TITLE},
  };
  AddBalloonTips(View(), tips);
}

void CConfiguratorDlg::OnCommand(int id, int notifyCode) {
  if (notifyCode == bn::CLICKED) {
    switch (id) {
      case IDC_DUAL_MONITOR_BUTTON: {
        std::unique_ptr<CDialog> dual = m_dialogs.NewDualMonitor();
        View().RunModalChild(*dual);
        return;
      }
      case IDC_BEEPER_BUTTON:
        View().RunModalChild(m_dialogs.BeeperConfig());
        return;
      case IDC_MONITOR_BUTTON:
        View().RunModalChild(m_dialogs.MonitorConfig());
        return;
      default:
        break;
    }
  }
  CDialog::OnCommand(id, notifyCode);
}

bool CConfiguratorDlg::OnSysCommand(unsigned command) {
  if ((command & sc::COMMAND_MASK) != IDM_ABOUTBOX) return false;
  CAboutDlg about;
  View().RunModalChild(about);
  return true;
}

// The panel has no OK button; Enter ends it like Close, so that a monitor
// stopped for the configurator is never left stopped.
void CConfiguratorDlg::OnOK() { ClosePanel(ID_OK_COMMAND); }

void CConfiguratorDlg::OnCancel() { ClosePanel(ID_CANCEL_COMMAND); }

void CConfiguratorDlg::ClosePanel(int result) {
  if (m_dialogs.IsMonitorEnabled() || m_bInstallRun)
    m_processFinder.LaunchProcess(LauncherCommand(LauncherMode::START_MONITOR));
  View().EndDialog(result);
}

}  // namespace suite
