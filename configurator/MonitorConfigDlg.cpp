// The blocked-beam monitor settings dialog.
#include "configurator/MonitorConfigDlg.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "configurator/ConfiguratorRes.h"
#include "configurator/SettingNumber.h"

namespace suite {

namespace {

// The four settings controls besides Apply, in the order of their keys.
struct Setting {
  const char* key;
  int control;
  bool isList;
};
const Setting SETTINGS[] = {
    {CMonitorConfigDlg::POLLING_KEY, IDC_POLLING_LIST, true},
    {CMonitorConfigDlg::CONTIGUOUS_KEY, IDC_CONTIGUOUS_LIST, true},
    {CMonitorConfigDlg::LIVE_UPDATE_KEY, IDC_LIVE_UPDATE_CHECK, false},
    {CMonitorConfigDlg::AUTOMATIC_RESET_KEY, IDC_AUTOMATIC_RESET_CHECK, false},
};

// Enabled and disabled together.
const int SETTINGS_CONTROLS[] = {IDC_POLLING_LIST, IDC_CONTIGUOUS_LIST, IDC_LIVE_UPDATE_CHECK,
                                 IDC_AUTOMATIC_RESET_CHECK, IDC_SETTINGS_APPLY_BUTTON};

struct Tip {
  int control;
  const char* text;
};
const Tip TIPS[] = {
    {IDC_MONITOR_ENABLE_CHECK, "Check this checkbox to enable the Infrared Blocked Beam monitor."},
    {IDC_POLLING_LIST,
     "This setting controls the polling interval of the beam monitor. It is not recommended that this setting "
     "be less than 10 seconds."},
    {IDC_CONTIGUOUS_LIST,
     "This number of contiguous beams which must be blocked before the blocked beam monitor will signal a "
     "blockage."},
    {IDC_LIVE_UPDATE_CHECK,
     "Check this checkbox to allow the blocked beam monitor to continuously update the status of the beams "
     "during a failure."},
    {IDC_AUTOMATIC_RESET_CHECK,
     "Check this checkbox to allow the blocked beam monitor to clear the failure when the blockage has been "
     "removed."},
    {IDC_SETTINGS_APPLY_BUTTON, "Click this button to apply any changes made."},
};

}  // namespace

CMonitorConfigDlg::CMonitorConfigDlg(Platform& platform, IProcesses& processes)
    : CDialog(IDD_MONITOR_CONFIG),
      m_platform(platform),
      m_processFinder(processes, platform.desktop),
      m_keyValueFile(platform.files, platform.desktop, CKeyValueFile::CONFIGURATOR_OPEN_ERROR) {}

bool CMonitorConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  // The monitor reads its settings only when it starts: it stays stopped
  // while they are edited.
  std::uint32_t pid = 0;
  m_bMonitorStopped = m_processFinder.FindProcess(MONITOR_EXE, pid);
  if (m_bMonitorStopped) m_processFinder.KillProcess(pid);

  for (int n = 1; n <= LIST_ENTRIES; ++n) {
    View().InsertListEntry(IDC_POLLING_LIST, n - 1, std::to_string(n));
    View().InsertListEntry(IDC_CONTIGUOUS_LIST, n - 1, std::to_string(n));
  }

  for (const Tip& tip : TIPS) {
    OsHandle window = View().CreateBalloonTip(tip.control, tip.text);
    if (window != NO_HANDLE) View().SetTipMaxWidth(window, TIP_MAX_WIDTH);
  }

  for (bool& unread : m_bUnread) unread = false;
  LoadValues();

  View().SetCheck(IDC_MONITOR_ENABLE_CHECK, m_bMonitorEnabled);
  EnableSettings(m_bMonitorEnabled);
  return true;
}

// A key that yields no value (absent, no value text, or the file cannot be
// opened) shows as the monitor treats it: a list without a selection and a
// clear check box. A number the list does not offer (0, above 96) also
// leaves it without a selection, and Apply then leaves that key's line as
// it is, so the monitor goes on reading what the file held.
//
// A key that could not be read because the file could not be opened or read
// (rather than because it is absent) stays out of Apply: the cleared check
// box would otherwise write " 0" over a value nobody has seen.
void CMonitorConfigDlg::LoadValues() {
  bool readError = false;
  for (std::size_t i = 0; i < std::size(SETTINGS); ++i) {
    const Setting& setting = SETTINGS[i];
    std::string value;
    CKeyValueFile::Miss miss = CKeyValueFile::Miss::NONE;
    bool hasValue = m_keyValueFile.GetValue(SETTINGS_FILE, setting.key, value, &miss) > 0;
    if (hasValue) m_bUnread[i] = false;
    if (miss != CKeyValueFile::Miss::NONE) m_bUnread[i] = true;
    readError = readError || miss == CKeyValueFile::Miss::READ;
    int number = hasValue ? ReadSettingNumber(value) : 0;
    if (setting.isList) {
      bool offered = hasValue && number >= 1 && number <= LIST_ENTRIES;
      View().SelectListEntry(setting.control, offered ? number - 1 : NO_LIST_SELECTION);
    } else {
      View().SetCheck(setting.control, number != 0);
    }
  }
  // One box for the whole load; a file that could not be opened has said so
  // in GetValue's boxes.
  if (readError) View().ShowMessageBox(READ_ERROR, PROGRAM_BOX_CAPTION, mb::OK);
}

void CMonitorConfigDlg::OnCommand(int id, int notifyCode) {
  // A setting the technician sets is theirs to write.
  for (std::size_t i = 0; i < std::size(SETTINGS); ++i) {
    if (SETTINGS[i].control == id) m_bUnread[i] = false;
  }
  if (notifyCode == bn::CLICKED && id == IDC_MONITOR_ENABLE_CHECK) {
    OnEnableClicked();
  } else if (notifyCode == bn::CLICKED && id == IDC_SETTINGS_APPLY_BUTTON) {
    OnApply();
  } else {
    CDialog::OnCommand(id, notifyCode);
  }
}

void CMonitorConfigDlg::OnEnableClicked() {
  m_bMonitorEnabled = View().IsChecked(IDC_MONITOR_ENABLE_CHECK);
  EnableSettings(m_bMonitorEnabled);
}

void CMonitorConfigDlg::OnApply() {
  EnableSettings(false);
  // When the file cannot be opened now either, the rewrites go ahead as for
  // a missing file: they change nothing and say so.
  bool anyUnread = false;
  for (bool unread : m_bUnread) anyUnread = anyUnread || unread;
  bool keepUnread = anyUnread && CanOpenForRead(m_platform.files, SETTINGS_FILE);
  for (std::size_t i = 0; i < std::size(SETTINGS); ++i) {
    const Setting& setting = SETTINGS[i];
    if (keepUnread && m_bUnread[i]) continue;
    std::string text;
    if (setting.isList) {
      int selected = View().GetListSelection(setting.control);
      // No selection: nothing to write that the monitor would read right.
      if (selected == NO_LIST_SELECTION) continue;
      text = " " + View().GetListEntry(setting.control, selected);
    } else {
      text = View().IsChecked(setting.control) ? " 1" : " 0";
    }
    m_keyValueFile.SetValue(SETTINGS_FILE, setting.key, text);
  }
  if (keepUnread) View().ShowMessageBox(NOT_WRITTEN, PROGRAM_BOX_CAPTION, mb::OK);
  View().FocusDialog();
  EnableSettings(true);
  LoadValues();
}

void CMonitorConfigDlg::EnableSettings(bool enable) {
  for (int control : SETTINGS_CONTROLS) View().EnableItem(control, enable);
}

void CMonitorConfigDlg::OnCancel() {
  std::uint32_t pid = 0;
  if (m_bMonitorStopped && !m_processFinder.FindProcess(MONITOR_EXE, pid)) {
    m_processFinder.LaunchProcess(MONITOR_EXE);
  }
  View().EndDialog(ID_CANCEL_COMMAND);
}

void CMonitorConfigDlg::OnOK() { OnCancel(); }

}  // namespace suite
