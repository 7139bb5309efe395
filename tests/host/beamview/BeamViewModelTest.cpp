// The live view's model on virtual time: the monitor stopped first, a
// controller plugged in later is found, a lost one is looked for again, the
// counts and their reset, and the monitor started again at the end.
#include "beamview/BeamViewModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/host/support/BeamViewWorld.h"

namespace suite {
namespace {

using hosttest::BeamViewWorld;

class BeamViewModelTest : public testing::Test {
 protected:
  BeamViewModelTest() { world.processes.Add("lumwatch.exe"); }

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
  CControllerFinder finder{world.ports};
  CControllerLink link{world.ports};
  CBeamPoller poller{finder, link};
  CProcessFinder processFinder{world.processes, world.desktop};
  CMonitorPause monitor{processFinder, world.clock, 15000};
  CBeamViewModel model{poller, monitor, world.clock, world.locks};
  std::vector<std::uint32_t> waits;
};

TEST_F(BeamViewModelTest, StopsTheMonitorBeforeTheFirstSearch) {
  EXPECT_EQ(model.GetSnapshot().state, ViewState::STOPPING_MONITOR);
  world.ControllerOnCom1();
  EXPECT_EQ(model.Step(), 0u);
  EXPECT_EQ(world.LauncherModes(), std::vector<char>{'4'});
  EXPECT_EQ(world.processes.CountRunning("lumwatch.exe"), 0);
  EXPECT_EQ(world.serialPorts.OpenHandles(), 0u);
  EXPECT_TRUE(model.GetSnapshot().monitorWasRunning);
  model.Step();
  EXPECT_EQ(model.GetSnapshot().state, ViewState::CONNECTED);
  EXPECT_EQ(model.GetSnapshot().statusText, "Polling the touch controller on COM1.");
}

TEST_F(BeamViewModelTest, ControllerPluggedInLaterIsFound) {
  world.serialPorts.AddPort("COM1");
  model.Step();  // the monitor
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
  model.Step();  // the monitor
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

TEST_F(BeamViewModelTest, MonitorStartedAgainAfterTheControllerIsGivenBack) {
  world.ControllerOnCom1();
  RunFor(2500);
  ASSERT_EQ(world.serialPorts.OpenHandles(), 1u);
  model.Finish();
  monitor.Resume();
  ASSERT_EQ(world.LauncherModes(), (std::vector<char>{'4', '1'}));
  EXPECT_EQ(world.launcherRuns[1].portsOpen, 0u);
  world.clock.Advance(1000);
  EXPECT_EQ(world.processes.CountRunning("lumwatch.exe"), 1);
}

}  // namespace
}  // namespace suite
