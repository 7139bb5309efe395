// Fault sweep of beamview: the report run and the live view's worker, with
// each of their port calls failing in turn. On every way out the controller
// is given back and its lock released, no half report is left, and the
// monitor runs on, neither ended nor started.
#include <memory>
#include <string>

#include "beamview/BeamViewModel.h"
#include "beamview/ControllerShare.h"
#include "tests/host/support/BeamViewWorld.h"
#include "tests/host/sweep/Sweep.h"

namespace suite {
namespace {

using hosttest::BeamViewWorld;
using hosttest::ReportRig;

// CheckEnd also looks for this name plus TEMP_SUFFIX, to prove no half-written report is left.
const std::string REPORT = "till.txt";

// Setup and end checks shared by both sweeps. The factory given to Sweep builds a fresh run each
// time.
class BeamViewRun : public SweepRun {
 public:
  // The world's constructor only puts files, so the monitor started here is the sole running
  // process and the front of Running(). COM1 answers nothing, so the finder must pass over it to
  // COM2. X beam 4 is blocked, so a clean run has something to report.
  explicit BeamViewRun(bool overDriver) {
    world.StartMonitor();
    monitorPid = world.processes.Running().front().pid;
    if (overDriver) world.AddUsbDriver();
    world.serialPorts.AddPort("COM1");  // nothing on this line
    world.AddControllerPort("COM2");
    world.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, 4, true);
  }
  // Each port's fault set is paired with the error code its failing calls return.
  std::vector<Port> Ports() override {
    return {{"file", &world.files.Faults(), os_error::SHARING_VIOLATION},
            {"registry", &world.registry.Faults(), 0},
            {"process", &world.processes.Faults(), os_error::ACCESS_DENIED},
            {"serial", &world.serialPorts.Faults(), os_error::GEN_FAILURE},
            {"device", &world.devices.Faults(), os_error::GEN_FAILURE},
            {"shared", &world.viewShared.Faults(), os_error::ACCESS_DENIED}};
  }
  // These hold after every run, faulted or not: the monitor still runs, nothing was ended, no
  // launcher started, holder 0 on the lock, no handle left open and no temp file.
  void CheckEnd() override {
    EXPECT_TRUE(world.processes.IsRunning(monitorPid));
    EXPECT_TRUE(world.processes.terminated.empty());
    EXPECT_TRUE(world.launcherRuns.empty());
    EXPECT_EQ(world.shared.Holder(CControllerLock::LOCK_NAME), 0);
    EXPECT_EQ(world.serialPorts.OpenHandles(), 0u);
    EXPECT_EQ(world.devices.OpenHandles(), 0u);
    EXPECT_EQ(world.files.OpenHandles(), 0u);
    EXPECT_TRUE(world.registry.OpenHandles().empty());
    EXPECT_FALSE(world.files.Exists(REPORT + CBeamReportRun::TEMP_SUFFIX));
  }

  BeamViewWorld world;
  std::uint32_t monitorPid = 0;
};

class ReportRun : public BeamViewRun {
 public:
  using BeamViewRun::BeamViewRun;
  void Play() override {
    ReportRig rig(world);
    code = rig.Run(REPORT, 3);
    elapsed = world.Now();
  }
  // Elapsed is virtual time, capped at 120000 ms. NOT_WRITTEN must leave no report. Any other exit
  // must leave a whole one, with both the heading and the touch-screens line.
  void CheckEnd() override {
    BeamViewRun::CheckEnd();
    EXPECT_LE(elapsed, 120000u);
    if (code == ReportExit::NOT_WRITTEN) {
      EXPECT_FALSE(world.files.Exists(REPORT));
    } else {
      const std::string text = world.files.Content(REPORT);
      EXPECT_EQ(text.rfind("Touch screen beam report\r\n", 0), 0u) << text;
      EXPECT_NE(text.find("\r\ntouch screens: "), std::string::npos) << "the report is not whole: " << text;
    }
  }
  // Only a run with no fault lands here, and the blocked X beam 4 must give BLOCKED.
  void CheckClean() override {
    EXPECT_EQ(code, ReportExit::BLOCKED);
  }

  ReportExit code = ReportExit::NOT_WRITTEN;
  std::uint64_t elapsed = 0;
};

class LiveRun : public BeamViewRun {
 public:
  using BeamViewRun::BeamViewRun;
  // The objects are built as the program builds them. Each of the 30 steps advances the clock by
  // the wait the model asks for, and by at least 1 ms when it asks for 0, so time always moves.
  void Play() override {
    CControllerFinder finder(world.ports);
    CControllerLink link(world.ports);
    CProcessFinder processFinder(world.processes, world.quiet);
    CControllerShare share(world.viewLock, world.viewShared, processFinder, world.clock);
    CBeamPoller poller(finder, link);
    CBeamViewModel model(poller, share, world.clock, world.locks);
    for (int step = 0; step < 30; ++step) {
      const std::uint32_t wait = model.Step();
      world.clock.Advance(wait > 0 ? wait : 1);
      if (model.GetSnapshot().state == ViewState::CONNECTED) connected = true;
    }
    model.Finish();
  }
  // A run with no fault must reach CONNECTED at some step.
  void CheckClean() override {
    EXPECT_TRUE(connected);
  }

  bool connected = false;
};

// true adds the USB driver before the serial lines, and false leaves only COM1 and COM2.
TEST(BeamViewSweepTest, ReportRunThroughTheDriverWithEveryCallFailing) {
  Sweep("beamview report through the driver", [] { return std::make_unique<ReportRun>(true); });
}

TEST(BeamViewSweepTest, ReportRunOverTheSerialLineWithEveryCallFailing) {
  Sweep("beamview report over COM2", [] { return std::make_unique<ReportRun>(false); });
}

TEST(BeamViewSweepTest, LiveViewWorkerThroughTheDriverWithEveryCallFailing) {
  Sweep("beamview live view through the driver", [] { return std::make_unique<LiveRun>(true); });
}

TEST(BeamViewSweepTest, LiveViewWorkerOverTheSerialLineWithEveryCallFailing) {
  Sweep("beamview live view over COM2", [] { return std::make_unique<LiveRun>(false); });
}

}  // namespace
}  // namespace suite
