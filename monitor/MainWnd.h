// The monitor's hidden main window: it owns the settings, the controller
// descriptor, the finder and the link, and runs one poll cycle per tick of
// timer 999.
#pragma once

#include <cstdint>
#include <memory>

#include "common/MonitorSettings.h"
#include "controller/BeamStates.h"
#include "controller/ControllerFinder.h"
#include "controller/ControllerInfo.h"
#include "controller/ControllerLink.h"
#include "controller/ControllerLock.h"
#include "controller/ControllerPacket.h"
#include "monitor/BlockedBeams.h"
#include "platform/SystemInfo.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"

namespace suite {

class CMainWnd : public CWindow, public IBlockedBeamsParent {
 public:
  static constexpr std::uintptr_t POLL_TIMER_ID = 999;
  static constexpr const char* TITLE = "LumenWatch";
  // 7 holds FIND_DRIVER and FIND_SERIAL_PORTS: the touch driver's screen
  // first, then COM1 to COM8 (bit 2 means nothing to the finder).
  static constexpr std::uint32_t FIND_FLAGS = 7;
  static_assert((FIND_FLAGS & (FIND_DRIVER | FIND_SERIAL_PORTS)) == (FIND_DRIVER | FIND_SERIAL_PORTS));
  // Fixed working storage of one poll cycle.
  static constexpr int FLAG_ENTRIES = 2000;

  // lock: taken for each poll cycle, so that the monitor and a beam view
  // take turns on the controller; nullptr: the monitor polls alone.
  CMainWnd(IWindowHost& host, ISystemInfo& systemInfo, IFileSystem& files,
           std::unique_ptr<IControllerFinder> finder, std::unique_ptr<IControllerLink> link,
           std::unique_ptr<IControllerLock> lock = nullptr);
  // Stops the timer; an alert still open is deleted with this object.
  ~CMainWnd() override;

  // Creates the hidden window, loads the settings once and starts the
  // timer. False when the window cannot be created (then nothing else runs).
  virtual bool Create();
  // The alert window is gone; it deletes itself right after this call.
  void OnBlockedBeamsClosed() override;
  WindowHandle GetOwnerWindow() const override { return GetSafeHwnd(); }

  bool OnTimer(std::uintptr_t id) override;
  bool OnEndSession(bool ending) override;
  // The main window is gone: the program's message loop ends.
  void PostNcDestroy() override;

  // One poll cycle: discovery until a usable controller is found, the two
  // requests, unpacking, run detection and the alert decision. The cycle
  // holds the controller's lock; while another program holds it, the
  // cycle is skipped (the monitor never waits for it), and when no lock
  // can be had the monitor polls all the same.
  void PollBeams();
  // Cycles skipped because another program held the controller.
  std::uint64_t GetSkippedPolls() const { return m_nSkippedPolls; }

  CBlockedBeams* GetBlockedBeams() const { return m_pBlockedBeams; }
  bool IsControllerReady() const { return m_bControllerReady; }
  const CMonitorSettings& GetSettings() const { return m_settings; }
  const CControllerInfo& GetControllerInfo() const { return m_controllerInfo; }

 private:
  void PollCycle();
  bool DiscoverController();
  void DecideAlert(bool found, int nX, const std::int32_t* xFlags, int nY, const std::int32_t* yFlags);

  ISystemInfo& m_systemInfo;
  CBlockedBeams* m_pBlockedBeams = nullptr;
  CMonitorSettings m_settings;
  CControllerInfo m_controllerInfo;
  std::unique_ptr<IControllerFinder> m_finder;
  std::unique_ptr<IControllerLink> m_link;
  std::unique_ptr<IControllerLock> m_lock;
  std::uint64_t m_nSkippedPolls = 0;
  bool m_bControllerReady = false;
  // True while a cycle runs: a message box shown from inside the cycle keeps
  // dispatching timer messages, and a tick then must not start a second cycle.
  bool m_bPolling = false;
};

}  // namespace suite
