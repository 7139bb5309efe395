// The launcher's status window.
#include "launcher/LauncherDlg.h"

#include "launcher/LauncherRes.h"

namespace suite {

namespace {

constexpr const char* PLEASE_WAIT = "Please Wait...";
constexpr const char* MONITOR_NOT_INSTALLED = "The Blocked Beam Monitor feature is not installed.";
constexpr const char* BEEPER_NOT_INSTALLED =
    "The Quelvar 6150 Onboard Beeper configurator feature is not installed.";
constexpr const char* BEEPER_LAUNCH_ERROR = "Error launching the Quelvar 6150 beeper configurator.";
// A second monitor beside one that could not be ended would poll the same
// controller; the launcher starts none and says why.
constexpr const char* MONITOR_NOT_STOPPED =
    "The running Blocked Beam Monitor could not be stopped, so no second one was started.";
constexpr const char* MONITOR_NOT_LISTED =
    "The running programs could not be listed, so the Blocked Beam Monitor was not started.";
constexpr const char* BEEPER_NOT_STOPPED =
    "The running Quelvar 6150 beeper configuration process could not be stopped, so it was not started again.";
constexpr const char* BEEPER_NOT_LISTED =
    "The running programs could not be listed, so the Quelvar 6150 beeper configurator was not started.";
constexpr const char* BEEPER_TIMEOUT =
    "Timeout occurred while configuring the Quelvar 6150 beeper. Please ensure\n"
    "that the Quelvar 6150 is attached and the drivers are installed.";

constexpr const char* MONITOR_FOUND = "Instance of Blocked Beam Monitor found.";
constexpr const char* MONITOR_STOPPING = "Stopping the Blocked Beam Monitor - ";
constexpr const char* MONITOR_STARTING = "Starting the Blocked Beam Monitor - ";
constexpr const char* MONITOR_RESTARTING = "Restarting the Blocked Beam Monitor - ";
constexpr const char* BEEPER_RUNNING = "The Quelvar 6150 beeper configuration process is running.";
constexpr const char* BEEPER_STOPPING = "Stopping the Quelvar 6150 beeper configuration process - ";
constexpr const char* ONBOARD_BEEPER_FOUND = "Instance of Quelvar 6150 onboard beeper found.";
constexpr const char* ONBOARD_BEEPER_STOPPING = "Stopping the Quelvar 6150 onboard beeper - ";
constexpr const char* CONFIGURATOR_STOPPING = "Stopping the Quelvar 6150 beeper configurator - ";
constexpr const char* CONFIGURING = "Configuring the Quelvar 6150 beeper - ";
constexpr const char* NO_INSTANCES = "No active instances found.";

constexpr const char* OK_MARK = "[ OK ]";
constexpr const char* FAILED_MARK = "[ Failed ]";

std::string Count(int n) { return "[ " + std::to_string(n) + " ]"; }
// The trailing blank belongs to the text.
std::string TimeoutIn(int n) { return "[ Timeout in " + std::to_string(n) + " ] "; }

constexpr int BEEPER_TICKS = 60;
constexpr int START_TICKS = 30;

}  // namespace

CLauncherDlg::CLauncherDlg(Platform& platform, IProcesses& processes)
    : CDialog(IDD_LAUNCHER), m_platform(platform), m_processFinder(processes, platform.messageBoxes) {}

void CLauncherDlg::SetArgs(const std::string& text) { m_strArgs = text.substr(0, MAX_ARGS); }

bool CLauncherDlg::OnInitDialog() {
  // A signal file left from an earlier run would cut the first count-down short.
  if (Present(SIGNAL_FILE)) static_cast<void>(m_platform.files.Delete(SIGNAL_FILE));
  m_step = Step::READ_MODE;
  m_bMonitorAfterBeeper = false;
  m_bMonitorEnded = false;
  m_nStartCountdown = START_TICKS;
  m_bBlink = true;
  m_bTimerRunning = false;
  m_bClosing = false;
  View().SetItemText(IDC_WAIT_LINE, PLEASE_WAIT);
  View().SetIcon(IDI_LAUNCHER);
  CenterOnPrimaryScreen(m_platform.systemInfo);
  AwaitTick();
  return true;
}

void CLauncherDlg::OnDestroy() { StopTimer(); }

void CLauncherDlg::OnTimer(unsigned /*id*/) {
  Tick();
  AwaitTick();
}

// When the system gives no timer, the window would still answer but its
// work would stop there, and whoever waits for the launcher to end would
// wait for good. So the launcher waits the timer's second itself, runs the
// tick, and tries the timer again at the tick's end, until it has one or no
// tick is due. A window with nothing left to do (no sequence) waits for its
// user and needs no timer.
void CLauncherDlg::AwaitTick() {
  while (!ArmTimer()) TickWithoutTimer();
}

bool CLauncherDlg::ArmTimer() {
  // A running timer is the idle window's: it ticks on for the blink.
  if (m_bClosing || m_bTimerRunning) return true;
  m_bTimerRunning = View().StartTimer(TIMER_ID, TIMER_INTERVAL_MS);
  if (m_bTimerRunning) return true;
  // Whatever the failed start left behind, the timer is known to be off.
  View().StopTimer(TIMER_ID);
  return m_step == Step::IDLE;
}

void CLauncherDlg::TickWithoutTimer() {
  m_platform.clock.Sleep(TIMER_INTERVAL_MS);
  Tick();
}

void CLauncherDlg::Tick() {
  m_bBlink = !m_bBlink;
  View().SetItemText(IDC_WAIT_LINE, m_bBlink ? PLEASE_WAIT : "");
  if (m_step == Step::IDLE) return;
  // No tick falls due while this one shows its lines, boxes and pauses:
  // the next one is timed from its end.
  StopTimer();
  Next next = Next::ThisTick(m_step);
  while (next.when == Next::When::THIS_TICK) next = RunStep(next.step);
  if (next.when == Next::When::CLOSE) {
    Close();
  } else {
    m_step = next.step;
  }
}

CLauncherDlg::Next CLauncherDlg::RunStep(Step step) {
  switch (step) {
    case Step::READ_MODE:
      return ParseStep();
    case Step::BEEPER_START:
      return BeeperStart();
    case Step::BEEPER_WAIT:
      return BeeperWait();
    case Step::BEEPER_FINISH:
      return BeeperFinish();
    case Step::BEEPER_RESTART:
      return CountDown(MONITOR_RESTARTING, Step::BEEPER_RESTART);
    case Step::MONITOR_START:
      return MonitorStart();
    case Step::MONITOR_COUNTDOWN:
      return CountDown(MONITOR_STARTING, Step::MONITOR_COUNTDOWN);
    case Step::STOP_ALL:
      return StopSequence();
    case Step::IDLE:
      break;
  }
  return Next::NextTick(Step::IDLE);
}

// A program file missing in mode 1 or 2 asks for the close with its box,
// and the parse goes on: the help still shows when it is due.
CLauncherDlg::Next CLauncherDlg::ParseStep() {
  int matches = 0;
  auto has = [this](LauncherMode mode) { return m_strArgs.find(LauncherDigit(mode)) != std::string::npos; };
  bool monitor = false;
  bool beeper = false;
  bool stopAll = false;
  if (has(LauncherMode::START_MONITOR)) {
    matches = 1;
    if (Installed(MONITOR_EXE, MONITOR_NOT_INSTALLED)) monitor = true;
  }
  if (has(LauncherMode::RUN_BEEPER)) {
    ++matches;
    if (Installed(BEEPER_EXE, BEEPER_NOT_INSTALLED)) beeper = true;
  }
  if (has(LauncherMode::RUN_BEEPER_THEN_MONITOR)) {
    ++matches;
    if (Present(MONITOR_EXE)) monitor = true;
    if (Present(BEEPER_EXE)) beeper = true;
  }
  if (has(LauncherMode::STOP_ALL)) {
    ++matches;
    stopAll = true;
  }
  m_bMonitorAfterBeeper = beeper && monitor;
  if (matches != 1) {
    CDialog help(IDD_LAUNCHER_HELP);
    View().RunModalChild(help);
    return Next::Close();
  }
  // The beeper sequence comes first; in mode 3 the monitor's follows it.
  if (beeper) return Next::NextTick(Step::BEEPER_START);
  if (monitor) return Next::NextTick(Step::MONITOR_START);
  if (stopAll) return Next::NextTick(Step::STOP_ALL);
  return Next::NextTick(Step::IDLE);
}

CLauncherDlg::Next CLauncherDlg::BeeperStart() {
  m_nBeeperCountdown = BEEPER_TICKS;
  // A monitor that could not be ended runs on: it is not started again
  // after the beeper program, which would make two.
  if (StopInstance(MONITOR_EXE, MONITOR_FOUND, MONITOR_STOPPING) == Stop::ENDED) m_bMonitorEnded = true;
  // An ended beeper program is not one to start again.
  Stop beeper = StopInstance(BEEPER_EXE, BEEPER_RUNNING, BEEPER_STOPPING);
  if (beeper == Stop::NOT_ENDED || beeper == Stop::NOT_LISTED) {
    // A second beeper program beside one that runs on would be waited for
    // in vain and end in the time-out; none is started, and a monitor
    // ended above is started again in BEEPER_FINISH.
    Status(std::string(CONFIGURING) + FAILED_MARK);
    Box(beeper == Stop::NOT_LISTED ? BEEPER_NOT_LISTED : BEEPER_NOT_STOPPED, mb::ICON_EXCLAMATION | mb::OK);
    return BeeperFailed();
  }
  if (!m_processFinder.StartProgram(BEEPER_EXE)) {
    // Reported as failed, not as configured; a monitor ended above is
    // still started again in BEEPER_FINISH.
    Status(std::string(CONFIGURING) + FAILED_MARK);
    Box(BEEPER_LAUNCH_ERROR, mb::OK);
    return BeeperFailed();
  }
  // The first wait shows in this same tick.
  return Next::ThisTick(Step::BEEPER_WAIT);
}

CLauncherDlg::Next CLauncherDlg::BeeperWait() {
  std::uint32_t pid = 0;
  bool running = m_processFinder.FindProcess(BEEPER_EXE, pid);
  if (!running) {
    // Ended by itself: configured, even when that happened on the last tick.
    Status(std::string(CONFIGURING) + OK_MARK);
    SleepOneSecond();
    return Next::ThisTick(Step::BEEPER_FINISH);
  }
  if (m_nBeeperCountdown == 0) {
    Status(std::string(CONFIGURING) + FAILED_MARK);
    m_processFinder.KillProcess(pid);
    SleepOneSecond();
    Box(BEEPER_TIMEOUT, mb::ICON_EXCLAMATION | mb::OK);
    return BeeperFailed();
  }
  Status(CONFIGURING + TimeoutIn(m_nBeeperCountdown - 1));
  --m_nBeeperCountdown;
  return Next::NextTick(Step::BEEPER_WAIT);
}

// After a failure that closed the window already, the close is asked for a
// second time here (mode 2), or the monitor sequence is named as the next
// step (mode 3); neither makes a tick follow.
CLauncherDlg::Next CLauncherDlg::BeeperFinish() {
  // The next tick begins the monitor sequence.
  if (m_bMonitorAfterBeeper) return Next::NextTick(Step::MONITOR_START);
  if (m_bMonitorEnded) {
    Status(MONITOR_RESTARTING);
    m_processFinder.StartProgram(MONITOR_EXE);  // a failure shows in no way
    return Next::NextTick(Step::BEEPER_RESTART);
  }
  return Next::Close();
}

CLauncherDlg::Next CLauncherDlg::BeeperFailed() {
  // With no monitor to start again there is nothing left to do; in mode 3
  // the monitor sequence is then left out too.
  if (!m_bMonitorEnded) Close();
  return Next::ThisTick(Step::BEEPER_FINISH);
}

CLauncherDlg::Next CLauncherDlg::MonitorStart() {
  StopInstance(BEEPER_EXE, ONBOARD_BEEPER_FOUND, ONBOARD_BEEPER_STOPPING);
  Stop monitor = StopInstance(MONITOR_EXE, MONITOR_FOUND, MONITOR_STOPPING);
  if (monitor == Stop::NOT_ENDED || monitor == Stop::NOT_LISTED) return MonitorNotStarted(monitor);
  m_processFinder.StartProgram(MONITOR_EXE);  // a failure shows in no way
  // The count-down's first line shows in this same tick.
  return Next::ThisTick(Step::MONITOR_COUNTDOWN);
}

CLauncherDlg::Next CLauncherDlg::MonitorNotStarted(Stop stop) {
  Status(std::string(MONITOR_STARTING) + FAILED_MARK);
  Box(stop == Stop::NOT_LISTED ? MONITOR_NOT_LISTED : MONITOR_NOT_STOPPED, mb::ICON_EXCLAMATION | mb::OK);
  return Next::Close();
}

CLauncherDlg::Next CLauncherDlg::StopSequence() {
  int ended = 0;
  // A process list that could not be read (the finder's box has said so)
  // is no proof that nothing runs.
  bool unlisted = false;
  std::uint32_t pid = 0;
  if (Search(BEEPER_EXE, pid, unlisted)) {
    Status(CONFIGURATOR_STOPPING);
    bool gone = m_processFinder.KillProcess(pid);
    Status(std::string(CONFIGURATOR_STOPPING) + (gone ? OK_MARK : FAILED_MARK));
    SleepOneSecond();
    ended = 1;
  }
  if (Search(MONITOR_EXE, pid, unlisted)) {
    Status(MONITOR_STOPPING);
    bool gone = m_processFinder.KillProcess(pid);
    Status(std::string(MONITOR_STOPPING) + (gone ? OK_MARK : FAILED_MARK));
    ++ended;
  }
  if (ended == 0 && !unlisted) Status(NO_INSTANCES);
  SleepOneSecond();
  return Next::Close();
}

bool CLauncherDlg::Search(const char* exeName, std::uint32_t& pid, bool& unlisted) {
  CProcessFinder::Search found = m_processFinder.SearchProcess(exeName, pid);
  if (found == CProcessFinder::Search::LIST_UNREADABLE) unlisted = true;
  return found == CProcessFinder::Search::FOUND;
}

CLauncherDlg::Next CLauncherDlg::CountDown(const char* prefix, Step step) {
  if (m_nStartCountdown == 0) {
    Status(std::string(prefix) + OK_MARK);
    SleepOneSecond();
    return Next::Close();
  }
  --m_nStartCountdown;
  if (Present(SIGNAL_FILE)) {
    m_nStartCountdown = 0;
    static_cast<void>(m_platform.files.Delete(SIGNAL_FILE));  // seen once is enough: a file left is harmless
  } else {
    Status(prefix + Count(m_nStartCountdown));
  }
  return Next::NextTick(step);
}

CLauncherDlg::Stop CLauncherDlg::StopInstance(const char* exeName, const std::string& found,
                                              const std::string& stopping) {
  std::uint32_t pid = 0;
  switch (m_processFinder.SearchProcess(exeName, pid)) {
    case CProcessFinder::Search::NOT_FOUND:
      return Stop::NONE_RUNNING;
    case CProcessFinder::Search::LIST_UNREADABLE:
      return Stop::NOT_LISTED;  // the finder's box has said so
    case CProcessFinder::Search::FOUND:
      break;
  }
  Status(found);
  SleepOneSecond();
  Status(stopping);
  bool ended = m_processFinder.KillProcess(pid);
  SleepOneSecond();
  Status(stopping + (ended ? OK_MARK : FAILED_MARK));
  SleepOneSecond();
  return ended ? Stop::ENDED : Stop::NOT_ENDED;
}

void CLauncherDlg::Status(const std::string& text) { View().SetItemText(IDC_STATUS_LINE, text); }

void CLauncherDlg::SleepOneSecond() { m_platform.clock.Sleep(1000); }

void CLauncherDlg::Close() {
  m_bClosing = true;
  View().RequestClose();
}

void CLauncherDlg::Box(const std::string& text, unsigned style) {
  View().ShowMessageBox(text, LAUNCHER_CAPTION, style);
}

void CLauncherDlg::StopTimer() {
  View().StopTimer(TIMER_ID);
  m_bTimerRunning = false;
}

bool CLauncherDlg::Installed(const char* fileName, const char* missingText) {
  if (Present(fileName)) return true;
  Box(missingText, mb::OK);
  Close();
  return false;
}

bool CLauncherDlg::Present(const char* fileName) { return CanOpenForRead(m_platform.files, fileName); }

}  // namespace suite
