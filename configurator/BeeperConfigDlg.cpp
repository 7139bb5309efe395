// The onboard beeper settings dialog.
#include "configurator/BeeperConfigDlg.h"

#include <algorithm>
#include <string>

#include "common/LauncherMode.h"
#include "configurator/BalloonTips.h"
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

// In the order they are created.
const BalloonTip TIPS[] = {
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
      m_processFinder(processes, platform.messageBoxes),
      m_beeper(m_processFinder, BEEPER_EXE),
      // The mode is the Enable check box's to set: a radio button alone is
      // not, as an Enable box left clear makes any of them mode 0.
      m_settings(platform.files, platform.messageBoxes, SETTINGS_FILE,
                 {{MODE_KEY, IDC_BEEPER_ENABLE_CHECK},
                  {DURATION_KEY, IDC_DURATION_SLIDER},
                  {FREQUENCY_KEY, IDC_FREQUENCY_SLIDER}}) {}

bool CBeeperConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  m_beeper.StopOnOpen();

  View().SetSliderMax(IDC_FREQUENCY_SLIDER, FREQUENCY_MAX);
  View().SetSliderTickFrequency(IDC_FREQUENCY_SLIDER, FREQUENCY_TICKS);
  View().SetSliderMax(IDC_DURATION_SLIDER, DURATION_MAX);
  View().SetSliderTickFrequency(IDC_DURATION_SLIDER, DURATION_TICKS);

  AddBalloonTips(View(), TIPS, TIP_MAX_WIDTH);

  m_settings.Reset();
  LoadValues();
  View().StartTimer(DISPLAY_TIMER_ID, DISPLAY_TIMER_MS);
  return true;
}

// The file is expected to hold all three keys. Each key is loaded on its
// own: one that yields no value (missing, or a line without a value) leaves
// its controls as they are, and the keys after it are still loaded, so that
// Apply never writes over a stored value that was not shown. A file that
// cannot be opened or read stops the load at that key: it and the keys
// after it are not read.
void CBeeperConfigDlg::LoadValues() {
  for (std::size_t i = 0; i < m_settings.Size(); ++i) {
    std::string value;
    CSettingsTable::Found found = m_settings.Load(i, value);
    if (found == CSettingsTable::Found::NOT_OPENED || found == CSettingsTable::Found::NOT_READ) {
      // A file that could not be opened has said so in its own box.
      if (found == CSettingsTable::Found::NOT_READ) Box(m_settings.ReadErrorText(), mb::OK);
      for (std::size_t rest = i + 1; rest < m_settings.Size(); ++rest) m_settings.MarkUnreadable(rest);
      return;
    }
    if (found == CSettingsTable::Found::VALUE) {
      ShowValue(i, ReadSettingNumber(value));
    } else if (i == FREQUENCY) {
      Box(FREQUENCY_ERROR, mb::OK);
    }
  }
}

void CBeeperConfigDlg::ShowValue(std::size_t i, int number) {
  switch (i) {
    case MODE:
      if (number >= 0 && number <= 3) {
        View().SetCheck(IDC_BEEPER_ENABLE_CHECK, number != 0);
        OnEnableChanged();
        if (number != 0) SelectMode(RADIOS[number - 1]);
      }
      break;
    case DURATION:
      View().SetSliderPosition(IDC_DURATION_SLIDER, std::clamp(DurationPosition(number), 0, DURATION_MAX));
      break;
    case FREQUENCY:
      View().SetSliderPosition(IDC_FREQUENCY_SLIDER, std::clamp(FrequencyPosition(number), 0, FREQUENCY_MAX));
      break;
    default:
      break;
  }
}

void CBeeperConfigDlg::OnCommand(int id, int notifyCode) {
  if (notifyCode != bn::CLICKED) {
    CDialog::OnCommand(id, notifyCode);
    return;
  }
  switch (id) {
    case IDC_BEEPER_ENABLE_CHECK:
      // On or off, and so the mode, is the technician's now.
      m_settings.SetBy(id);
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

void CBeeperConfigDlg::OnHScroll(int id, int /*code*/) { m_settings.SetBy(id); }

void CBeeperConfigDlg::OnApply() {
  EnableApplyControls(false);
  // A setting not read from the file (and not set since) is left in the
  // file as it is. A key that gave no value is never written unless the
  // technician set it: a missing key is not added, and a key line without a
  // value keeps its line.
  bool keepUnread = m_settings.KeepsUnread();
  auto writes = [&](std::size_t i) { return !m_settings.IsMissing(i) && !(keepUnread && m_settings.IsUnread(i)); };
  // Saved: something was written, and every rewrite took.
  bool written = false;
  bool failed = false;
  auto write = [&](std::size_t i, const std::string& text) {
    written = true;
    if (!m_settings.Write(i, text)) failed = true;
  };
  int frequency = View().GetSliderPosition(IDC_FREQUENCY_SLIDER);
  int duration = View().GetSliderPosition(IDC_DURATION_SLIDER);
  if (writes(FREQUENCY)) write(FREQUENCY, " " + std::to_string(FrequencyValue(frequency)));
  if (writes(DURATION)) write(DURATION, " " + std::to_string(DurationValue(duration)));
  if (writes(MODE)) {
    if (View().IsChecked(IDC_TOUCH_DOWN_RADIO)) write(MODE, " 1");
    if (View().IsChecked(IDC_TOUCH_UP_RADIO)) write(MODE, " 2");
    if (View().IsChecked(IDC_TOUCH_DOWN_UP_RADIO)) write(MODE, " 3");
    // A beeper switched off is off whatever radio button was left checked.
    if (!View().IsChecked(IDC_BEEPER_ENABLE_CHECK)) write(MODE, " 0");
  }
  const bool saved = written && !failed;
  if (keepUnread) Box(m_settings.NotWrittenText(), mb::OK);

  // The settings are saved whatever runs. A launcher still running from
  // before (one the technician stopped waiting for) is not joined by a
  // second one, which would end the beeper program the first one runs: the
  // beeper program reads the file when it starts next.
  std::uint32_t pid = 0;
  if (m_processFinder.FindProcess(LAUNCHER_EXE, pid)) {
    if (saved) {
      Box(SAVED_FOR_NEXT_START, mb::OK | mb::ICON_ASTERISK);
    } else {
      Box(NOT_SAVED_LAUNCHER_RUNNING, mb::OK | mb::ICON_EXCLAMATION);
    }
  } else {
    m_processFinder.LaunchProcess(LauncherCommand(LauncherMode::RUN_BEEPER));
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

void CBeeperConfigDlg::Box(const std::string& text, unsigned style) {
  View().ShowMessageBox(text, PROGRAM_BOX_CAPTION, style);
}

void CBeeperConfigDlg::OnCancel() {
  m_beeper.RestartOnClose();
  View().EndDialog(ID_CANCEL_COMMAND);
}

void CBeeperConfigDlg::OnOK() { OnCancel(); }

void CBeeperConfigDlg::OnDestroy() { View().StopTimer(DISPLAY_TIMER_ID); }

}  // namespace suite
