// The monitor takes turns on the controller: a cycle holds the controller's
// lock; a tick that finds another program holding it is skipped (the
// monitor never waits), the next tick polls and raises its alert as
// always; without any lock to be had the monitor polls alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controller/ControllerLock.h"
#include "monitor/MainWnd.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimSharedLock.h"
#include "platform/sim/SimWindowHost.h"
#include "tests/common/UserTexts.h"
#include "tests/host/support/ControllerWorld.h"
#include "tests/host/support/MonitorDoubles.h"

namespace suite {
namespace {

using hosttest::ControllerWorld;
using hosttest::FakeFinder;
using hosttest::FakeLink;

constexpr int MONITOR = 1;
constexpr int VIEW = 2;

class MonitorTurnsTest : public ::testing::Test {
 protected:
  MonitorTurnsTest() {
    files.Put("bbmcfg.txt", "Polling Interval= 1\r\nContiguous Beams= 2\r\nLive Update= 1\r\n");
    auto finderDouble = std::make_unique<FakeFinder>();
    auto linkDouble = std::make_unique<FakeLink>();
    auto lockObject = std::make_unique<CControllerLock>(monitorShared, world.ports);
    finder = finderDouble.get();
    link = linkDouble.get();
    lock = lockObject.get();
    main = std::make_unique<CMainWnd>(host, world.desktop, files, std::move(finderDouble), std::move(linkDouble),
                                      std::move(lockObject));
    EXPECT_TRUE(main->Create());
    link->SetBeams(16, {4, 5, 6}, 12, {});
    EXPECT_TRUE(viewShared.Open(CControllerLock::LOCK_NAME, view).Ok());
  }
  bool Tick() { return host.FireTimer(main->GetSafeHwnd(), CMainWnd::POLL_TIMER_ID); }
  bool AlertOpen() const { return host.FindByTitle(texts::ALERT_TITLE) != NO_HANDLE; }

  ControllerWorld world;
  SimSharedWorld shared;
  SimSharedLocks monitorShared{shared, MONITOR, world.clock};
  SimSharedLocks viewShared{shared, VIEW, world.clock};
  std::unique_ptr<ISharedLock> view;
  SimWindowHost host;
  SimFileSystem files;
  FakeFinder* finder = nullptr;
  FakeLink* link = nullptr;
  CControllerLock* lock = nullptr;
  std::unique_ptr<CMainWnd> main;
};

TEST_F(MonitorTurnsTest, ATickWhileAnotherProgramHoldsTheControllerIsSkipped) {
  ASSERT_EQ(view->Take(0), LockTake::TAKEN);
  const std::uint64_t before = world.Now();
  EXPECT_TRUE(Tick());
  // Skipped at once: no wait, no open, no search, no alert.
  EXPECT_EQ(world.Now(), before);
  EXPECT_EQ(link->opens, 0);
  EXPECT_EQ(finder->findCalls, 0);
  EXPECT_EQ(main->GetSkippedPolls(), 1u);
  EXPECT_FALSE(AlertOpen());
  EXPECT_EQ(shared.Holder(CControllerLock::LOCK_NAME), VIEW);

  view->Release();
  EXPECT_TRUE(Tick());
  EXPECT_EQ(link->opens, 1);
  EXPECT_TRUE(AlertOpen());
  EXPECT_EQ(main->GetSkippedPolls(), 1u);
  // The lock went back at the end of the cycle.
  EXPECT_EQ(shared.Holder(CControllerLock::LOCK_NAME), 0);
  EXPECT_EQ(view->Take(0), LockTake::TAKEN);
}

// A lock that cannot be had never stops the monitor from watching.
TEST_F(MonitorTurnsTest, WithoutALockTheMonitorPollsAlone) {
  for (SharedOp failing : {SharedOp::OPEN, SharedOp::TAKE}) {
    SCOPED_TRACE(static_cast<int>(failing));
    const int opens = link->opens;
    monitorShared.Faults().FailAlways(failing);
    // Held by the view, unknown to a monitor that cannot open or take it.
    ASSERT_EQ(view->Take(0), LockTake::TAKEN);
    EXPECT_TRUE(Tick());
    EXPECT_EQ(link->opens, opens + 1);
    EXPECT_TRUE(AlertOpen());
    view->Release();
    monitorShared.Faults().FailAlways(failing, false);
  }
}

// A beam view that died holding the controller leaves the lock abandoned:
// the monitor's next tick takes it, puts the controller back and polls.
TEST_F(MonitorTurnsTest, ALockLeftByADeadViewIsTakenAtTheNextTick) {
  ASSERT_EQ(view->Take(0), LockTake::TAKEN);
  Tick();
  EXPECT_EQ(link->opens, 0);
  shared.EndProgram(VIEW);
  Tick();
  EXPECT_EQ(link->opens, 1);
  EXPECT_TRUE(lock->PutBackOnLastTake());
  EXPECT_TRUE(AlertOpen());
}

}  // namespace
}  // namespace suite
