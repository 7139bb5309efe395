// The poll cycle with the real finder and link, against the simulated
// controller behind the sim serial ports and the sim touch driver.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "controller/ControllerFinder.h"
#include "controller/ControllerLink.h"
#include "monitor/MainWnd.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimWindowHost.h"
#include "tests/host/controller/ControllerWorld.h"

namespace suite {
namespace {

enum class Connection { kSerialCom2, kDriver };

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
    if (c.connection == Connection::kSerialCom2) {
      world.serialPorts.AddPort("COM1");  // a port with nothing on it answers nothing
      world.AddControllerPort("COM2");
    } else {
      world.AddUsbDriver();
    }
    world.controller.SetTypeByte(c.typeByte);
    world.controller.SetBeamCounts(32, 24);
    files.Put("bbmcfg.txt", "Contiguous Beams= 2\r\nLive Update= 1\r\nAutomatic beam fail reset= 1\r\n");
    main = std::make_unique<CMainWnd>(host, world.desktop, files, std::make_unique<CControllerFinder>(world.ports),
                                      std::make_unique<CControllerLink>(world.ports));
    ASSERT_TRUE(main->Create());
  }
  void Tick() { host.FireTimer(main->GetSafeHwnd(), CMainWnd::POLL_TIMER_ID); }
  bool AlertOpen() const { return host.FindByTitle("BlockedBeams") != kNoHandle; }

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
  world.controller.SetBeamBlocked(ControllerSimulator::kAxisY, 22, true);
  world.controller.SetBeamBlocked(ControllerSimulator::kAxisY, 23, true);
  Tick();
  EXPECT_EQ(AlertOpen(), c.usable);
  if (!c.usable) return;
  EXPECT_EQ(main->GetControllerInfo().GetName(), c.connection == Connection::kDriver ? "Driver" : "COM2");
  world.controller.ClearBlockedBeams();
  Tick();
  EXPECT_FALSE(AlertOpen());
  EXPECT_EQ(host.callsOnDeadWindows, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controllers, MonitorWithSimulatorTest,
    ::testing::Values(SimulatorCase{"SerialType0x31IsCode13", Connection::kSerialCom2, 0x31, true},
                      SimulatorCase{"SerialType10IsCode11", Connection::kSerialCom2, 10, true},
                      SimulatorCase{"SerialType9IsUnknown", Connection::kSerialCom2, 9, false},
                      SimulatorCase{"DriverType9IsCode10", Connection::kDriver, 9, true},
                      SimulatorCase{"DriverType0x30IsCode12", Connection::kDriver, 0x30, true},
                      SimulatorCase{"DriverType5IsCode4", Connection::kDriver, 5, false}));

}  // namespace
}  // namespace suite
