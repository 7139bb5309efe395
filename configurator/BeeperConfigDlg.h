// The onboard beeper settings dialog: edits Beepcfg.txt, brings the
// settings to the touch monitor through launcher mode 2, and keeps
// 6150beep.exe stopped while it is open.
#pragma once

#include <cstdint>

#include "common/KeyValueFile.h"
#include "common/ProcessFinder.h"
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
  static constexpr const char* LAUNCHER_COMMAND = "launcher.exe 2";
  static constexpr unsigned DISPLAY_TIMER_ID = 0;
  static constexpr unsigned DISPLAY_TIMER_MS = 10;
  static constexpr int FREQUENCY_MAX = 49;  // positions 0 to 49: 100 Hz to 5000 Hz
  static constexpr int FREQUENCY_TICKS = 10;
  static constexpr int DURATION_MAX = 98;  // positions 0 to 98: 10 ms to 500 ms
  static constexpr int DURATION_TICKS = 20;
  static constexpr int TIP_MAX_WIDTH = 300;
  // Apply looks for the launcher once a second until it has ended; the
  // wait is bounded as the panel's is (configurator/LauncherWait.h).
  static constexpr std::uint32_t LAUNCHER_APPLY_POLL_MS = 1000;
  static constexpr const char* FREQUENCY_ERROR = "Error reading current frequency setting from Beepcfg.txt";
  // A file that is there but could not be read: what the controls show of
  // the settings not read is not the file's, and Apply leaves those settings
  // in the file as they are unless the technician sets them.
  static constexpr const char* READ_ERROR = "Error reading current settings from Beepcfg.txt";
  static constexpr const char* NOT_WRITTEN =
      "Settings that could not be read from Beepcfg.txt and were not changed are left as they are.";
  // Shown when Apply, the settings written, finds a launcher still running
  // from before: a second one would end the beeper program that the first
  // one runs, so none is started.
  static constexpr const char* SAVED_FOR_NEXT_START =
      "The settings have been saved to Beepcfg.txt.\n"
      "The Quelvar Process Manager (launcher.exe) is still running, so they are not sent to the beeper now: "
      "the beeper gets them at the next start of the beeper program (6150beep.exe).";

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
  // The load stopped at a setting whose file could not be opened or read
  // (miss): it and the settings after it (in the order mode, duration,
  // frequency) are unread.
  void NotRead(CKeyValueFile::Miss miss, bool mode, bool duration);
  void OnApply();
  void OnEnableChanged();
  void SelectMode(int radio);
  void EnableBeeperControls(bool enable);
  void EnableApplyControls(bool enable);
  void Box(const char* text, unsigned style);

  Platform& m_platform;
  bool m_bBeeperStopped = false;
  // Settings whose controls show neither the file's value (it could not be
  // read) nor one the technician set; Apply does not write them.
  bool m_bModeUnread = false;
  bool m_bDurationUnread = false;
  bool m_bFrequencyUnread = false;
  // Keys that gave no value (missing, or a line without one) and that the
  // technician has not set since; Apply does not write them.
  bool m_bModeMissing = false;
  bool m_bDurationMissing = false;
  bool m_bFrequencyMissing = false;
  CProcessFinder m_processFinder;
  CKeyValueFile m_keyValueFile;
};

}  // namespace suite
