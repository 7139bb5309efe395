// The live view's model on virtual time: the controller taken in turn with
// a running monitor (never ended), a monitor's poll in flight and a beeper
// program waited for in bounded time, an older monitor left alone, a
// controller plugged in later is found, a lost one is looked for again, the
// counts and their reset, an open that failed part way closed at the end,
// and the worker's end.
#include "beamview/BeamViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/host/support/BeamViewWorld.h"

namespace suite {
namespace {

using hosttest::BeamViewWorld;
using hosttest::ViewRig;

class BeamViewModelTest : public testing::Test {
 protected:
  BeamViewModelTest() {
    world.StartMonitor();
    monitorPid = world.processes.Running().front().pid;
  }

  // The worker's loop for ms of virtual time: a step, then the wait it asks for.
  void RunFor(std::uint32_t ms) {
    const std::uint64_t end = world.Now() + ms;
    for (int steps = 0; world.Now() < end; ++steps) {
      ASSERT_LT(steps, 100000) << "the model steps without time passing";
      const std::uint32_t wait = model.Step();
      waits.push_back(wait);
      if (wait > 0) world.clock.Advance(wait);
    }
  }
  // Runs until the state is reached, at most ms; true when it was.
  bool RunUntil(ViewState state, std::uint32_t ms) {
    const std::uint64_t end = world.Now() + ms;
    while (world.Now() < end) {
      const std::uint32_t wait = model.Step();
      if (model.GetSnapshot().state == state) return true;
      world.clock.Advance(wait > 0 ? wait : 1);
    }
    return false;
  }

  BeamViewWorld world;
  hosttest::ViewRig rig{world};
  CBeamViewModel& model = rig.model;
  std::vector<std::uint32_t> waits;
  std::uint32_t monitorPid = 0;
};

TEST_F(BeamViewModelTest, TakesTheControllerInTurnAndLeavesTheMonitorRunning) {
  EXPECT_EQ(model.GetSnapshot().state, ViewState::SEARCHING);
  world.ControllerOnCom1();
  EXPECT_EQ(model.Step(), 0u);
  EXPECT_EQ(world.shared.Holder(CControllerLock::LOCK_NAME), BeamViewWorld::VIEW);
  EXPECT_EQ(world.serialPorts.OpenHandles(), 0u);
  EXPECT_TRUE(model.GetSnapshot().monitorRunning);
  model.Step();
  EXPECT_EQ(model.GetSnapshot().state, ViewState::CONNECTED);
  EXPECT_EQ(model.GetSnapshot().statusText, "Polling the touch controller on COM1.");
  // Nothing was ended or started: the monitor is the one that ran before.
  EXPECT_TRUE(world.launcherRuns.empty());
  EXPECT_TRUE(world.processes.starts.empty());
  ASSERT_EQ(world.processes.CountRunning("lumwatch.exe"), 1);
  EXPECT_EQ(world.processes.Running().front().pid, monitorPid);
}

// A poll or a search of the monitor in flight is waited for; one that
// outlasts the wait is told as such, and looked at again.
TEST_F(BeamViewModelTest, AMonitorHoldingTheControllerIsWaitedForInBoundedTime) {
  struct Case {
    const char* name;
    std::uint32_t heldFor;
    bool connectsWithinTheWait;
  };
  for (const Case& c : {Case{"a poll in flight", 400, true},
                        Case{"just within the wait", CControllerShare::LOCK_WAIT_MS - 100, true},
                        Case{"longer than the wait", CControllerShare::LOCK_WAIT_MS + 2000, false}}) {
    SCOPED_TRACE(c.name);
    BeamViewWorld till;
    till.ControllerOnCom1();
    till.MonitorHolds(c.heldFor);
    ViewRig tillRig(till);
    CBeamViewModel& view = tillRig.model;
    const std::uint64_t start = till.Now();
    view.Step();
    EXPECT_EQ(view.GetSnapshot().state, ViewState::WAITING_FOR_CONTROLLER);
    EXPECT_EQ(view.GetSnapshot().statusText, "Waiting for the Blocked Beam Monitor to finish its poll...");
    bool connected = false;
    bool toldInUse = false;
    while (till.Now() - start < CControllerShare::LOCK_WAIT_MS + CBeamViewModel::RETRY_MS + 3000) {
      const std::uint32_t wait = view.Step();
      const BeamViewSnapshot snapshot = view.GetSnapshot();
      if (snapshot.state == ViewState::CONNECTED) {
        connected = true;
        break;
      }
      if (snapshot.state == ViewState::CONTROLLER_IN_USE && !toldInUse) {
        toldInUse = true;
        EXPECT_GE(till.Now() - start, CControllerShare::LOCK_WAIT_MS);
        EXPECT_LE(till.Now() - start, CControllerShare::LOCK_WAIT_MS + CControllerShare::LOOK_MS);
        EXPECT_EQ(snapshot.statusText,
                  "The touch controller is in use by another program (perhaps a beam view in another session). "
                  "Looking again in 3 s.");
        // Nothing of the controller was touched while the monitor held it.
        EXPECT_EQ(till.serialPorts.OpenHandles(), 0u);
      }
      till.clock.Advance(wait);
    }
    EXPECT_TRUE(connected);
    EXPECT_EQ(toldInUse, !c.connectsWithinTheWait);
    if (c.connectsWithinTheWait) {
      EXPECT_GE(till.Now() - start, c.heldFor);
      EXPECT_LE(till.Now() - start, c.heldFor + CControllerShare::LOOK_MS + 200);
    }
    view.Finish();
    EXPECT_EQ(till.shared.Holder(CControllerLock::LOCK_NAME), 0);
  }
}

// A monitor that runs while no lock exists is an older one, which takes no
// turns: the view leaves the controller alone until it is gone.
TEST_F(BeamViewModelTest, AnOlderMonitorIsLeftAlone) {
  BeamViewWorld till;
  till.ControllerOnCom1();
  const std::uint32_t older = till.processes.Add("lumwatch.exe");
  ViewRig tillRig(till);
  CBeamViewModel& view = tillRig.model;
  EXPECT_EQ(view.Step(), CBeamViewModel::RETRY_MS);
  EXPECT_EQ(view.GetSnapshot().state, ViewState::OLDER_MONITOR);
  EXPECT_EQ(view.GetSnapshot().statusText,
            "An older Blocked Beam Monitor runs, which does not take turns on the touch controller: the "
            "controller is left alone until the till restarts. Looking again in 3 s.");
  till.clock.Advance(CBeamViewModel::RETRY_MS);
  view.Step();
  EXPECT_EQ(view.GetSnapshot().state, ViewState::OLDER_MONITOR);
  // No lock was made beside it, no port opened, nothing ended.
  EXPECT_FALSE(till.shared.LockExists(CControllerLock::LOCK_NAME));
  EXPECT_EQ(till.serialPorts.OpenHandles(), 0u);
  EXPECT_TRUE(till.processes.terminated.empty());
  EXPECT_EQ(till.processes.CountRunning("lumwatch.exe"), 1);
  till.processes.End(older);
  till.clock.Advance(CBeamViewModel::RETRY_MS);
  view.Step();
  view.Step();
  EXPECT_EQ(view.GetSnapshot().state, ViewState::CONNECTED);
  view.Finish();
}

// The beeper program sets the monitor's beeper and ends by itself: it is
// waited for, at most BEEPER_WAIT_MS, and never ended.
TEST_F(BeamViewModelTest, TheBeeperProgramIsWaitedForNotEnded) {
  struct Case {
    const char* name;
    std::uint32_t runsFor;  // 0: never ends
  };
  for (const Case& c : {Case{"ends after 2 s", 2000}, Case{"never ends", 0}}) {
    SCOPED_TRACE(c.name);
    BeamViewWorld till;
    till.StartMonitor();
    till.ControllerOnCom1();
    const std::uint32_t beeper = till.processes.Add("6150beep.exe");
    if (c.runsFor > 0) till.clock.After(c.runsFor, [&till, beeper] { till.processes.End(beeper); });
    ViewRig tillRig(till);
    CBeamViewModel& view = tillRig.model;
    const std::uint64_t start = till.Now();
    view.Step();
    EXPECT_EQ(view.GetSnapshot().statusText, "Waiting for the onboard beeper program (6150beep.exe) to end...");
    while (view.GetSnapshot().state != ViewState::CONNECTED && till.Now() - start < 70000) {
      till.clock.Advance(view.Step());
    }
    EXPECT_EQ(view.GetSnapshot().state, ViewState::CONNECTED);
    const std::uint32_t until = c.runsFor > 0 ? c.runsFor : CControllerShare::BEEPER_WAIT_MS;
    EXPECT_GE(till.Now() - start, until);
    EXPECT_LE(till.Now() - start, until + 2 * CControllerShare::LOOK_MS + 200);
    EXPECT_TRUE(till.processes.terminated.empty());
    EXPECT_EQ(till.processes.CountRunning("6150beep.exe"), c.runsFor > 0 ? 0 : 1);
    view.Finish();
  }
}

TEST_F(BeamViewModelTest, ControllerPluggedInLaterIsFound) {
  world.serialPorts.AddPort("COM1");
  model.Step();  // the controller's lock
  EXPECT_EQ(model.Step(), CBeamViewModel::RETRY_MS);
  BeamViewSnapshot snapshot = model.GetSnapshot();
  EXPECT_EQ(snapshot.state, ViewState::NO_CONTROLLER);
  EXPECT_EQ(snapshot.statusText, "No touch controller found. Looking again in 3 s.");
  // A step before the search is due waits for the rest of the time.
  world.clock.Advance(1000);
  EXPECT_EQ(model.Step(), CBeamViewModel::RETRY_MS - 1000);
  EXPECT_EQ(model.GetSnapshot().statusText, "No touch controller found. Looking again in 2 s.");

  world.AddControllerPort("COM2");
  const std::uint64_t plugged = world.Now();
  ASSERT_TRUE(RunUntil(ViewState::CONNECTED, 10000));
  EXPECT_LE(world.Now() - plugged, CBeamViewModel::RETRY_MS + 1000);
  snapshot = model.GetSnapshot();
  EXPECT_EQ(snapshot.grid.GetConnection(), "COM2");
}

// A port that another program holds is named while no controller answers,
// as the technician's first suspect; once that program lets go, the
// controller behind it is found.
TEST_F(BeamViewModelTest, APortHeldByAnotherProgramIsNamed) {
  world.AddControllerPort("COM2");
  world.serialPorts.AddPort("COM4");
  ScopedPort held2(world.serialPorts, world.serialPorts.Open("COM2"));
  ScopedPort held4(world.serialPorts, world.serialPorts.Open("COM4"));
  ASSERT_TRUE(held2 && held4);
  model.Step();  // the controller's lock
  model.Step();
  BeamViewSnapshot snapshot = model.GetSnapshot();
  EXPECT_EQ(snapshot.state, ViewState::NO_CONTROLLER);
  EXPECT_EQ(snapshot.busyPorts, (std::vector<std::string>{"COM2", "COM4"}));
  EXPECT_EQ(snapshot.statusText,
            "No touch controller found. COM2 and COM4 are in use by another program. Looking again in 3 s.");
  held2.Reset();
  ASSERT_TRUE(RunUntil(ViewState::CONNECTED, 10000));
  EXPECT_EQ(model.GetSnapshot().grid.GetConnection(), "COM2");
  EXPECT_TRUE(model.GetSnapshot().busyPorts.empty());  // the search stopped at COM2
  EXPECT_EQ(ViewStatusText(ViewState::LOST, "COM1", 2, {"COM1"}),
            "The touch controller stopped answering. COM1 is in use by another program. Looking again in 2 s.");
  EXPECT_EQ(ViewStatusText(ViewState::NO_CONTROLLER, "", 1, {"COM1", "COM2", "COM3"}),
            "No touch controller found. COM1, COM2 and COM3 are in use by another program. Looking again in 1 s.");
}

TEST_F(BeamViewModelTest, LostControllerIsLookedForAgainAndKeepsItsCounts) {
  world.ControllerOnCom1();
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, 7, true);
  // The stand-in launcher takes 1.5 s to stop the monitor.
  RunFor(3000);
  BeamViewSnapshot snapshot = model.GetSnapshot();
  ASSERT_EQ(snapshot.state, ViewState::CONNECTED);
  const std::uint64_t polls = snapshot.grid.GetPollCount();
  ASSERT_GT(polls, 10u);
  // One poll after another: the worker never waits while it polls.
  EXPECT_TRUE(std::all_of(waits.begin(), waits.end(), [](std::uint32_t w) { return w == 0; }));
  EXPECT_EQ(snapshot.grid.GetBlockedPolls(BeamAxis::X, 7), polls);

  world.controller.SetSilent(true);
  ASSERT_TRUE(RunUntil(ViewState::LOST, 20000));
  snapshot = model.GetSnapshot();
  EXPECT_FALSE(snapshot.grid.HasPoll());
  EXPECT_FALSE(snapshot.grid.IsBlocked(BeamAxis::X, 7));
  EXPECT_EQ(snapshot.grid.GetPollCount(), polls);
  EXPECT_EQ(world.serialPorts.OpenHandles(), 0u);

  world.controller.SetSilent(false);
  world.controller.ClearBlockedBeams();
  ASSERT_TRUE(RunUntil(ViewState::CONNECTED, 2 * CBeamViewModel::RETRY_MS + 30000));
  RunFor(500);
  snapshot = model.GetSnapshot();
  // The same controller: its counts go on.
  EXPECT_GT(snapshot.grid.GetPollCount(), polls);
  EXPECT_EQ(snapshot.grid.GetBlockedPolls(BeamAxis::X, 7), polls);
  EXPECT_EQ(snapshot.grid.GetShade(BeamAxis::X, 7), BeamShade::OFTEN);
}

TEST_F(BeamViewModelTest, ResetCountsStartsTheCountsAgain) {
  world.ControllerOnCom1();
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 20, true);
  RunFor(2500);
  model.ResetCounts();
  BeamViewSnapshot snapshot = model.GetSnapshot();
  EXPECT_EQ(snapshot.grid.GetPollCount(), 0u);
  EXPECT_EQ(snapshot.grid.GetBlockedPolls(BeamAxis::Y, 20), 0u);
  // The last poll still shows.
  EXPECT_TRUE(snapshot.grid.IsBlocked(BeamAxis::Y, 20));
  world.controller.ClearBlockedBeams();
  RunFor(300);
  snapshot = model.GetSnapshot();
  EXPECT_GT(snapshot.grid.GetPollCount(), 0u);
  EXPECT_EQ(snapshot.grid.GetBlockedPolls(BeamAxis::Y, 20), 0u);
  EXPECT_EQ(snapshot.grid.GetShade(BeamAxis::Y, 20), BeamShade::NEVER);
}

// The search finds the controller through the touch driver, but the view's
// own open fails at its last step (IOCTL_TOUCH_BEGIN): the link holds the
// driver's device without counting as connected. The view's end closes
// that link too, before the controller's lock goes.
TEST_F(BeamViewModelTest, AnOpenThatFailedPartWayIsClosedAtTheEnd) {
  world.AddUsbDriver();
  world.usbDriver.SetScreenMode(0, 5);
  world.controller.SetBeamCounts(32, 24);
  int begins = 0;
  world.devices.onControl = [&](const SimDeviceIo::Call& call) {
    // The search's probe begins the screen; every begin after it fails.
    if (call.code == TouchDriverSimulator::BEGIN && ++begins == 1) {
      world.usbDriver.FailCode(TouchDriverSimulator::BEGIN, 31, TouchDriverSimulator::FOREVER);
    }
  };
  ASSERT_TRUE(RunUntil(ViewState::NO_CONTROLLER, 10000));
  ASSERT_GE(begins, 2);
  EXPECT_EQ(world.devices.OpenHandles(), 1u);
  EXPECT_TRUE(world.hold.Current().open);

  model.Finish();
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
  EXPECT_FALSE(world.hold.Current().open);
  EXPECT_EQ(world.usbDriver.ScreenMode(0), 5);
  EXPECT_NE(world.usbDriver.Access(), DRIVER_ACCESS_MONITOR);
  EXPECT_EQ(world.shared.Holder(CControllerLock::LOCK_NAME), 0);
}

// The worker's loop ends on a stop asked while a poll is in flight, or on
// a step that throws, and gives the controller and its lock back either way.
TEST_F(BeamViewModelTest, TheWorkerEndsAndGivesTheControllerBack) {
  struct Case {
    const char* name;
    bool throws;
  };
  for (const Case& c : {Case{"stop during a poll", false}, Case{"a step throws", true}}) {
    SCOPED_TRACE(c.name);
    BeamViewWorld till;
    till.StartMonitor();
    till.AddUsbDriver();
    till.controller.SetBeamCounts(32, 24);
    ViewRig tillRig(till);
    CBeamViewModel& view = tillRig.model;
    int changes = 0;
    int requests = 0;
    till.devices.onControl = [&](const SimDeviceIo::Call&) {
      // Well into the polls: the stop (or the fault) lands inside one.
      if (++requests != 400) return;
      if (c.throws) throw std::runtime_error("a step failed");
      view.Stop();
    };
    std::uint64_t steps = 0;
    RunBeamViewWorker(
        view, [&changes] { ++changes; },
        [&](std::uint32_t wait) {
          ++steps;
          till.clock.Advance(wait);
          return steps > 100000;
        });
    EXPECT_GT(requests, 400);  // Finish gave the driver back
    EXPECT_LT(steps, 100000u);
    EXPECT_GT(view.GetAnsweredPolls(), 0u);
    EXPECT_GT(changes, 1);
    EXPECT_EQ(till.devices.OpenHandles(), 0u);
    EXPECT_EQ(till.shared.Holder(CControllerLock::LOCK_NAME), 0);
    EXPECT_NE(till.usbDriver.Access(), DRIVER_ACCESS_MONITOR);
    EXPECT_EQ(till.processes.CountRunning("lumwatch.exe"), 1);
  }
}

}  // namespace
}  // namespace suite
