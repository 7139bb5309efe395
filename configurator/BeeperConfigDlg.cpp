// The onboard beeper settings dialog.
#include "configurator/BeeperConfigDlg.h"

#include <algorithm>
#include <string>

#include "configurator/ConfiguratorRes.h"
#include "configurator/LauncherWait.h"
#include "configurator/SettingNumber.h"

namespace suite {

namespace {

const int RADIOS[] = {IDC_TOUCH_DOWN_RADIO, IDC_TOUCH_UP_RADIO, IDC_TOUCH_DOWN_UP_RADIO};

// The nine controls that the Enable check box switches.
const int BEEPER_CONTROLS[] = {IDC_TOUCH_DOWN_RADIO, IDC_TOUCH_UP_RADIO,  IDC_TOUCH_DOWN_UP_RADIO,
                               IDC_FREQUENCY_SLIDER, IDC_DURATION_SLIDER, IDC_FREQUENCY_LABEL,
                               IDC_FREQUENCY_RANGE,  IDC_DURATION_LABEL,  IDC_DURATION_RANGE};

struct Tip {
  int control;
  const char* text;
};
// In the order they are created.
const Tip TIPS[] = {
    {IDC_BEEPER_ENABLE_CHECK,
     "Check this checkbox to enable the 6150 on-board beeper.\r\n"
     "Uncheck this checkbox to disable the 6150 on-board beeper."},
    {IDC_TOUCH_DOWN_RADIO,
     "Selecting this option causes the 6150 to beep when your finger initially touches the screen."},
    {IDC_TOUCH_UP_RADIO,
     "Selecting this option causes the 6150 to beep when your finger is lifted from the screen."},
    {IDC_TOUCH_DOWN_UP_RADIO,
     "Selecting this option causes the 6150 to beep when your finger initially touches the screen and when it "
     "is lifted from the screen."},
    {IDC_DURATION_SLIDER, "Use this slider to adjust the duration of the beep."},
    {IDC_FREQUENCY_SLIDER, "Use this slider to adjust the frequency of the beep."},
    {IDC_SETTINGS_APPLY_BUTTON, "Click this button to apply any changes made."},
};

}  // namespace

CBeeperConfigDlg::CBeeperConfigDlg(Platform& platform, IProcesses& processes)
    : CDialog(IDD_BEEPER_CONFIG),
      m_platform(platform),
      m_processFinder(processes, platform.desktop),
      m_keyValueFile(platform.files, platform.desktop, CKeyValueFile::CONFIGURATOR_OPEN_ERROR) {}

bool CBeeperConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  // The beeper program stays stopped while its settings are edited.
  std::uint32_t pid = 0;
  m_bBeeperStopped = m_processFinder.FindProcess(BEEPER_EXE, pid);
  if (m_bBeeperStopped) m_processFinder.KillProcess(pid);

  View().SetSliderMax(IDC_FREQUENCY_SLIDER, FREQUENCY_MAX);
  View().SetSliderTickFrequency(IDC_FREQUENCY_SLIDER, FREQUENCY_TICKS);
  View().SetSliderMax(IDC_DURATION_SLIDER, DURATION_MAX);
  View().SetSliderTickFrequency(IDC_DURATION_SLIDER, DURATION_TICKS);

  for (const Tip& tip : TIPS) {
    OsHandle window = View().CreateBalloonTip(tip.control, tip.text);
    if (window != NO_HANDLE) View().SetTipMaxWidth(window, TIP_MAX_WIDTH);
  }

  m_bModeUnread = false;
  m_bDurationUnread = false;
  m_bFrequencyUnread = false;
  m_bModeMissing = false;
  m_bDurationMissing = false;
  m_bFrequencyMissing = false;
  LoadValues();
  View().StartTimer(DISPLAY_TIMER_ID, DISPLAY_TIMER_MS);
  return true;
}

// The file is expected to hold all three keys. Each key is loaded on its
// own: one that yields no value (missing, or a line without a value) leaves
// its controls as they are, and the keys after it are still loaded, so that
// Apply never writes over a stored value that was not shown. A file that
// cannot be opened or read stops the load at that key.
void CBeeperConfigDlg::LoadValues() {
  std::string value;
  CKeyValueFile::Miss miss = CKeyValueFile::Miss::NONE;
  if (m_keyValueFile.GetValue(SETTINGS_FILE, MODE_KEY, value, &miss) == 0) {
    if (miss != CKeyValueFile::Miss::NONE) {
      NotRead(miss, true, true);
      return;
    }
    m_bModeMissing = true;
  } else {
    m_bModeUnread = false;
    m_bModeMissing = false;
    int mode = ReadSettingNumber(value);
    if (mode >= 0 && mode <= 3) {
      View().SetCheck(IDC_BEEPER_ENABLE_CHECK, mode != 0);
      OnEnableChanged();
      if (mode != 0) SelectMode(RADIOS[mode - 1]);
    }
  }

  if (m_keyValueFile.GetValue(SETTINGS_FILE, DURATION_KEY, value, &miss) == 0) {
    if (miss != CKeyValueFile::Miss::NONE) {
      NotRead(miss, false, true);
      return;
    }
    m_bDurationMissing = true;
  } else {
    m_bDurationUnread = false;
    m_bDurationMissing = false;
    View().SetSliderPosition(IDC_DURATION_SLIDER,
                             std::clamp(DurationPosition(ReadSettingNumber(value)), 0, DURATION_MAX));
  }

  if (m_keyValueFile.GetValue(SETTINGS_FILE, FREQUENCY_KEY, value, &miss) == 0) {
    if (miss != CKeyValueFile::Miss::NONE) {
      NotRead(miss, false, false);
      return;
    }
    m_bFrequencyMissing = true;
    Box(FREQUENCY_ERROR, mb::OK);
  } else {
    m_bFrequencyUnread = false;
    m_bFrequencyMissing = false;
    View().SetSliderPosition(IDC_FREQUENCY_SLIDER,
                             std::clamp(FrequencyPosition(ReadSettingNumber(value)), 0, FREQUENCY_MAX));
  }
}

// A file that could not be opened has said so in GetValue's box; one that
// could not be read says so here. The setting at the failure and those
// after it (in the order mode, duration, frequency) are unread.
void CBeeperConfigDlg::NotRead(CKeyValueFile::Miss miss, bool mode, bool duration) {
  if (miss == CKeyValueFile::Miss::READ) Box(READ_ERROR, mb::OK);
  if (mode) {
    m_bModeUnread = true;
    m_bModeMissing = false;
  }
  if (duration) {
    m_bDurationUnread = true;
    m_bDurationMissing = false;
  }
  m_bFrequencyUnread = true;
  m_bFrequencyMissing = false;
}

void CBeeperConfigDlg::OnCommand(int id, int notifyCode) {
  if (notifyCode != bn::CLICKED) {
    CDialog::OnCommand(id, notifyCode);
    return;
  }
  switch (id) {
    case IDC_BEEPER_ENABLE_CHECK:
      // On or off is the technician's now; a radio button alone is not, as
      // an Enable box left clear makes any of them mode 0.
      m_bModeUnread = false;
      m_bModeMissing = false;
      OnEnableChanged();
      break;
    case IDC_TOUCH_DOWN_RADIO:
    case IDC_TOUCH_UP_RADIO:
    case IDC_TOUCH_DOWN_UP_RADIO:
      SelectMode(id);
      break;
    case IDC_SETTINGS_APPLY_BUTTON:
      OnApply();
      break;
    default:
      CDialog::OnCommand(id, notifyCode);
  }
}

// Switching the beeper on always starts from touch up.
void CBeeperConfigDlg::OnEnableChanged() {
  bool enabled = View().IsChecked(IDC_BEEPER_ENABLE_CHECK);
  EnableBeeperControls(enabled);
  if (enabled) SelectMode(IDC_TOUCH_UP_RADIO);
}

// Each radio button is a group of its own, so the dialog keeps them apart.
void CBeeperConfigDlg::SelectMode(int radio) {
  for (int each : RADIOS) View().SetCheck(each, each == radio);
}

void CBeeperConfigDlg::OnTimer(unsigned /*id*/) {
  // The trackbar keeps its position in range; the clamp keeps the divisor
  // above 0 whatever it reports.
  int frequency = std::clamp(View().GetSliderPosition(IDC_FREQUENCY_SLIDER), 0, FREQUENCY_MAX);
  int duration = View().GetSliderPosition(IDC_DURATION_SLIDER);
  View().SetItemText(IDC_FREQUENCY_LABEL, "Frequency= " + std::to_string(5000 / FrequencyValue(frequency)) + "Hz");
  View().SetItemText(IDC_DURATION_LABEL, "Duration= " + std::to_string(5 * duration + 10) + "ms");
}

void CBeeperConfigDlg::OnHScroll(int id, int /*code*/) {
  if (id == IDC_FREQUENCY_SLIDER) m_bFrequencyUnread = m_bFrequencyMissing = false;
  if (id == IDC_DURATION_SLIDER) m_bDurationUnread = m_bDurationMissing = false;
}

void CBeeperConfigDlg::OnApply() {
  EnableApplyControls(false);
  // A setting not read from the file (and not set since) is left in the
  // file as it is. When the file cannot be opened now either, the rewrite
  // goes ahead as for a missing file: it changes nothing and says so.
  bool keepUnread = (m_bModeUnread || m_bDurationUnread || m_bFrequencyUnread) &&
                    CanOpenForRead(m_platform.files, SETTINGS_FILE);
  // A key that gave no value is never written unless the technician set
  // it: a missing key is not added, and a key line without a value keeps
  // its line.
  bool writeMode = !m_bModeMissing && !(keepUnread && m_bModeUnread);
  int frequency = View().GetSliderPosition(IDC_FREQUENCY_SLIDER);
  int duration = View().GetSliderPosition(IDC_DURATION_SLIDER);
  if (!m_bFrequencyMissing && !(keepUnread && m_bFrequencyUnread)) {
    m_keyValueFile.SetValue(SETTINGS_FILE, FREQUENCY_KEY, " " + std::to_string(FrequencyValue(frequency)));
  }
  if (!m_bDurationMissing && !(keepUnread && m_bDurationUnread)) {
    m_keyValueFile.SetValue(SETTINGS_FILE, DURATION_KEY, " " + std::to_string(DurationValue(duration)));
  }
  if (writeMode) {
    if (View().IsChecked(IDC_TOUCH_DOWN_RADIO)) m_keyValueFile.SetValue(SETTINGS_FILE, MODE_KEY, " 1");
    if (View().IsChecked(IDC_TOUCH_UP_RADIO)) m_keyValueFile.SetValue(SETTINGS_FILE, MODE_KEY, " 2");
    if (View().IsChecked(IDC_TOUCH_DOWN_UP_RADIO)) m_keyValueFile.SetValue(SETTINGS_FILE, MODE_KEY, " 3");
    // A beeper switched off is off whatever radio button was left checked.
    if (!View().IsChecked(IDC_BEEPER_ENABLE_CHECK)) m_keyValueFile.SetValue(SETTINGS_FILE, MODE_KEY, " 0");
  }
  if (keepUnread) Box(NOT_WRITTEN, mb::OK);

  // The settings are saved whatever runs. A launcher still running from
  // before (one the technician stopped waiting for) is not joined by a
  // second one, which would end the beeper program the first one runs: the
  // beeper program reads the file when it starts next.
  std::uint32_t pid = 0;
  if (m_processFinder.FindProcess(LAUNCHER_EXE, pid)) {
    Box(SAVED_FOR_NEXT_START, mb::OK | mb::ICON_ASTERISK);
  } else {
    m_processFinder.LaunchProcess(LAUNCHER_COMMAND);
    // A launcher that outlasts the bound is left to finish; the dialog goes on.
    WaitForLauncherToEnd(m_processFinder, m_platform.clock, View(), LAUNCHER_APPLY_POLL_MS);
  }

  View().FocusDialog();
  EnableApplyControls(true);
  LoadValues();
}

void CBeeperConfigDlg::EnableBeeperControls(bool enable) {
  for (int control : BEEPER_CONTROLS) View().EnableItem(control, enable);
}

void CBeeperConfigDlg::EnableApplyControls(bool enable) {
  EnableBeeperControls(enable);
  View().EnableItem(IDC_SETTINGS_APPLY_BUTTON, enable);
  View().EnableItem(IDC_BEEPER_ENABLE_CHECK, enable);
}

void CBeeperConfigDlg::Box(const char* text, unsigned style) {
  View().ShowMessageBox(text, PROGRAM_BOX_CAPTION, style);
}

void CBeeperConfigDlg::OnCancel() {
  std::uint32_t pid = 0;
  if (m_bBeeperStopped && !m_processFinder.FindProcess(BEEPER_EXE, pid)) {
    m_processFinder.LaunchProcess(BEEPER_EXE);
  }
  View().EndDialog(ID_CANCEL_COMMAND);
}

void CBeeperConfigDlg::OnOK() { OnCancel(); }

void CBeeperConfigDlg::OnDestroy() { View().StopTimer(DISPLAY_TIMER_ID); }

}  // namespace suite
