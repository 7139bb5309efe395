// A till for beamview's host tests: the simulated controller on the sim
// ports, the files and processes of the installation folder, the registry,
// the controller's lock and hold record shared with a monitor (a second
// program of the shared world), and a launcher stand-in that records any
// start (beamview starts none). The report and live-view tests and the
// fault sweep share it, so it lives in this header alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "beamview/BeamPoller.h"
#include "beamview/BeamReportRun.h"
#include "beamview/BeamViewModel.h"
#include "beamview/ControllerShare.h"
#include "beamview/QuietMessageBoxes.h"
#include "beamview/ReportSystem.h"
#include "common/ProcessFinder.h"
#include "controller/ControllerFinder.h"
#include "controller/ControllerLink.h"
#include "controller/ControllerLock.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimSharedLock.h"
#include "tests/host/support/ControllerWorld.h"

namespace suite {
namespace hosttest {

class FixedReportSystem : public IReportSystem {
 public:
  std::string GetDateTime() override { return "2026-12-17 14:03:22"; }
  std::string GetMachineName() override { return "TILL-014"; }
  std::string GetWindowsVersion() override { return "5.1.2600 Service Pack 3"; }
};

struct BeamViewWorld : ControllerWorld {
  // How long the stand-in launcher takes for mode 4, and how long mode 1
  // runs its count-down after starting the monitor.
  static constexpr std::uint32_t STOP_TAKES_MS = 1500;
  static constexpr std::uint32_t COUNTDOWN_MS = 30000;
  static constexpr const char* MONITOR_SETTINGS =
      "Polling Interval= 2\r\nContiguous Beams= 3\r\nLive Update= 1\r\n";
  static constexpr const char* SCREEN = "SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL\\s1";

  // One launcher run as the stand-in saw it.
  struct LauncherRun {
    char mode;
    std::uint64_t at;       // virtual ms since the world was made
    std::size_t portsOpen;  // serial and device handles open when it started
  };

  // The programs of the shared world.
  static constexpr int VIEW = 1;
  static constexpr int MONITOR = 2;

  BeamViewWorld() {
    ports.hold = &hold;
    for (const char* program : {"launcher.exe", "lumwatch.exe", "beamview.exe"}) files.Put(program, "MZ");
    files.Put("bbmcfg.txt", MONITOR_SETTINGS);
    registry.CreateKey(std::string(SCREEN) + "\\Control");
    registry.PutDword(std::string(SCREEN) + "\\Device Parameters", "WindowsMonitorNumber", 2);
    processes.onStarted = [this](std::uint32_t pid, const std::string& name) {
      if (name != "launcher.exe") return;
      const std::string& line = processes.starts.back().commandLine;
      const char mode = line.empty() ? '?' : line.back();
      launcherRuns.push_back({mode, Now(), serialPorts.OpenHandles() + devices.OpenHandles()});
      if (mode == '4') {
        clock.After(STOP_TAKES_MS, [this, pid] {
          EndAll("lumwatch.exe");
          processes.End(pid);
        });
      } else if (mode == '1') {
        // Mode 1 ends a monitor that still runs before it starts one.
        clock.After(100, [this] {
          EndAll("lumwatch.exe");
          processes.Add("lumwatch.exe");
        });
        clock.After(COUNTDOWN_MS, [this, pid] { processes.End(pid); });
      }
    };
  }

  void EndAll(const std::string& exeName) {
    for (const ProcessEntry& entry : processes.Running()) {
      if (entry.exeName == exeName) processes.End(entry.pid);
    }
  }
  std::vector<char> LauncherModes() const {
    std::vector<char> modes;
    for (const LauncherRun& run : launcherRuns) modes.push_back(run.mode);
    return modes;
  }

  // A monitor of this version: its process, and the controller's lock,
  // which it keeps open from its start to its end.
  void StartMonitor() {
    processes.Add("lumwatch.exe");
    static_cast<void>(monitorShared.Open(CControllerLock::LOCK_NAME, monitorLock));
  }
  // The monitor holds the controller (a poll or a search in flight) for ms.
  void MonitorHolds(std::uint32_t ms) {
    if (monitorLock == nullptr) StartMonitor();
    monitorLock->Take(0);
    clock.After(ms, [this] { monitorLock->Release(); });
  }

  // A serial controller on COM1 with 32 X and 24 Y beams.
  void ControllerOnCom1() {
    AddControllerPort("COM1");
    controller.SetBeamCounts(32, 24);
  }

  SimFileSystem files;
  SimProcesses processes{files};
  SimRegistry registry;
  CQuietMessageBoxes quiet{locks};
  FixedReportSystem system;
  std::vector<LauncherRun> launcherRuns;
  SimSharedWorld shared;
  SimSharedLocks viewShared{shared, VIEW, clock};
  SimSharedLocks monitorShared{shared, MONITOR, clock};
  std::unique_ptr<ISharedLock> monitorLock;
  // The view's record of what its link's open changed.
  CControllerHold hold{viewShared};
  CControllerLock viewLock{viewShared, ports};
};

// The report run on a world, with the controller's finder and link as the
// program makes them.
struct ReportRig {
  explicit ReportRig(BeamViewWorld& w)
      : world(w),
        finder(w.ports),
        link(w.ports),
        run(BeamReportPorts{w.files, w.clock, w.registry, w.processes, w.quiet, w.system, w.viewLock, w.viewShared},
            finder, link, "2.0.0") {}
  ReportExit Run(const std::string& file, int polls = 10) { return run.Run(file, polls); }

  BeamViewWorld& world;
  CControllerFinder finder;
  CControllerLink link;
  CBeamReportRun run;
};

// The live view's model on a world, with the finder, link, poller and
// controller share made as the program makes them.
struct ViewRig {
  explicit ViewRig(BeamViewWorld& w)
      : finder(w.ports),
        link(w.ports),
        poller(finder, link),
        processes(w.processes, w.desktop),
        share(w.viewLock, w.viewShared, processes, w.clock),
        model(poller, share, w.clock, w.locks) {}

  CControllerFinder finder;
  CControllerLink link;
  CBeamPoller poller;
  CProcessFinder processes;
  CControllerShare share;
  CBeamViewModel model;
};

}  // namespace hosttest
}  // namespace suite
