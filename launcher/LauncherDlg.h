// The launcher's status window: reads the mode digit, then stops and starts
// the blocked-beam monitor and the onboard-beeper program one timer tick at
// a time, reporting each step in the status line.
#pragma once

#include <cstdint>
#include <string>

#include "common/ProcessFinder.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"

namespace suite {

class CLauncherDlg : public CDialog {
 public:
  static constexpr unsigned TIMER_ID = 0;
  static constexpr unsigned TIMER_INTERVAL_MS = 1000;
  static constexpr std::size_t MAX_ARGS = 255;  // characters of the argument text kept
  static constexpr const char* SIGNAL_FILE = "enumcomp.dat";

  CLauncherDlg(Platform& platform, IProcesses& processes);

  // The command line after the program name; longer text is cut.
  void SetArgs(const std::string& text);
  const std::string& Args() const { return m_szArgs; }

  bool OnInitDialog() override;
  void OnTimer(unsigned id) override;
  void OnDestroy() override;

 private:
  // One tick of the timer: the blink, then the step that is due.
  void Tick();
  // The ticks that a timer which cannot be started would not deliver: see
  // the definition.
  void TickWithoutTimer();
  void ParseStep();
  void BeeperSequence();
  void MonitorSequence();
  void StopSequence();
  // Beeper step 2 once the beeper program has ended, failed or timed out:
  // goes on to step 3, closing unless a monitor had been ended before.
  void BeeperFailed();
  // One tick of the wait after the monitor was started: counts down, or
  // ends the count when the signal file is there (and deletes it).
  void CountDown(const std::string& prefix);
  enum class Stop { NONE_RUNNING, ENDED, NOT_ENDED, NOT_LISTED };
  // Ends a running process of exeName, reporting it with found, then
  // stopping and stopping + "[ OK ]" (or "[ Failed ]" when it runs on), a
  // second apart. NOT_LISTED when the process list could not be read.
  Stop StopInstance(const char* exeName, const std::string& found, const std::string& stopping);
  // Whether exeName runs; sets unlisted when the process list could not be read.
  bool Search(const char* exeName, std::uint32_t& pid, bool& unlisted);
  // The monitor sequence ends without starting a monitor: the one that
  // runs could not be ended, or whether one runs could not be seen.
  void MonitorNotStarted(Stop stop);

  void Status(const std::string& text);
  // Lets the user-interface thread sleep for one second, the pause between
  // two status lines within a tick. The window is not repainted meanwhile:
  // the lines are meant to be read at the pace of the timer's ticks, and a
  // tick runs to its end before the next timer message can arrive.
  void SleepOneSecond();
  void Close();
  void Box(const std::string& text, unsigned style);
  // Starts timer 0 anew; false when the system gives no timer, which then
  // is not running.
  bool RestartTimer();
  void StopTimer();
  bool Present(const char* fileName);
  // Present, or else the box missingText and a close request.
  bool Installed(const char* fileName, const char* missingText);

  // Where a sequence stands. The values are the numbers the steps have
  // always had: 0 until the argument text has been read, then 1 to 3.
  enum class Step : int {
    READ_MODE = 0,  // the next tick reads the argument text
    START = 1,      // end what runs, start the beeper program or the monitor
    WAIT = 2,       // wait for the beeper program to end, or count the monitor's start down
    FINISH = 3,     // beeper sequence: start the monitor again, or close
  };

  Platform& m_platform;
  std::string m_szArgs;
  Step m_nStep = Step::READ_MODE;
  bool m_bMonitorWanted = false;
  bool m_bBeeperWanted = false;
  bool m_bStopAll = false;
  bool m_bInstanceFound = false;
  int m_nStartCountdown = 30;
  bool m_bRestarted = false;
  int m_nBeeperCountdown = 0;
  bool m_bBlink = true;
  bool m_bTimerRunning = false;
  bool m_bClosing = false;  // a close request is on its way
  CProcessFinder m_processFinder;
};

}  // namespace suite
