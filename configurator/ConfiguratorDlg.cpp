// The configurator's main panel.
#include "configurator/ConfiguratorDlg.h"

#include <cstdint>

#include "configurator/AboutDlg.h"
#include "configurator/ConfiguratorRes.h"
#include "configurator/LauncherWait.h"

namespace suite {

namespace {

constexpr const char* kBoxCaption = "Quelvar Advanced Touchscreen Configurator";
constexpr const char* kSecondInstance =
    "Another instance of the Quelvar Advanced Touchscreen Configurator has been detected. "
    "Only one instance may be open at a time.";
constexpr const char* kInvalidOs =
    "Invalid operating system detected.\nOperating system must be either Windows 2000 or Windows XP.";

constexpr const char* kDualTipTitle = "Multi-Monitor Configuration";
constexpr const char* kDualTipEnabled = "Click here to setup the multiple monitor configuration.";
constexpr const char* kDualTipDisabled =
    "This feature is currently disabled.\nTo enabled it, install a second\nmonitor.";
constexpr const char* kBeeperTip = "Click here to setup the Quelvar 6150 onboard beeper.";
constexpr const char* kBeeperTipTitle = "Quelvar 6150 Onboard Beeper";
constexpr const char* kMonitorTip = "Click here to setup the blocked beam monitor.";
constexpr const char* kMonitorTipTitle = "Blocked Beam Monitor";

constexpr const char* kStopAll = "launcher.exe 4";
constexpr const char* kStartMonitor = "launcher.exe 1";

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

CConfiguratorDlg::CConfiguratorDlg(Platform& platform, IProcesses& processes, IConfiguratorDialogs& dialogs,
                                   COsVersion& osVersion)
    : CDialog(IDD_CONFIGURATOR),
      platform_(platform),
      dialogs_(dialogs),
      osVersion_(osVersion),
      m_processFinder(processes, platform.desktop),
      m_instanceFinder(processes, platform.desktop) {}

void CConfiguratorDlg::SetArgs(const std::string& text) {
  m_szArgs = text.substr(0, MAX_ARGS);
  m_bDualConfig = Contains(text, DUAL_CONFIG_WORD);
  m_bBeepConfig = Contains(text, BEEP_CONFIG_WORD);
  m_bInstallRun = Contains(text, INSTALL_WORD);
}

bool CConfiguratorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The words open their dialog before the panel is shown; the close
  // request is handled once the panel's own loop runs.
  if (m_bDualConfig) {
    std::unique_ptr<CDialog> dual = dialogs_.NewDualMonitor();
    View().RunModalChild(*dual);
    View().RequestClose();
  }
  if (m_bBeepConfig) {
    View().RunModalChild(dialogs_.BeeperConfig());
    View().RequestClose();
  }
  StopRunningMonitor();
  DisableMissingFeatures();
  SetUpDualMonitorButton();
  AddAboutItem();
  View().SetIcon(IDI_CONFIGURATOR);
  // Both checks run, each with its box; the panel then ends without its
  // closing steps.
  CheckSingleInstance();
  CheckOperatingSystem();
  AddTip(IDC_BEEPER_BUTTON, kBeeperTip, kBeeperTipTitle);
  AddTip(IDC_MONITOR_BUTTON, kMonitorTip, kMonitorTipTitle);
  return true;
}

void CConfiguratorDlg::StopRunningMonitor() {
  m_processFinder.m_nInstance = 0;
  std::uint32_t pid = 0;
  if (m_processFinder.FindProcess(kMonitorExe, pid)) {
    dialogs_.SetMonitorEnabled(true);
    // Mode 4 stops the beeper program and the monitor; the panel goes on
    // once the launcher has ended (or the user chose not to wait).
    m_processFinder.LaunchProcess(kStopAll);
    WaitForLauncherToEnd(m_processFinder, platform_.clock, View());
  } else {
    dialogs_.SetMonitorEnabled(m_bInstallRun);
  }
}

void CConfiguratorDlg::DisableMissingFeatures() {
  if (!CanOpenForRead(platform_.files, kMonitorExe)) View().EnableItem(IDC_MONITOR_BUTTON, false);
  if (!CanOpenForRead(platform_.files, kBeeperExe)) View().EnableItem(IDC_BEEPER_BUTTON, false);
}

void CConfiguratorDlg::SetUpDualMonitorButton() {
  if (platform_.desktop.CountDesktopMonitors() >= 2) {
    AddTip(IDC_DUAL_MONITOR_BUTTON, kDualTipEnabled, kDualTipTitle);
  } else {
    View().EnableItem(IDC_DUAL_MONITOR_BUTTON, false);
    AddTip(IDC_DUAL_MONITOR_BUTTON, kDualTipDisabled, kDualTipTitle);
  }
}

void CConfiguratorDlg::AddAboutItem() {
  if (!View().HasSystemMenu()) return;
  std::string about = View().LoadResourceString(IDS_ABOUTBOX);
  if (about.empty()) return;
  View().AppendSystemMenuSeparator();
  View().AppendSystemMenuItem(IDM_ABOUTBOX, about);
}

void CConfiguratorDlg::CheckSingleInstance() {
  // The configurator itself is the first one listed.
  m_instanceFinder.m_nInstance = 1;
  std::uint32_t pid = 0;
  if (!m_instanceFinder.FindProcess(kConfiguratorExe, pid)) return;
  View().ShowMessageBox(kSecondInstance, kBoxCaption, mb::kOk);
  View().EndDialog(0);
}

void CConfiguratorDlg::CheckOperatingSystem() {
  int version = osVersion_.GetOsVersion();
  if (version == COsVersion::OS_WINDOWS_2000 || version == COsVersion::OS_WINDOWS_XP) return;
  View().ShowMessageBox(kInvalidOs, kBoxCaption, mb::kOk);
  View().EndDialog(0);
}

void CConfiguratorDlg::AddTip(int id, const char* text, const char* title) {
  OsHandle tip = View().CreateBalloonTip(id, text);
  if (tip != kNoHandle) View().SetTipTitle(tip, tti::kInfo, title);
}

void CConfiguratorDlg::OnCommand(int id, int notifyCode) {
  if (notifyCode == bn::kClicked) {
    switch (id) {
      case IDC_DUAL_MONITOR_BUTTON: {
        std::unique_ptr<CDialog> dual = dialogs_.NewDualMonitor();
        View().RunModalChild(*dual);
        return;
      }
      case IDC_BEEPER_BUTTON:
        View().RunModalChild(dialogs_.BeeperConfig());
        return;
      case IDC_MONITOR_BUTTON:
        View().RunModalChild(dialogs_.MonitorConfig());
        return;
      default:
        break;
    }
  }
  CDialog::OnCommand(id, notifyCode);
}

bool CConfiguratorDlg::OnSysCommand(unsigned command) {
  if ((command & sc::kCommandMask) != IDM_ABOUTBOX) return false;
  CAboutDlg about;
  View().RunModalChild(about);
  return true;
}

// The panel has no OK button; Enter ends it like Close, so that a monitor
// stopped for the configurator is never left stopped.
void CConfiguratorDlg::OnOK() { ClosePanel(kIdOkCommand); }

void CConfiguratorDlg::OnCancel() { ClosePanel(kIdCancelCommand); }

void CConfiguratorDlg::ClosePanel(int result) {
  if (dialogs_.IsMonitorEnabled() || m_bInstallRun) m_processFinder.LaunchProcess(kStartMonitor);
  View().EndDialog(result);
}

}  // namespace suite
