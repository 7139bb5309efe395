// The onboard beeper settings dialog: edits Beepcfg.txt, brings the
// settings to the touch monitor through launcher mode 2, and keeps
// 6150beep.exe stopped while it is open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/ProcessFinder.h"
#include "configurator/CompanionProgram.h"
#include "configurator/SettingsTable.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"

namespace suite {

class CBeeperConfigDlg : public CDialog {
 public:
  static constexpr const char* SETTINGS_FILE = "Beepcfg.txt";
  static constexpr const char* MODE_KEY = "Beep mode";
  static constexpr const char* DURATION_KEY = "Beep Duration";
  static constexpr const char* FREQUENCY_KEY = "Beep Frequency";
  static constexpr unsigned DISPLAY_TIMER_ID = 0;
  static constexpr unsigned DISPLAY_TIMER_MS = 10;
  static constexpr int FREQUENCY_MAX = 49;  // positions 0 to 49: 100 Hz to 5000 Hz
  static constexpr int FREQUENCY_TICKS = 10;
  static constexpr int DURATION_MAX = 98;  // positions 0 to 98: 10 ms to 500 ms
  static constexpr int DURATION_TICKS = 20;
  // Apply looks for the launcher once a second until it has ended; the
  // wait is bounded as the panel's is (configurator/LauncherWait.h).
  static constexpr std::uint32_t LAUNCHER_APPLY_POLL_MS = 1000;
  static constexpr const char* FREQUENCY_ERROR = "Error reading current frequency setting from Beepcfg.txt";
  // Shown when Apply, the settings written, finds a launcher still running
  // from before: a second one would end the beeper program that the first
  // one runs, so none is started.
  static constexpr const char* SAVED_FOR_NEXT_START =
      "The settings have been saved to Beepcfg.txt.\n"
      "The Quelvar Process Manager (launcher.exe) is still running, so they are not sent to the beeper now: "
      "the beeper gets them at the next start of the beeper program (6150beep.exe).";
  // The same case when a rewrite failed (its own box has said which), or
  // there was nothing to write.
  static constexpr const char* NOT_SAVED_LAUNCHER_RUNNING =
      "The settings could not all be saved to Beepcfg.txt.\n"
      "The Quelvar Process Manager (launcher.exe) is still running, so nothing is sent to the beeper now.";

  // The slider positions and file values: the tone is 5000 / d Hz for the
  // divisor d = 50 - p, the beep lasts 5 * w ms for w = q + 2.
  static int FrequencyValue(int position) { return 50 - position; }
  static int FrequencyPosition(int value) { return 50 - value; }
  static int DurationValue(int position) { return position + 2; }
  static int DurationPosition(int value) { return value - 2; }

  CBeeperConfigDlg(Platform& platform, IProcesses& processes);

  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  // The display timer: the labels follow the sliders.
  void OnTimer(unsigned id) override;
  // A slider moved by the technician: its setting is now theirs.
  void OnHScroll(int id, int code) override;
  // Close, Escape and the close command: restart a beeper program this
  // opening stopped, then end the dialog.
  void OnCancel() override;
  // Enter with the focus off the buttons: the dialog has no OK, so it
  // closes as Close does and a stopped beeper program is never left stopped.
  void OnOK() override;
  void OnDestroy() override;

 private:
  void LoadValues();
  // Shows the value of setting i (MODE, DURATION or FREQUENCY).
  void ShowValue(std::size_t i, int number);
  void OnApply();
  void OnEnableChanged();
  void SelectMode(int radio);
  void EnableBeeperControls(bool enable);
  void EnableApplyControls(bool enable);
  void Box(const std::string& text, unsigned style);

  // The rows of m_settings, in the order they are loaded.
  enum SettingRow : std::size_t { MODE, DURATION, FREQUENCY };

  Platform& m_platform;
  CProcessFinder m_processFinder;
  CCompanionProgram m_beeper;
  CSettingsTable m_settings;
};

}  // namespace suite
