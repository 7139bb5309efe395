// The launcher's status window: reads the mode digit, then stops and starts
// the blocked-beam monitor and the onboard-beeper program one timer tick at
// a time, reporting each step in the status line.
#pragma once

#include <cstdint>
#include <string>

#include "common/LauncherMode.h"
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
  const std::string& Args() const { return m_strArgs; }

  bool OnInitDialog() override;
  void OnTimer(unsigned id) override;
  void OnDestroy() override;

 private:
  // What the next tick does: the step of the running sequence. No tick
  // follows a close request, whatever step it leaves.
  enum class Step {
    READ_MODE,          // read the mode digit from the argument text
    BEEPER_START,       // end the monitor and the beeper program, run the beeper program
    BEEPER_WAIT,        // wait for the beeper program to end, at most 60 ticks
    BEEPER_FINISH,      // go on to the monitor sequence, start an ended monitor again, or close
    BEEPER_RESTART,     // the monitor ended in BEEPER_START runs again: count its start down
    MONITOR_START,      // end the beeper program and the monitor, start the monitor
    MONITOR_COUNTDOWN,  // count the monitor's start down
    STOP_ALL,           // end the beeper program and the monitor, then close
    IDLE,               // nothing to do: the window waits for its user
  };

  // What a step leaves to do: the step that follows and when it runs. A
  // step never touches the timer: after the tick, ArmTimer starts it for
  // what the steps have left due.
  struct Next {
    enum class When {
      THIS_TICK,  // step runs at once, in the tick that is running
      NEXT_TICK,  // step runs at the timer's next tick, one interval on
      CLOSE,      // the window closes: no step follows
    };
    When when;
    Step step;

    static Next ThisTick(Step due) { return Next{When::THIS_TICK, due}; }
    static Next NextTick(Step due) { return Next{When::NEXT_TICK, due}; }
    static Next Close() { return Next{When::CLOSE, Step::IDLE}; }
  };

  // One tick of the timer: the blink, then the step that is due and those
  // it hands on to within the tick. The timer is off while a step runs; an
  // idle window only blinks, its timer ticking on.
  void Tick();
  // Starts the timer for the tick that is due, or, when the system gives
  // none, runs the ticks it would deliver: see the definition.
  void AwaitTick();
  // The one place the timer is started: it runs afterwards exactly when a
  // step is due (IDLE included) and no close has been asked for. False when
  // a sequence waits for a tick that the system's missing timer will not
  // deliver.
  bool ArmTimer();
  // A tick that a timer which cannot be started would not deliver: waits
  // the timer's interval, then runs the tick.
  void TickWithoutTimer();
  Next RunStep(Step step);

  Next ParseStep();
  Next BeeperStart();
  Next BeeperWait();
  Next BeeperFinish();
  Next MonitorStart();
  Next StopSequence();
  // The beeper program could not be run, or did not end in time: on to
  // BEEPER_FINISH in this tick, closing first unless a monitor had been
  // ended before.
  Next BeeperFailed();
  // One tick of the wait after the monitor was started (step: the one that
  // counts, BEEPER_RESTART or MONITOR_COUNTDOWN): counts down, or ends the
  // count when the signal file is there (and deletes it), then waits for
  // the next tick; with the count at 0, prefix + "[ OK ]" and the close.
  Next CountDown(const char* prefix, Step step);
  enum class Stop { NONE_RUNNING, ENDED, NOT_ENDED, NOT_LISTED };
  // Ends a running process of exeName, reporting it with found, then
  // stopping and stopping + "[ OK ]" (or "[ Failed ]" when it runs on), a
  // second apart. NOT_LISTED when the process list could not be read.
  Stop StopInstance(const char* exeName, const std::string& found, const std::string& stopping);
  // Whether exeName runs; sets unlisted when the process list could not be read.
  bool Search(const char* exeName, std::uint32_t& pid, bool& unlisted);
  // The monitor sequence ends without starting a monitor: the one that
  // runs could not be ended, or whether one runs could not be seen.
  Next MonitorNotStarted(Stop stop);

  void Status(const std::string& text);
  // Lets the user-interface thread sleep for one second, the pause between
  // two status lines within a tick. The window is not repainted meanwhile:
  // the lines are meant to be read at the pace of the timer's ticks, and a
  // tick runs to its end before the next timer message can arrive.
  void SleepOneSecond();
  // Asks for the window's close; no tick follows.
  void Close();
  void Box(const std::string& text, unsigned style);
  void StopTimer();
  bool Present(const char* fileName);
  // Present, or else the box missingText and a close request.
  bool Installed(const char* fileName, const char* missingText);

  Platform& m_platform;
  std::string m_strArgs;
  Step m_step = Step::READ_MODE;
  // Mode 3: the monitor sequence follows the beeper sequence.
  bool m_bMonitorAfterBeeper = false;
  // The beeper sequence ended a running monitor, which it starts again
  // unless the monitor sequence follows.
  bool m_bMonitorEnded = false;
  int m_nStartCountdown = 30;
  int m_nBeeperCountdown = 0;
  bool m_bBlink = true;
  bool m_bTimerRunning = false;  // timer 0 was started and not stopped since
  bool m_bClosing = false;       // a close request is on its way
  CProcessFinder m_processFinder;
};

}  // namespace suite
