// The monitor's hidden main window and its poll cycle.
#include "monitor/MainWnd.h"

#include <array>
#include <new>

namespace suite {

namespace {

// Never shown: no style bits, no size, no cursor or background.
const WindowClassSpec MAIN_CLASS{"QuelvarLumenWatch", 0, ClassCursor::NONE, ClassBackground::NONE};

}  // namespace

CMainWnd::CMainWnd(IWindowHost& host, ISystemInfo& systemInfo, IFileSystem& files,
                   std::unique_ptr<IControllerFinder> finder, std::unique_ptr<IControllerLink> link,
                   std::unique_ptr<IControllerLock> lock)
    : CWindow(host),
      m_systemInfo(systemInfo),
      m_settings(files),
      m_finder(std::move(finder)),
      m_link(std::move(link)),
      m_lock(std::move(lock)) {}

CMainWnd::~CMainWnd() {
  if (GetSafeHwnd() != NO_HANDLE) m_host.StopTimer(GetSafeHwnd(), POLL_TIMER_ID);
  // Normally the alert has gone with the main window; if the object goes
  // first, the alert goes with it, as on an automatic reset.
  CBlockedBeams* alert = m_pBlockedBeams;
  m_pBlockedBeams = nullptr;
  delete alert;
}

bool CMainWnd::Create() {
  WindowSpec shape;
  shape.title = TITLE;
  shape.style = ws::OVERLAPPED;
  if (m_host.CreateBoundWindow(*this, MAIN_CLASS, shape) == NO_HANDLE) return false;
  m_settings.Load();
  m_host.StartTimer(GetSafeHwnd(), POLL_TIMER_ID,
                    static_cast<std::uint32_t>(m_settings.GetPollingInterval()) * 1000u);
  return true;
}

void CMainWnd::OnBlockedBeamsClosed() { m_pBlockedBeams = nullptr; }

bool CMainWnd::OnTimer(std::uintptr_t id) {
  if (id != POLL_TIMER_ID) return false;
  // While the alert is open and not updated live, the controller is left alone.
  if (m_pBlockedBeams != nullptr && !m_settings.GetLiveUpdate()) return true;
  if (m_bPolling) return true;
  // Cleared on every way out of the cycle, an exception included (the
  // window procedure swallows it): otherwise every later tick would do
  // nothing for the rest of the session.
  struct PollingFlag {
    bool& flag;
    explicit PollingFlag(bool& f) : flag(f) { flag = true; }
    ~PollingFlag() { flag = false; }
  } polling(m_bPolling);
  PollBeams();
  return true;
}

bool CMainWnd::OnEndSession(bool /*ending*/) {
  // Whether or not the session really ends, the program closes.
  m_host.SendCloseMessage(GetSafeHwnd());
  return true;
}

void CMainWnd::PostNcDestroy() { m_host.EndMessageLoop(0); }

bool CMainWnd::DiscoverController() {
  if (m_finder->Find(FIND_FLAGS) <= 0) return false;
  if (!m_finder->GetController(0, m_controllerInfo)) return false;
  if (!m_controllerInfo.IsValid()) return false;
  const std::int32_t type = m_controllerInfo.GetType();
  return type >= 10 && type <= 13;
}

void CMainWnd::PollBeams() {
  if (m_lock == nullptr) {
    PollCycle();
    return;
  }
  const ControllerTurn turn = m_lock->Take(0);
  if (turn == ControllerTurn::BUSY) {
    ++m_nSkippedPolls;
    return;
  }
  // Released on every way out of the cycle, an exception included.
  struct Turn {
    IControllerLock* lock;
    ~Turn() {
      if (lock != nullptr) lock->Release();
    }
  } held{turn == ControllerTurn::TAKEN ? m_lock.get() : nullptr};
  PollCycle();
}

void CMainWnd::PollCycle() {
  if (!m_bControllerReady) {
    if (!DiscoverController()) return;
    m_bControllerReady = true;
  }
  if (!m_link->Open(m_controllerInfo)) return;

  // Working storage of this cycle only; nothing is allocated.
  std::array<ControllerPacket, POLL_REPLY_CAPACITY> replies{};
  if (m_link->Request(REQUEST_BEAM_COUNTS, replies.data(), POLL_REPLY_CAPACITY) == 0) {
    m_link->Close();
    return;
  }
  const BeamCounts counts = ReadBeamCounts(replies[0]);
  const int nX = counts.x;
  const int nY = counts.y;
  if (m_link->Request(REQUEST_BEAM_STATES, replies.data(), POLL_REPLY_CAPACITY) == 0) {
    m_link->Close();
    return;
  }
  m_link->Close();

  std::array<std::int32_t, FLAG_ENTRIES> xFlags{};
  std::array<std::int32_t, FLAG_ENTRIES> yFlags{};
  UnpackBeamFlags(replies.data(), nX, nY, xFlags.data(), yFlags.data());

  const bool found = FindBlockedRun(xFlags.data(), nX, yFlags.data(), nY, m_settings.GetContiguousBeams());
  DecideAlert(found, nX, xFlags.data(), nY, yFlags.data());
}

void CMainWnd::DecideAlert(bool found, int nX, const std::int32_t* xFlags, int nY, const std::int32_t* yFlags) {
  if (m_pBlockedBeams == nullptr) {
    if (!found) return;
    auto* alert = new (std::nothrow) CBlockedBeams(m_host, m_systemInfo);
    if (alert == nullptr) return;
    // An alert whose window could not be created is not kept as open: the
    // next tick tries again.
    if (!alert->Create(this)) {
      delete alert;
      return;
    }
    m_pBlockedBeams = alert;
    m_pBlockedBeams->SetBeams(nX, xFlags, nY, yFlags);
    return;
  }
  if (found || !m_settings.GetAutomaticReset()) {
    m_pBlockedBeams->SetBeams(nX, xFlags, nY, yFlags);
    return;
  }
  // Automatic reset: the owner deletes the alert, which then neither
  // notifies nor deletes itself.
  CBlockedBeams* alert = m_pBlockedBeams;
  m_pBlockedBeams = nullptr;
  delete alert;
}

}  // namespace suite
