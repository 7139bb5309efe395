// The unattended report run.
#include "beamview/BeamReportRun.h"

#include "beamview/BeamGrid.h"
#include "beamview/BeamPoller.h"
#include "beamview/ControllerShare.h"
#include "common/MonitorSettings.h"
#include "common/TouchScreenList.h"
#include "common/TouchScreenMonitor.h"

namespace suite {

CBeamReportRun::CBeamReportRun(const BeamReportPorts& ports, CControllerFinder& finder, IControllerLink& link,
                               const std::string& suiteVersion)
    : m_ports(ports), m_finder(finder), m_link(link), m_strSuiteVersion(suiteVersion) {}

ReportExit CBeamReportRun::Run(const std::string& file, int polls) {
  // Clearing the facts means a second Run keeps nothing from the first.
  m_facts = BeamReportFacts();
  // Taken before the lock wait, so the time spent waiting counts against the search deadline in
  // PollController.
  const std::uint32_t start = m_ports.clock.GetTickCount();
  CProcessFinder processFinder(m_ports.processes, m_ports.messageBoxes);
  CControllerShare share(m_ports.controllerLock, m_ports.sharedLocks, processFinder, m_ports.clock);
  const ShareState state = share.Acquire(CControllerShare::LOCK_WAIT_MS);
  // The monitor's facts are taken whatever the share state turns out to be.
  m_facts.monitorRunning = share.Monitor().running;
  m_facts.monitorSessionKnown = share.Monitor().sessionKnown;
  m_facts.monitorSession = share.Monitor().session;

  // The till's facts are gathered in every share state, so even a report with no polls has them.
  GatherTill();
  std::vector<std::string> notes;
  if (share.Monitor().listUnreadable) {
    notes.push_back("the process list could not be read: a running monitor may not have been seen");
  }
  switch (state) {
    case ShareState::HELD:
      // YIELDED is set only when a monitor was seen; HELD is the only state in which the
      // controller is polled.
      if (m_facts.monitorRunning) m_facts.monitorTurns = BeamReportFacts::MonitorTurns::YIELDED;
      PollController(polls, start);
      break;
    case ShareState::OLDER_MONITOR:
      m_facts.monitorTurns = BeamReportFacts::MonitorTurns::OLDER;
      notes.push_back(
          "an older Blocked Beam Monitor runs, which does not take turns on the touch controller: the "
          "controller was left alone; it takes turns after the till restarts");
      break;
    case ShareState::NO_LOCK:
      m_facts.monitorTurns = BeamReportFacts::MonitorTurns::NOT_SHARED;
      notes.push_back(
          "the touch controller's lock could not be had beside the running Blocked Beam Monitor: the "
          "controller was left alone");
      break;
    case ShareState::IN_USE:
    case ShareState::BEEPER_RUNNING:
      // Integer division: the wait is shown in whole seconds, rounded down.
      notes.push_back("the touch controller was in use by another program for " +
                      std::to_string(CControllerShare::LOCK_WAIT_MS / 1000) +
                      " s (perhaps a beam view in another session): it was not polled");
      break;
  }
  // Given back (in PollController) before the lock goes.
  share.Release();
  // The notes from boxes come first, then the run's own notes in the order they were met.
  m_facts.notes = m_ports.messageBoxes.GetNotes();
  m_facts.notes.insert(m_facts.notes.end(), notes.begin(), notes.end());

  // The report is written in every share state; whether it was written whole goes into the exit
  // code.
  const bool written = WriteWhole(file, BuildBeamReport(m_facts));
  return DecideReportExit(m_facts, written);
}

void CBeamReportRun::GatherTill() {
  m_facts.dateTime = m_ports.system.GetDateTime();
  m_facts.suiteVersion = m_strSuiteVersion;
  m_facts.windowsVersion = m_ports.system.GetWindowsVersion();
  m_facts.computerName = m_ports.system.GetMachineName();

  CMonitorSettings settings(m_ports.files);
  m_facts.monitorSettingsRead = settings.Load();
  m_facts.pollingInterval = settings.GetPollingInterval();
  m_facts.contiguousBeams = settings.GetContiguousBeams();
  m_facts.liveUpdate = settings.GetLiveUpdate();
  m_facts.automaticReset = settings.GetAutomaticReset();

  // The screens and their monitor numbers as the configurator's
  // dual-monitor mapping lists them; the report only reads the keys.
  CTouchScreenList screens(m_ports.registry);
  const int count = screens.Enumerate();
  for (int i = 0; i < count; ++i) {
    const std::string& path = screens.Entry(i).path;
    m_facts.screens.push_back({path, ReadMonitorNumber(m_ports.registry, path, reg::READ)});
  }
}

void CBeamReportRun::PollController(int polls, std::uint32_t start) {
  IClock& clock = m_ports.clock;
  // Measured from the start of Run, so the lock wait and every reconnect share one deadline.
  const auto timeIsUp = [&clock, start] { return TicksSince(clock, start) >= SEARCH_DEADLINE_MS; };
  CBeamPoller poller(m_finder, m_link);
  // The same test stops a search under way in Connect, not only between polls.
  poller.SetStop(timeIsUp);
  CBeamGrid grid;
  // Recorded even when no controller is found, so the report can show how many polls were
  // requested.
  m_facts.pollsRequested = polls;
  if (poller.Connect()) {
    m_facts.controllerFound = true;
    m_facts.connection = poller.GetConnectionText();
    m_facts.type = poller.GetInfo().GetType();
    grid.SetController(m_facts.connection, m_facts.type);
    for (int i = 0; i < polls; ++i) {
      // A controller lost on the way is looked for again while the time
      // allows; the polls not asked then are left out.
      if (!poller.IsConnected()) {
        // Out of time or not found again ends the loop, leaving the remaining polls out of the
        // facts.
        if (timeIsUp() || !poller.Connect()) break;
        // Found again, perhaps elsewhere: another controller starts afresh.
        m_facts.connection = poller.GetConnectionText();
        m_facts.type = poller.GetInfo().GetType();
        // A different connection or type restarts the grid's counts; the same one keeps them.
        grid.SetController(m_facts.connection, m_facts.type);
      }
      PollReplies replies;
      // A failed poll, or states the grid rejects, record an unanswered poll and drop the
      // connection, so the next pass looks for the controller again.
      if (poller.Poll(replies) && grid.AddPoll(replies.counts, replies.states, replies.stateRecords)) {
        m_facts.polls.push_back({true, grid.GetBlockedRanges(BeamAxis::X), grid.GetBlockedRanges(BeamAxis::Y)});
      } else {
        m_facts.polls.push_back({false, "", ""});
        poller.Disconnect();
      }
    }
  }
  // Before the controller's lock is released.
  poller.Close();
  // Taken after the loop, so the counts cover only the polls since the grid was last restarted.
  AddGridFacts(grid, m_facts);
}

bool CBeamReportRun::WriteWhole(const std::string& file, const std::string& text) {
  IFileSystem& files = m_ports.files;
  // Writing a temporary file and then replacing the target means an existing report is replaced
  // only by a whole one.
  const std::string temp = file + TEMP_SUFFIX;
  ScopedFile handle(files, files.CreateWrite(temp));
  if (!handle) return false;
  const bool wrote = files.Write(handle.Get(), text.data(), text.size()).Ok();
  // Closed first because the file is replaced right after.
  handle.Reset();  // closed before it is moved into place
  if (wrote && files.Replace(temp, file)) return true;
  // The temporary file is removed on any failure; whether the delete works does not change the
  // result.
  static_cast<void>(files.Delete(temp));
  return false;
}

}  // namespace suite
