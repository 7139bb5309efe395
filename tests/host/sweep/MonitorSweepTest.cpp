// Fault sweep of the monitor: start, poll cycles that raise and reset the
// alert, end; over the serial line and over the touch driver.
#include <memory>
#include <string>

#include "monitor/MainWnd.h"
#include "platform/Registry.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimWindowHost.h"
#include "tests/common/UserTexts.h"
#include "tests/host/support/ControllerWorld.h"
#include "tests/host/support/MainWndBuilder.h"
#include "tests/host/sweep/Sweep.h"

namespace suite {
namespace {

using hosttest::BuildMainWnd;
using hosttest::ControllerWorld;

const char* const SETTINGS = "Contiguous Beams= 2\r\nLive Update= 1\r\nAutomatic beam fail reset= 1\r\n";

// The longest a poll cycle may take: discovery asks the driver and COM1 to
// COM8, each at most one request and its reply wait, then the two requests
// of the cycle wait for their replies.
constexpr std::uint64_t CYCLE_BOUND_MS = (1 + 8 + 2) * REPLY_WAIT_MS;
constexpr int TICKS = 4;

class MonitorRun : public SweepRun {
 public:
  explicit MonitorRun(bool overDriver) {
    if (overDriver) {
      world.AddUsbDriver();
    } else {
      world.serialPorts.AddPort("COM1");  // nothing on this line
      world.AddControllerPort("COM2");
    }
    world.controller.SetBeamCounts(32, 24);
    files.Put("bbmcfg.txt", SETTINGS);
    // A cycle that never ends in virtual time ends the test program here
    // rather than hanging it.
    world.clock.After(static_cast<std::uint32_t>(TICKS * CYCLE_BOUND_MS * 2), [] {
      ADD_FAILURE() << "the monitor is still busy long past its bounds";
      std::abort();
    });
  }
  std::vector<Port> Ports() override {
    return {{"file", &files.Faults(), os_error::SHARING_VIOLATION},
            {"serial", &world.serialPorts.Faults(), os_error::GEN_FAILURE},
            {"device", &world.devices.Faults(), os_error::GEN_FAILURE},
            {"window", &host.Faults(), 0}};
  }
  void Play() override {
    main = BuildMainWnd(host, world, files);
    if (main->Create()) {
      for (int tick = 0; tick < TICKS; ++tick) {
        // Beams block on the second tick and clear on the fourth.
        if (tick == 1) world.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 22, true);
        if (tick == 1) world.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 23, true);
        if (tick == 3) world.controller.ClearBlockedBeams();
        std::uint64_t start = world.Now();
        host.FireTimer(main->GetSafeHwnd(), CMainWnd::POLL_TIMER_ID);
        EXPECT_LE(world.Now() - start, CYCLE_BOUND_MS) << "tick " << tick;
        alertOpen[tick] = host.FindByTitle(texts::ALERT_TITLE) != NO_HANDLE;
      }
    }
    main.reset();
  }
  void CheckEnd() override {
    EXPECT_EQ(files.OpenHandles(), 0u);
    EXPECT_EQ(world.serialPorts.OpenHandles(), 0u);
    EXPECT_EQ(world.devices.OpenHandles(), 0u);
    EXPECT_EQ(host.LiveWindows(), 0);
    EXPECT_EQ(host.callsOnDeadWindows, 0);
    EXPECT_EQ(files.Content("bbmcfg.txt"), SETTINGS);
  }

  void CheckClean() override {
    EXPECT_FALSE(alertOpen[0]);
    EXPECT_TRUE(alertOpen[1]);
    EXPECT_TRUE(alertOpen[2]);
    EXPECT_FALSE(alertOpen[3]);
  }

  bool alertOpen[TICKS] = {};
  ControllerWorld world;
  SimWindowHost host;
  SimFileSystem files;
  std::unique_ptr<CMainWnd> main;
};

TEST(MonitorSweepTest, StartAndPollCyclesOverTheSerialLine) {
  Sweep("monitor over COM2", [] { return std::make_unique<MonitorRun>(false); });
}

TEST(MonitorSweepTest, StartAndPollCyclesOverTheTouchDriver) {
  Sweep("monitor over the driver", [] { return std::make_unique<MonitorRun>(true); });
}

}  // namespace
}  // namespace suite
