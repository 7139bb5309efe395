// The blocked-beam monitor settings dialog.
#include "configurator/MonitorConfigDlg.h"

#include <iterator>
#include <string>
#include <vector>

#include "configurator/BalloonTips.h"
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

std::vector<CSettingsTable::Setting> TableRows() {
  std::vector<CSettingsTable::Setting> rows;
  for (const Setting& setting : SETTINGS) rows.push_back({setting.key, setting.control});
  return rows;
}

// Enabled and disabled together.
const int SETTINGS_CONTROLS[] = {IDC_POLLING_LIST, IDC_CONTIGUOUS_LIST, IDC_LIVE_UPDATE_CHECK,
                                 IDC_AUTOMATIC_RESET_CHECK, IDC_SETTINGS_APPLY_BUTTON};

const BalloonTip TIPS[] = {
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
      m_processFinder(processes, platform.messageBoxes),
      m_monitor(m_processFinder, MONITOR_EXE),
      m_settings(platform.files, platform.messageBoxes, SETTINGS_FILE, TableRows()) {}

bool CMonitorConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_monitor.StopOnOpen();

  for (int n = 1; n <= LIST_ENTRIES; ++n) {
    View().InsertListEntry(IDC_POLLING_LIST, n - 1, std::to_string(n));
    View().InsertListEntry(IDC_CONTIGUOUS_LIST, n - 1, std::to_string(n));
  }
  AddBalloonTips(View(), TIPS, TIP_MAX_WIDTH);

  m_settings.Reset();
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
    CSettingsTable::Found found = m_settings.Load(i, value);
    bool hasValue = found == CSettingsTable::Found::VALUE;
    readError = readError || found == CSettingsTable::Found::NOT_READ;
    int number = hasValue ? ReadSettingNumber(value) : 0;
    if (setting.isList) {
      bool offered = hasValue && number >= 1 && number <= LIST_ENTRIES;
      View().SelectListEntry(setting.control, offered ? number - 1 : NO_LIST_SELECTION);
    } else {
      View().SetCheck(setting.control, number != 0);
    }
  }
  // One box for the whole load; a file that could not be opened has said so
  // in boxes of its own.
  if (readError) View().ShowMessageBox(m_settings.ReadErrorText(), PROGRAM_BOX_CAPTION, mb::OK);
}

void CMonitorConfigDlg::OnCommand(int id, int notifyCode) {
  // A setting the technician sets is theirs to write.
  m_settings.SetBy(id);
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
  bool keepUnread = m_settings.KeepsUnread();
  for (std::size_t i = 0; i < std::size(SETTINGS); ++i) {
    const Setting& setting = SETTINGS[i];
    if (keepUnread && m_settings.IsUnread(i)) continue;
    std::string text;
    if (setting.isList) {
      int selected = View().GetListSelection(setting.control);
      // No selection: nothing to write that the monitor would read right.
      if (selected == NO_LIST_SELECTION) continue;
      text = " " + View().GetListEntry(setting.control, selected);
    } else {
      text = View().IsChecked(setting.control) ? " 1" : " 0";
    }
    m_settings.Write(i, text);
  }
  if (keepUnread) View().ShowMessageBox(m_settings.NotWrittenText(), PROGRAM_BOX_CAPTION, mb::OK);
  View().FocusDialog();
  EnableSettings(true);
  LoadValues();
}

void CMonitorConfigDlg::EnableSettings(bool enable) {
  for (int control : SETTINGS_CONTROLS) View().EnableItem(control, enable);
}

void CMonitorConfigDlg::OnCancel() {
  m_monitor.RestartOnClose();
  View().EndDialog(ID_CANCEL_COMMAND);
}

void CMonitorConfigDlg::OnOK() { OnCancel(); }

}  // namespace suite
