// Discovery of controllers on the touch driver and the serial ports.
#include "controller/ControllerFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/peers/ControllerSerialPeer.h"
#include "tests/host/support/ControllerWorld.h"

namespace suite {
namespace {

using hosttest::ControllerWorld;

std::vector<std::string> Names(const CControllerFinder& finder, std::int32_t count) {
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < count; ++i) {
    CControllerInfo info;
    EXPECT_TRUE(finder.GetController(i, info));
    names.push_back(info.GetName());
  }
  return names;
}

class ControllerFinderTest : public testing::Test {
 protected:
  ControllerWorld world;
  CControllerFinder finder{world.ports};
};

TEST_F(ControllerFinderTest, DriverFirstThenSerialPortsInOrder) {
  world.AddUsbDriver();
  ControllerSimulator com5;
  com5.SetTypeByte(0x31);
  ControllerSerialPeer com5Line(com5);
  world.serialPorts.AddPort("COM5", &com5Line);
  world.AddControllerPort("COM2");
  world.controller.SetTypeByte(9);  // the driver's controller and COM2
  ASSERT_EQ(finder.Find(7), 3);
  EXPECT_EQ(Names(finder, 3), (std::vector<std::string>{"Driver", "COM2", "COM5"}));
  CControllerInfo info;
  ASSERT_TRUE(finder.GetController(0, info));
  EXPECT_EQ(info.GetTransport(), TRANSPORT_DRIVER);
  EXPECT_EQ(info.GetBaudRate(), 0);
  EXPECT_EQ(info.GetType(), 10);
  ASSERT_TRUE(finder.GetController(1, info));
  EXPECT_EQ(info.GetTransport(), TRANSPORT_SERIAL);
  EXPECT_EQ(info.GetBaudRate(), 9600);
  EXPECT_EQ(info.GetType(), CONTROLLER_TYPE_UNKNOWN);  // type byte 9 on a serial line
  ASSERT_TRUE(finder.GetController(2, info));
  EXPECT_EQ(info.GetType(), 13);
  // Everything was given back.
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
  EXPECT_EQ(world.serialPorts.OpenHandles(), 0u);
  EXPECT_EQ(world.usbDriver.Access(), DRIVER_ACCESS_RELEASED);
}

// A caller with a deadline: once giveUp says so, no further probe starts;
// what was found by then stays listed.
TEST_F(ControllerFinderTest, GivesUpWhenTheCallerSaysSo) {
  world.AddUsbDriver();
  for (const char* port : {"COM1", "COM2", "COM3"}) world.AddControllerPort(port);
  int asked = 0;
  // Up to the driver's probe and COM1's first attempt.
  finder.SetGiveUp([&asked] { return ++asked > 3; });
  ASSERT_EQ(finder.Find(7), 2);
  EXPECT_EQ(Names(finder, 2), (std::vector<std::string>{"Driver", "COM1"}));
  EXPECT_EQ(world.serialPorts.OpenHandles(), 0u);
  finder.SetGiveUp(nullptr);
  EXPECT_EQ(finder.Find(7), 4);
}

TEST_F(ControllerFinderTest, DriverThatReportsNoBytesStillYieldsItsController) {
  // A USB-only till whose driver fills every reply but reports 0 bytes.
  world.AddUsbDriver();
  world.devices.MisreportCount(TOUCH_DRIVER_USB_DEVICE, 0);
  world.controller.SetTypeByte(0x31);
  ASSERT_EQ(finder.Find(FIND_DRIVER), 1);
  CControllerInfo info;
  ASSERT_TRUE(finder.GetController(0, info));
  EXPECT_EQ(info.GetName(), "Driver");
  EXPECT_EQ(info.GetType(), 13);
}

TEST_F(ControllerFinderTest, SerialFlagAloneLeavesTheDriverUnprobed) {
  world.AddUsbDriver();
  world.AddControllerPort("COM3");
  ASSERT_EQ(finder.Find(FIND_SERIAL_PORTS), 1);
  EXPECT_EQ(Names(finder, 1), (std::vector<std::string>{"COM3"}));
  EXPECT_EQ(world.usbDriver.Requests(TouchDriverSimulator::SEND_PACKET), 0u);
  EXPECT_EQ(world.usbDriver.Requests(TouchDriverSimulator::BEGIN), 0u);
}

TEST_F(ControllerFinderTest, OtherFlagsProbeNothing) {
  world.AddUsbDriver();
  world.AddControllerPort("COM1");
  for (std::uint32_t flags : {0u, 2u, 8u}) {
    EXPECT_EQ(finder.Find(flags), 0) << flags;
  }
  EXPECT_TRUE(world.devices.calls.empty());
  EXPECT_EQ(world.serialPorts.Calls(SerialOp::OPEN), 0);
}

TEST_F(ControllerFinderTest, FindReplacesTheList) {
  world.AddControllerPort("COM1");
  ASSERT_EQ(finder.Find(FIND_SERIAL_PORTS), 1);
  world.serialPorts.RemovePort("COM1");
  EXPECT_EQ(finder.Find(FIND_SERIAL_PORTS), 0);
  CControllerInfo info;
  EXPECT_FALSE(finder.GetController(0, info));
}

TEST_F(ControllerFinderTest, SecondAttemptFindsASlowSerialController) {
  world.AddControllerPort("COM2");
  world.controller.IgnoreRequests(2);  // the first "a" and "i" go unanswered
  ASSERT_EQ(finder.Find(FIND_SERIAL_PORTS), 1);
  EXPECT_EQ(Names(finder, 1), (std::vector<std::string>{"COM2"}));
  EXPECT_EQ(world.serialPorts.OpenCount("COM2"), 2);
  EXPECT_EQ(world.serialPorts.CloseCount("COM2"), 2);
}

// The first open of COM1 fails with the error in the table. A port that
// does not exist (FILE_NOT_FOUND) gets no second attempt, so COM2..COM8,
// which this computer does not have, cost one open each; any other failure
// is tried once more, and a port that another program holds
// (ACCESS_DENIED) is named among the busy ones when it stays so.
TEST_F(ControllerFinderTest, AFailedOpenIsTriedAgainUnlessThePortDoesNotExist) {
  struct Case {
    OsError firstOpen;
    bool heldByAnother;  // COM1 stays open elsewhere
    int opensOfCom1;
    std::int32_t found;
    std::vector<std::string> busy;
  };
  const Case cases[] = {
      {os_error::GEN_FAILURE, false, 2, 1, {}},
      {os_error::ACCESS_DENIED, false, 2, 1, {}},
      {os_error::FILE_NOT_FOUND, false, 1, 0, {}},
      {os_error::NONE, true, 2, 0, {"COM1"}},
  };
  for (const Case& c : cases) {
    ControllerWorld here;
    CControllerFinder search{here.ports};
    here.AddControllerPort("COM1");
    ScopedPort other(here.serialPorts);
    if (c.heldByAnother) other.Reset(here.serialPorts.Open("COM1").Value());
    if (c.firstOpen != os_error::NONE) here.serialPorts.FailCall(SerialOp::OPEN, 1, c.firstOpen);
    const int callsBefore = here.serialPorts.Calls(SerialOp::OPEN);
    EXPECT_EQ(search.Find(FIND_SERIAL_PORTS), c.found) << c.firstOpen;
    EXPECT_EQ(here.serialPorts.Calls(SerialOp::OPEN) - callsBefore, c.opensOfCom1 + 7) << c.firstOpen;
    EXPECT_EQ(search.BusyPorts(), c.busy) << c.firstOpen;
    // Whatever the probe opened, it closed.
    EXPECT_EQ(here.serialPorts.OpenHandles(), c.heldByAnother ? 1u : 0u) << c.firstOpen;
  }
}

TEST_F(ControllerFinderTest, DriverGetsOneAttempt) {
  world.AddUsbDriver();
  world.controller.IgnoreRequests(2);
  EXPECT_EQ(finder.Find(FIND_DRIVER), 0);
  EXPECT_EQ(world.usbDriver.Requests(TouchDriverSimulator::BEGIN), 1u);
  EXPECT_EQ(world.usbDriver.ScreenMode(0), 0);  // given back
}

TEST_F(ControllerFinderTest, PortWithDsrOffIsNotFound) {
  world.AddControllerPort("COM1");
  world.controller.SetDsr(false);
  EXPECT_EQ(finder.Find(FIND_SERIAL_PORTS), 0);
  EXPECT_EQ(world.controller.RequestsReceived(), 0u);
  EXPECT_EQ(world.serialPorts.OpenCount("COM1"), 2);
}

TEST_F(ControllerFinderTest, SilentPortCostsTwoIdentifyTimeouts) {
  world.AddControllerPort("COM1");
  world.controller.SetSilent(true);
  std::uint64_t before = world.Now();
  EXPECT_EQ(finder.Find(FIND_SERIAL_PORTS), 0);
  std::uint64_t took = world.Now() - before;
  EXPECT_GE(took, 20000u);
  EXPECT_LT(took, 21000u);
}

TEST_F(ControllerFinderTest, GetControllerOutsideTheListLeavesTheDescriptor) {
  world.AddControllerPort("COM4");
  ASSERT_EQ(finder.Find(FIND_SERIAL_PORTS), 1);
  CControllerInfo info;
  info.SetName("kept");
  EXPECT_FALSE(finder.GetController(1, info));
  EXPECT_FALSE(finder.GetController(-1, info));
  EXPECT_EQ(info.GetName(), "kept");
  EXPECT_TRUE(finder.GetController(0, info));
  EXPECT_EQ(info.GetName(), "COM4");
}

TEST_F(ControllerFinderTest, EveryProbeGivesTheLoaderBack) {
  world.AddControllerPort("COM1");
  world.AddXyLoader();
  // Starting Polyscr brings the loader window back.
  world.desktop.onExecute = [&](const SimDesktop::Execution&) {
    world.AddXyLoader();
    return true;
  };
  ASSERT_EQ(finder.Find(FIND_SERIAL_PORTS), 1);
  // COM1 answers at once; COM2..COM8 do not exist and fail to open once
  // each. Every one of those 8 opens closed the loader and every failed one
  // started it again, as did the close of COM1.
  EXPECT_EQ(world.desktop.sent.size(), 8u);
  EXPECT_EQ(world.desktop.executions.size(), 8u);
  EXPECT_NE(world.desktop.FindWindowByClass("RyxXyLdrAppClass", ""), NO_HANDLE);
}

}  // namespace
}  // namespace suite
