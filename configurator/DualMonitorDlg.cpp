// The dual-monitor mapping dialog.
#include "configurator/DualMonitorDlg.h"

#include <cstdio>

#include "common/TouchScreenMonitor.h"
#include "configurator/BalloonTips.h"
#include "configurator/ConfiguratorRes.h"
#include "configurator/SettingNumber.h"

namespace suite {

namespace {

// The line and the list of the screen shown in each half of the dialog.
struct Half {
  int line;
  int list;
  int defaultPosition;  // selected when the screen has no number
  const char* notFound;
};
const Half HALVES[2] = {
    {IDC_FIRST_SCREEN_LINE, IDC_FIRST_MONITOR_LIST, 1, CDualMonitorDlg::FIRST_NOT_FOUND_TEXT},
    {IDC_SECOND_SCREEN_LINE, IDC_SECOND_MONITOR_LIST, 0, CDualMonitorDlg::SECOND_NOT_FOUND_TEXT},
};

const BalloonTip TIPS[] = {
    {IDC_APPLY_BUTTON, "Click this button to apply any changes made. NOTE: A reboot will be required."},
    {IDC_FIRST_SCREEN_LINE, "Shown below is the first enumerated touch screen and its monitor association."},
    {IDC_SECOND_SCREEN_LINE, "Shown below is the second enumerated touch screen and its monitor association."},
    {IDC_FIRST_MONITOR_LIST, "Select the new monitor association from the list of enumerated monitors below."},
    {IDC_SECOND_MONITOR_LIST, "Select the new monitor association from the list of enumerated monitors below."},
    {IDC_SWAP_BUTTON,
     "Pressing this button reverses the monitor association of touchscreen 1 with the monitor association of "
     "touchscreen 2 and vise versa."},
};

std::string Format(const char* format, int a) {
  char text[128];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

std::string Format(const char* format, int a, int b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

CDualMonitorDlg::CDualMonitorDlg(Platform& platform, IRegistry& registry, IProcesses& processes)
    : CDialog(IDD_DUAL_MONITOR),
      m_touchScreens(registry),
      m_messageBoxes(platform.messageBoxes),
      m_systemInfo(platform.systemInfo),
      m_registry(registry),
      m_systemRestart(processes) {}

bool CDualMonitorDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  m_nMonitors = m_systemInfo.CountDesktopMonitors();
  m_nTouchScreens = m_touchScreens.Enumerate();
  if (m_nTouchScreens == 0) {
    View().ShowMessageBox(NO_SCREENS_TEXT, NO_SCREENS_CAPTION, mb::OK);
    View().EnableItem(IDC_APPLY_BUTTON, false);
  }
  for (const Half& half : HALVES) {
    View().SetItemText(half.line, half.notFound);
    View().EnableItem(half.list, false);
  }
  View().EnableItem(IDC_SWAP_BUTTON, m_nTouchScreens > 1 && m_nMonitors > 1);

  // The tips are made once: the refresh after Apply runs these steps
  // again, and a second set would show every balloon twice.
  if (m_bFirstFill) AddBalloonTips(View(), TIPS, TIP_MAX_WIDTH);

  ShowScreens();
  m_bFirstFill = false;
  return true;
}

void CDualMonitorDlg::ShowScreens() {
  // Only the first two screens have a half of the dialog.
  for (int i = 0; i < m_nTouchScreens && i < 2; ++i) {
    const Half& half = HALVES[i];
    // A number that cannot be read is shown and selected as none.
    const int number = ReadMonitorNumber(m_registry, m_touchScreens.Entry(i).path, KEY_ACCESS).Value();
    View().SetItemText(half.line, number != 0 ? Format(LINE_FORMAT, i, number) : Format(LINE_NO_NUMBER_FORMAT, i));
    View().EnableItem(half.list, true);
    if (m_bFirstFill && m_nMonitors >= 1) {
      for (int n = 1; n <= m_nMonitors; ++n) View().AddListEntry(half.list, std::to_string(n));
    }
    // A position the list does not have leaves it without a selection.
    View().SelectListEntry(half.list, number != 0 ? number - 1 : half.defaultPosition);
  }
  if (m_nTouchScreens > 2) {
    View().ShowMessageBox(Format(TOO_MANY_FORMAT, m_nTouchScreens), PROGRAM_BOX_CAPTION, mb::OK);
  }
}

void CDualMonitorDlg::OnCommand(int id, int notifyCode) {
  if (notifyCode == bn::CLICKED) {
    switch (id) {
      case IDC_APPLY_BUTTON:
        OnApply();
        return;
      case IDC_SWAP_BUTTON:
        OnSwap();
        return;
      case IDC_DUAL_CLOSE_BUTTON:
        View().EndDialog(0);
        return;
      default:
        break;
    }
  }
  CDialog::OnCommand(id, notifyCode);
}

int CDualMonitorDlg::ListNumber(int listId) {
  return ReadSettingNumber(View().GetItemText(listId).substr(0, LIST_TEXT_CHARS));
}

void CDualMonitorDlg::OnApply() {
  // Apply is disabled without screens; a click that still arrives writes
  // nothing rather than into a key of no screen. A list without a selection
  // (a stored number the list does not offer, such as monitor 2 on a till
  // that now shows one) leaves that screen's number as it is: its empty
  // text would read as 0 and wipe a number the driver still uses.
  bool written = false;
  for (int i = 0; i < m_nTouchScreens && i < 2; ++i) {
    if (View().GetListSelection(HALVES[i].list) == NO_LIST_SELECTION) continue;
    if (WriteMonitorNumber(m_touchScreens.Entry(i).path, ListNumber(HALVES[i].list))) written = true;
  }
  // The driver reads the numbers when Windows starts: a restart is worth
  // asking for only when one was written (a failed write has said so).
  if (written && View().ShowMessageBox(RESTART_TEXT, CONFIGURATOR_CAPTION, mb::YES_NO) == mb::ID_YES) {
    m_systemRestart.RestartWindows();
  }
  OnInitDialog();
}

void CDualMonitorDlg::OnSwap() {
  int first = ListNumber(IDC_FIRST_MONITOR_LIST);
  int second = ListNumber(IDC_SECOND_MONITOR_LIST);
  View().SelectListEntry(IDC_FIRST_MONITOR_LIST, second - 1);
  View().SelectListEntry(IDC_SECOND_MONITOR_LIST, first - 1);
}

bool CDualMonitorDlg::WriteMonitorNumber(const std::string& screenPath, int number) {
  ScopedKey key(m_registry);
  if (!OpenScopedKey(m_registry, screenPath + SCREEN_PARAMETERS_SUBKEY, KEY_ACCESS, key)) {
    m_messageBoxes.ShowMessageBox(NO_HANDLE, OPEN_KEY_ERROR_TEXT, nullptr, mb::OK);
    return false;
  }
  const OsStatus written = m_registry.SetValue(key.Get(), MONITOR_NUMBER_VALUE, reg::TYPE_DWORD,
                                               DwordBytes(static_cast<std::uint32_t>(number)));
  key.Reset();  // closed before a box can keep the dialog waiting
  if (!written) {
    m_messageBoxes.ShowMessageBox(NO_HANDLE, SET_VALUE_ERROR_TEXT, nullptr, mb::OK);
    return false;
  }
  return true;
}

}  // namespace suite
