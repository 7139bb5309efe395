// The sim serial ports and sim device I/O behave like the system where the
// controller tests (and the monitor's) rely on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sim/SimClock.h"
#include "platform/sim/SimDeviceIo.h"
#include "platform/sim/SimSerialPorts.h"
#include "sim/ControllerSimulator.h"
#include "sim/TouchDriverSimulator.h"
#include "sim/peers/ControllerSerialPeer.h"
#include "sim/peers/TouchDriverDevicePeer.h"

namespace suite {
namespace {

TEST(SimSerialPortsTest, PortsOpenExclusivelyAndOnlyWhenTheyExist) {
  SimClock clock;
  SimSerialPorts ports(clock);
  ports.AddPort("COM1");
  EXPECT_EQ(ports.Open("COM2").Error(), os_error::FILE_NOT_FOUND);
  PortHandle port = ports.Open("com1").Value();
  ASSERT_NE(port, NO_HANDLE);
  EXPECT_EQ(ports.Open("COM1").Error(), os_error::ACCESS_DENIED);
  ports.Close(port);
  ports.Close(port);  // a stale handle is ignored
  EXPECT_EQ(ports.CloseCount("COM1"), 1);
  EXPECT_NE(ports.Open("COM1").Value(), NO_HANDLE);
}

TEST(SimSerialPortsTest, LineTimeAndReadTimeOutsAreVirtual) {
  SimClock clock;
  SimSerialPorts ports(clock);
  ControllerSimulator controller;
  ControllerSerialPeer line(controller);
  ports.AddPort("COM1", &line);
  PortHandle port = ports.Open("COM1").Value();
  ASSERT_TRUE(ports.Configure(port, SerialLineSettings{9600, 8, NO_PARITY, ONE_STOP_BIT}));
  ASSERT_TRUE(ports.SetTimeouts(port, SerialTimeouts{100, 100, 100, 100, 100}));
  const std::uint8_t sync[10] = {0x55, 0x61, 0, 0, 0, 0, 0, 0, 0, 0x60};
  std::size_t n = 0;
  ASSERT_TRUE(ports.Write(port, sync, sizeof sync, &n));
  EXPECT_EQ(n, 10u);
  std::uint8_t byte = 0;
  std::uint64_t start = clock.Elapsed();
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(ports.Read(port, &byte, 1, &n));
    ASSERT_EQ(n, 1u);
  }
  // The 'A' frame: 10 bytes at 9600 baud, 10 bits each, 10.4 ms.
  EXPECT_EQ(clock.Elapsed() - start, 10u);
  start = clock.Elapsed();
  ASSERT_TRUE(ports.Read(port, &byte, 1, &n));
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(clock.Elapsed() - start, 200u);
  // A failing read takes the same time and reports failure.
  ports.FailCall(SerialOp::READ);
  start = clock.Elapsed();
  EXPECT_FALSE(ports.Read(port, &byte, 1, &n));
  EXPECT_EQ(clock.Elapsed() - start, 200u);
}

// What the device sends while nobody reads waits at the port, up to the
// queue's size; what comes beyond it is lost, and closing the port drops
// what it holds.
TEST(SimSerialPortsTest, TheInputQueueIsBoundedAndGoesWithTheHandle) {
  SimClock clock;
  SimSerialPorts ports(clock);
  ControllerSimulator controller;
  ControllerSerialPeer line(controller);
  ports.AddPort("COM1", &line);
  PortHandle port = ports.Open("COM1").Value();
  ASSERT_TRUE(ports.Configure(port, SerialLineSettings{9600, 8, NO_PARITY, ONE_STOP_BIT}));
  controller.SetLeadFlood(true);
  clock.Advance(100);
  std::size_t queued = 0;
  ASSERT_TRUE(ports.GetQueued(port, &queued));
  EXPECT_EQ(queued, 96u);  // 100 ms at 9600 baud
  clock.Advance(10000);
  ASSERT_TRUE(ports.GetQueued(port, &queued));
  EXPECT_EQ(queued, SimSerialPorts::RECEIVE_QUEUE_SIZE);
  ports.Close(port);
  port = ports.Open("COM1").Value();
  ASSERT_TRUE(ports.GetQueued(port, &queued));
  EXPECT_EQ(queued, 0u);
  ports.FailCall(SerialOp::GET_QUEUED, 1, os_error::INVALID_HANDLE);
  clock.Advance(100);
  queued = 99;
  EXPECT_EQ(ports.GetQueued(port, &queued).Error(), os_error::INVALID_HANDLE);
  EXPECT_EQ(queued, 0u);
  // A fault planned without a code fails as a device that stopped working.
  ports.FailCall(SerialOp::GET_QUEUED);
  EXPECT_EQ(ports.GetQueued(port, &queued).Error(), os_error::GEN_FAILURE);
}

TEST(SimDeviceIoTest, OnlyTheBytesTheDeviceWroteComeBack) {
  SimClock clock;
  SimDeviceIo devices(clock);
  ControllerSimulator controller;
  TouchDriverSimulator driver(controller);
  TouchDriverDevicePeer usb(driver);
  devices.AddDevice("\\\\.\\RYXUSB", usb);
  EXPECT_EQ(devices.Open("\\\\.\\kvpoint").Error(), os_error::FILE_NOT_FOUND);
  DeviceHandle device = devices.Open("\\\\.\\RYXUSB").Value();
  ASSERT_NE(device, NO_HANDLE);
  driver.SetEnumReplySize(12);
  std::vector<std::uint8_t> buffer(308, 0xEE);
  buffer[12] = 0;
  buffer[13] = 0;
  std::uint32_t returned = 0;
  ASSERT_TRUE(devices.Control(device, TouchDriverSimulator::ENUM_SCREENS, buffer.data(), 308, &returned));
  EXPECT_EQ(returned, 12u);
  EXPECT_EQ(buffer[8], 0);      // end marker written
  EXPECT_EQ(buffer[12], 0);     // screen number not returned: as sent
  EXPECT_EQ(buffer[20], 0xEE);  // values not returned: as sent
  // A wrong size or a failed request leaves the buffer alone.
  std::vector<std::uint8_t> small(10, 0xAB);
  EXPECT_EQ(devices.Control(device, TouchDriverSimulator::GET_VERSION, small.data(), 10, &returned).Error(),
            TouchDriverSimulator::ERR_INVALID_PARAMETER);
  EXPECT_EQ(small[0], 0xAB);
  // Every request takes 100 us of virtual time.
  std::uint64_t start = clock.Elapsed();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(devices.Control(device, 0x12345678, small.data(), 10, &returned).Error(),
              TouchDriverSimulator::ERR_INVALID_FUNCTION);
  }
  EXPECT_EQ(clock.Elapsed() - start, 2u);
  devices.Close(device);
  EXPECT_EQ(devices.Control(device, TouchDriverSimulator::GET_VERSION, buffer.data(), 92, &returned).Error(),
            os_error::INVALID_HANDLE);
}

}  // namespace
}  // namespace suite
