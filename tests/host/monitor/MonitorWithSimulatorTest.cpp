// The poll cycle with the real finder and link, against the simulated
// controller behind the sim serial ports and the sim touch driver.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "controller/ControllerFinder.h"
#include "monitor/MainWnd.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimWindowHost.h"
#include "sim/peers/ControllerSerialPeer.h"
#include "tests/common/UserTexts.h"
#include "tests/host/support/ControllerWorld.h"
#include "tests/host/support/MainWndBuilder.h"

namespace suite {
namespace {

using hosttest::BuildMainWnd;
using hosttest::ControllerWorld;

enum class Connection { SERIAL_COM2, DRIVER };

struct SimulatorCase {
  const char* name;
  Connection connection;
  std::uint8_t typeByte;
  bool usable;
};
void PrintTo(const SimulatorCase& c, std::ostream* os) { *os << c.name; }

class MonitorWithSimulatorTest : public ::testing::TestWithParam<SimulatorCase> {
 protected:
  void SetUp() override {
    const SimulatorCase& c = GetParam();
    if (c.connection == Connection::SERIAL_COM2) {
      world.serialPorts.AddPort("COM1");  // a port with nothing on it answers nothing
      world.AddControllerPort("COM2");
    } else {
      world.AddUsbDriver();
    }
    world.controller.SetTypeByte(c.typeByte);
    world.controller.SetBeamCounts(32, 24);
    files.Put("bbmcfg.txt", "Contiguous Beams= 2\r\nLive Update= 1\r\nAutomatic beam fail reset= 1\r\n");
    main = BuildMainWnd(host, world, files);
    ASSERT_TRUE(main->Create());
  }
  void Tick() { host.FireTimer(main->GetSafeHwnd(), CMainWnd::POLL_TIMER_ID); }
  bool AlertOpen() const { return host.FindByTitle(texts::ALERT_TITLE) != NO_HANDLE; }

  ControllerWorld world;
  SimWindowHost host;
  SimFileSystem files;
  std::unique_ptr<CMainWnd> main;
};

TEST_P(MonitorWithSimulatorTest, RaisesAndResetsTheAlertFromTheControllersBeams) {
  const SimulatorCase& c = GetParam();
  Tick();
  EXPECT_EQ(main->IsControllerReady(), c.usable);
  EXPECT_FALSE(AlertOpen());
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 22, true);
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 23, true);
  Tick();
  EXPECT_EQ(AlertOpen(), c.usable);
  if (!c.usable) return;
  EXPECT_EQ(main->GetControllerInfo().GetName(), c.connection == Connection::DRIVER ? "Driver" : "COM2");
  world.controller.ClearBlockedBeams();
  Tick();
  EXPECT_FALSE(AlertOpen());
  EXPECT_EQ(host.callsOnDeadWindows, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controllers, MonitorWithSimulatorTest,
    ::testing::Values(SimulatorCase{"SerialType0x31IsCode13", Connection::SERIAL_COM2, 0x31, true},
                      SimulatorCase{"SerialType10IsCode11", Connection::SERIAL_COM2, 10, true},
                      SimulatorCase{"SerialType9IsUnknown", Connection::SERIAL_COM2, 9, false},
                      SimulatorCase{"DriverType9IsCode10", Connection::DRIVER, 9, true},
                      SimulatorCase{"DriverType0x30IsCode12", Connection::DRIVER, 0x30, true},
                      SimulatorCase{"DriverType5IsCode4", Connection::DRIVER, 5, false}));

// A line that never stops delivering bytes cannot hold the monitor's only
// thread: the tick ends within the request's limits, and every later tick
// polls again.
struct StreamPollCase {
  const char* name;
  bool flood;               // nothing but 0x55; else frames that never end the reply
  std::uint64_t tickMaxMs;  // virtual time one tick may take while it lasts
};
void PrintTo(const StreamPollCase& c, std::ostream* os) { *os << c.name; }

class EndlessStreamPollTest : public ::testing::TestWithParam<StreamPollCase> {
 protected:
  void SetUp() override {
    world.AddControllerPort("COM1");
    world.controller.SetTypeByte(0x31);
    files.Put("bbmcfg.txt", "Contiguous Beams= 2\r\nLive Update= 1\r\nAutomatic beam fail reset= 1\r\n");
    main = BuildMainWnd(host, world, files);
    ASSERT_TRUE(main->Create());
    Tick();
    ASSERT_TRUE(main->IsControllerReady());
  }
  void Stream(bool on) {
    if (GetParam().flood) {
      world.controller.SetLeadFlood(on);
    } else {
      world.controller.SetNeverAcknowledge(on);
    }
  }
  std::uint64_t Tick() {
    std::uint64_t before = world.Now();
    host.FireTimer(main->GetSafeHwnd(), CMainWnd::POLL_TIMER_ID);
    return world.Now() - before;
  }
  bool AlertOpen() const { return host.FindByTitle(texts::ALERT_TITLE) != NO_HANDLE; }

  ControllerWorld world;
  SimWindowHost host;
  SimFileSystem files;
  std::unique_ptr<CMainWnd> main;
};

TEST_P(EndlessStreamPollTest, EachTickEndsAndTheNextTickPollsAgain) {
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 22, true);
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 23, true);
  Stream(true);
  for (int tick = 1; tick <= 3; ++tick) {
    std::uint32_t requests = world.controller.RequestsReceived();
    EXPECT_LE(Tick(), GetParam().tickMaxMs) << "tick " << tick;
    // The beam-count request went out and got no usable reply.
    EXPECT_EQ(world.controller.RequestsReceived(), requests + 1) << "tick " << tick;
    EXPECT_FALSE(AlertOpen());
    EXPECT_FALSE(world.serialPorts.IsOpen("COM1"));
  }
  Stream(false);
  Tick();
  EXPECT_TRUE(AlertOpen());
}

INSTANTIATE_TEST_SUITE_P(Streams, EndlessStreamPollTest,
                         // Lead bytes: the first receive gives up after 500 bytes (521 ms).
                         // Frames: the beam-count request runs to its limit of 10 s.
                         ::testing::Values(StreamPollCase{"LeadBytes", true, 600},
                                           StreamPollCase{"FramesWithOtherLetters", false, 10100}),
                         [](const ::testing::TestParamInfo<StreamPollCase>& row) {
                           return std::string(row.param.name);
                         });

TEST(DiscoveryWithAFloodedPortTest, TheSearchEndsAndFindsTheControllerOnTheNextPort) {
  ControllerWorld world;
  ControllerSimulator noise;
  noise.SetLeadFlood(true);
  ControllerSerialPeer noiseLine(noise);
  world.serialPorts.AddPort("COM1", &noiseLine);
  world.AddControllerPort("COM2");
  world.controller.SetTypeByte(0x31);
  CControllerFinder finder(world.ports);
  std::uint64_t before = world.Now();
  ASSERT_EQ(finder.Find(FIND_SERIAL_PORTS), 1);
  std::uint64_t took = world.Now() - before;
  CControllerInfo info;
  ASSERT_TRUE(finder.GetController(0, info));
  EXPECT_EQ(info.GetName(), "COM2");
  // Two identify attempts on COM1, each two waits of 5 s.
  EXPECT_GE(took, 20000u);
  EXPECT_LE(took, 20000u + 1000u);
}

}  // namespace
}  // namespace suite
