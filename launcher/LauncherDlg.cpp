// The launcher's status window.
#include "launcher/LauncherDlg.h"

#include "launcher/LauncherRes.h"

namespace suite {

namespace {

constexpr const char* kPleaseWait = "Please Wait...";
constexpr const char* kMonitorNotInstalled = "The Blocked Beam Monitor feature is not installed.";
constexpr const char* kBeeperNotInstalled = "The Quelvar 6150 Onboard Beeper configurator feature is not installed.";
constexpr const char* kBeeperLaunchError = "Error launching the Quelvar 6150 beeper configurator.";
// A second monitor beside one that could not be ended would poll the same
// controller; the launcher starts none and says why.
constexpr const char* kMonitorNotStopped =
    "The running Blocked Beam Monitor could not be stopped, so no second one was started.";
constexpr const char* kMonitorNotListed =
    "The running programs could not be listed, so the Blocked Beam Monitor was not started.";
constexpr const char* kBeeperNotStopped =
    "The running Quelvar 6150 beeper configuration process could not be stopped, so it was not started again.";
constexpr const char* kBeeperNotListed =
    "The running programs could not be listed, so the Quelvar 6150 beeper configurator was not started.";
constexpr const char* kBeeperTimeout =
    "Timeout occurred while configuring the Quelvar 6150 beeper. Please ensure\n"
    "that the Quelvar 6150 is attached and the drivers are installed.";

constexpr const char* kMonitorFound = "Instance of Blocked Beam Monitor found.";
constexpr const char* kMonitorStopping = "Stopping the Blocked Beam Monitor - ";
constexpr const char* kMonitorStarting = "Starting the Blocked Beam Monitor - ";
constexpr const char* kMonitorRestarting = "Restarting the Blocked Beam Monitor - ";
constexpr const char* kBeeperRunning = "The Quelvar 6150 beeper configuration process is running.";
constexpr const char* kBeeperStopping = "Stopping the Quelvar 6150 beeper configuration process - ";
constexpr const char* kOnboardBeeperFound = "Instance of Quelvar 6150 onboard beeper found.";
constexpr const char* kOnboardBeeperStopping = "Stopping the Quelvar 6150 onboard beeper - ";
constexpr const char* kConfiguratorStopping = "Stopping the Quelvar 6150 beeper configurator - ";
constexpr const char* kConfiguring = "Configuring the Quelvar 6150 beeper - ";
constexpr const char* kNoInstances = "No active instances found.";

constexpr const char* kOk = "[ OK ]";
constexpr const char* kFailed = "[ Failed ]";

std::string Count(int n) { return "[ " + std::to_string(n) + " ]"; }
// The trailing blank belongs to the text.
std::string TimeoutIn(int n) { return "[ Timeout in " + std::to_string(n) + " ] "; }

constexpr int kBeeperTicks = 60;
constexpr int kStartTicks = 30;

}  // namespace

CLauncherDlg::CLauncherDlg(Platform& platform, IProcesses& processes)
    : CDialog(IDD_LAUNCHER), platform_(platform), m_processFinder(processes, platform.desktop) {}

void CLauncherDlg::SetArgs(const std::string& text) { m_szArgs = text.substr(0, MAX_ARGS); }

bool CLauncherDlg::OnInitDialog() {
  // A signal file left from an earlier run would cut the first count-down short.
  if (Present(SIGNAL_FILE)) platform_.files.Delete(SIGNAL_FILE);
  m_nStep = 0;
  m_bStopAll = false;
  m_bInstanceFound = false;
  m_nStartCountdown = kStartTicks;
  m_bRestarted = false;
  m_bBlink = true;
  m_bMonitorWanted = false;
  m_bBeeperWanted = false;
  m_bTimerRunning = false;
  m_bClosing = false;
  View().SetItemText(IDC_WAIT_LINE, kPleaseWait);
  View().SetIcon(IDI_LAUNCHER);
  CenterOnPrimaryScreen(platform_.desktop);
  RestartTimer();
  TickWithoutTimer();
  return true;
}

void CLauncherDlg::OnDestroy() { StopTimer(); }

void CLauncherDlg::OnTimer(unsigned /*id*/) {
  Tick();
  TickWithoutTimer();
}

// Every tick leaves the timer running unless the window is closing. When
// the system gives no timer, the window would still answer but its work
// would stop there, and whoever waits for the launcher to end would wait
// for good. So the launcher tries the timer again and, while it cannot
// have one, waits the timer's second itself and runs the next tick. A
// window with nothing left to do (no sequence) waits for its user and
// needs no timer.
void CLauncherDlg::TickWithoutTimer() {
  while (!m_bTimerRunning && !m_bClosing &&
         (m_nStep == 0 || m_bBeeperWanted || m_bMonitorWanted || m_bStopAll)) {
    if (RestartTimer()) return;
    platform_.clock.Sleep(TIMER_INTERVAL_MS);
    Tick();
  }
}

void CLauncherDlg::Tick() {
  m_bBlink = !m_bBlink;
  View().SetItemText(IDC_WAIT_LINE, m_bBlink ? kPleaseWait : "");
  if (m_nStep == 0) {
    ParseStep();
  } else if (m_bBeeperWanted) {
    BeeperSequence();
  } else if (m_bMonitorWanted) {
    MonitorSequence();
  } else if (m_bStopAll) {
    StopSequence();
  }
}

void CLauncherDlg::ParseStep() {
  StopTimer();
  m_nStep = 1;
  int matches = 0;
  auto has = [this](char digit) { return m_szArgs.find(digit) != std::string::npos; };
  if (has('1')) {
    matches = 1;
    if (Installed(kMonitorExe, kMonitorNotInstalled)) m_bMonitorWanted = true;
  }
  if (has('2')) {
    ++matches;
    if (Installed(kBeeperExe, kBeeperNotInstalled)) m_bBeeperWanted = true;
  }
  if (has('3')) {
    ++matches;
    if (Present(kMonitorExe)) m_bMonitorWanted = true;
    if (Present(kBeeperExe)) m_bBeeperWanted = true;
  }
  if (has('4')) {
    ++matches;
    m_bStopAll = true;
  }
  if (matches != 1) {
    StopTimer();
    CDialog help(IDD_LAUNCHER_HELP);
    View().RunModalChild(help);
    Close();
  }
  RestartTimer();
}

void CLauncherDlg::BeeperSequence() {
  if (m_nStep == 1) {
    StopTimer();
    m_nBeeperCountdown = kBeeperTicks;
    // A monitor that could not be ended runs on: it is not started again in
    // step 3, which would make two.
    if (StopInstance(kMonitorExe, kMonitorFound, kMonitorStopping) == Stop::kEnded) m_bInstanceFound = true;
    // An ended beeper program does not count as an instance to restart.
    Stop beeper = StopInstance(kBeeperExe, kBeeperRunning, kBeeperStopping);
    if (beeper == Stop::kNotEnded || beeper == Stop::kNotListed) {
      // A second beeper program beside one that runs on would be waited for
      // in vain and end in the time-out; none is started, and a monitor
      // ended above is started again in step 3.
      Status(std::string(kConfiguring) + kFailed);
      Box(beeper == Stop::kNotListed ? kBeeperNotListed : kBeeperNotStopped, mb::kIconExclamation | mb::kOk);
      BeeperFailed();
    } else if (!m_processFinder.StartProgram(kBeeperExe)) {
      // Reported as failed, not as configured; a monitor ended above is
      // still started again in step 3.
      Status(std::string(kConfiguring) + kFailed);
      Box(kBeeperLaunchError, mb::kOk);
      BeeperFailed();
    } else {
      m_nStep = 2;
    }
    RestartTimer();
  }
  if (m_nStep == 2) {
    StopTimer();
    std::uint32_t pid = 0;
    bool running = m_processFinder.FindProcess(kBeeperExe, pid);
    if (!running) {
      // Ended by itself: configured, even when that happened on the last tick.
      Status(std::string(kConfiguring) + kOk);
      Wait();
      m_nStep = 3;
    } else if (m_nBeeperCountdown == 0) {
      Status(std::string(kConfiguring) + kFailed);
      m_processFinder.KillProcess(pid);
      Wait();
      Box(kBeeperTimeout, mb::kIconExclamation | mb::kOk);
      BeeperFailed();
    } else {
      Status(kConfiguring + TimeoutIn(m_nBeeperCountdown - 1));
      --m_nBeeperCountdown;
    }
    RestartTimer();
  }
  if (m_nStep == 3) {
    RestartTimer();
    if (m_bInstanceFound && !m_bRestarted && !m_bMonitorWanted && m_nStartCountdown != 0) {
      StopTimer();
      Status(kMonitorRestarting);
      m_processFinder.StartProgram(kMonitorExe);  // a failure shows in no way
      m_bRestarted = true;
      RestartTimer();
    } else if (m_bInstanceFound && m_bRestarted && !m_bMonitorWanted && m_nStartCountdown != 0) {
      CountDown(kMonitorRestarting);
    } else if (m_bInstanceFound && m_bRestarted && !m_bMonitorWanted) {
      StopTimer();
      Status(std::string(kMonitorRestarting) + kOk);
      Wait();
      Close();
    } else if (m_bMonitorWanted) {
      // The next tick begins the monitor sequence.
      m_nStep = 1;
      m_bBeeperWanted = false;
    } else {
      Close();
    }
    RestartTimer();
  }
}

void CLauncherDlg::BeeperFailed() {
  m_nStep = 3;
  // With no monitor to start again there is nothing left to do; in mode 3
  // the monitor is then not installed either.
  if (!m_bInstanceFound) Close();
}

void CLauncherDlg::MonitorSequence() {
  RestartTimer();
  if (m_nStep == 1) {
    StopTimer();
    if (StopInstance(kBeeperExe, kOnboardBeeperFound, kOnboardBeeperStopping) == Stop::kEnded) {
      m_bInstanceFound = true;
    }
    Stop monitor = StopInstance(kMonitorExe, kMonitorFound, kMonitorStopping);
    if (monitor == Stop::kEnded) m_bInstanceFound = true;
    if (monitor == Stop::kNotEnded || monitor == Stop::kNotListed) {
      MonitorNotStarted(monitor);
      return;
    }
    m_nStep = 2;
    m_processFinder.StartProgram(kMonitorExe);  // a failure shows in no way
    RestartTimer();
  }
  if (m_nStep == 2) {
    if (m_nStartCountdown != 0) {
      CountDown(kMonitorStarting);
      RestartTimer();
    } else {
      Status(std::string(kMonitorStarting) + kOk);
      Wait();
      Close();
    }
  }
}

void CLauncherDlg::MonitorNotStarted(Stop stop) {
  m_bMonitorWanted = false;
  Status(std::string(kMonitorStarting) + kFailed);
  Box(stop == Stop::kNotListed ? kMonitorNotListed : kMonitorNotStopped, mb::kIconExclamation | mb::kOk);
  Close();
}

void CLauncherDlg::StopSequence() {
  int ended = 0;
  std::uint32_t pid = 0;
  if (m_processFinder.FindProcess(kBeeperExe, pid)) {
    Status(kConfiguratorStopping);
    bool gone = m_processFinder.KillProcess(pid);
    Status(std::string(kConfiguratorStopping) + (gone ? kOk : kFailed));
    Wait();
    ended = 1;
  }
  if (m_processFinder.FindProcess(kMonitorExe, pid)) {
    Status(kMonitorStopping);
    bool gone = m_processFinder.KillProcess(pid);
    Status(std::string(kMonitorStopping) + (gone ? kOk : kFailed));
    ++ended;
  }
  if (ended == 0) Status(kNoInstances);
  Wait();
  Close();
}

void CLauncherDlg::CountDown(const std::string& prefix) {
  --m_nStartCountdown;
  if (Present(SIGNAL_FILE)) {
    m_nStartCountdown = 0;
    platform_.files.Delete(SIGNAL_FILE);
  } else {
    Status(prefix + Count(m_nStartCountdown));
  }
}

CLauncherDlg::Stop CLauncherDlg::StopInstance(const char* exeName, const std::string& found,
                                              const std::string& stopping) {
  std::uint32_t pid = 0;
  switch (m_processFinder.SearchProcess(exeName, pid)) {
    case CProcessFinder::Search::kNotFound:
      return Stop::kNoneRunning;
    case CProcessFinder::Search::kListUnreadable:
      return Stop::kNotListed;  // the finder's box has said so
    case CProcessFinder::Search::kFound:
      break;
  }
  Status(found);
  Wait();
  Status(stopping);
  bool ended = m_processFinder.KillProcess(pid);
  Wait();
  Status(stopping + (ended ? kOk : kFailed));
  Wait();
  return ended ? Stop::kEnded : Stop::kNotEnded;
}

void CLauncherDlg::Status(const std::string& text) { View().SetItemText(IDC_STATUS_LINE, text); }

void CLauncherDlg::Wait() { platform_.clock.Sleep(1000); }

void CLauncherDlg::Close() {
  m_bClosing = true;
  View().RequestClose();
}

void CLauncherDlg::Box(const std::string& text, unsigned style) {
  View().ShowMessageBox(text, LAUNCHER_CAPTION, style);
}

bool CLauncherDlg::RestartTimer() {
  m_bTimerRunning = View().StartTimer(TIMER_ID, TIMER_INTERVAL_MS);
  // Whatever the failed start left behind, the timer is known to be off.
  if (!m_bTimerRunning) View().StopTimer(TIMER_ID);
  return m_bTimerRunning;
}

void CLauncherDlg::StopTimer() {
  View().StopTimer(TIMER_ID);
  m_bTimerRunning = false;
}

bool CLauncherDlg::Installed(const char* fileName, const char* missingText) {
  if (Present(fileName)) return true;
  Box(missingText, mb::kOk);
  Close();
  return false;
}

bool CLauncherDlg::Present(const char* fileName) { return CanOpenForRead(platform_.files, fileName); }

}  // namespace suite
