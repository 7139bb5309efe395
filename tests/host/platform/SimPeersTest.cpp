// The sim serial ports and the sim device I/O reach what is at the other end
// only through the peer interfaces of platform/sim: a test's own peer, with
// no simulator behind it, sees every byte and answers every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/SerialPorts.h"
#include "platform/sim/DevicePeer.h"
#include "platform/sim/SerialPeer.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDeviceIo.h"
#include "platform/sim/SimSerialPorts.h"

namespace suite {
namespace {

// A line that records what the host wrote and sends back a fixed text.
struct ScriptedLine : ISerialPeer {
  void TakeFromHost(const std::uint8_t* data, std::size_t size) override {
    taken.insert(taken.end(), data, data + size);
  }
  std::size_t GiveToHost(std::uint8_t* data, std::size_t size) override {
    asked.push_back(size);
    std::size_t n = std::min(size, toSend.size());
    std::copy(toSend.begin(), toSend.begin() + static_cast<std::ptrdiff_t>(n), data);
    toSend.erase(toSend.begin(), toSend.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }
  bool Dsr() const override { return dsr; }

  std::vector<std::uint8_t> taken;
  std::vector<std::uint8_t> toSend;
  std::vector<std::size_t> asked;
  bool dsr = false;
};

TEST(SimSerialPortsPeerTest, WritesReachThePeerReadsComeFromItAndItHoldsDsr) {
  SimClock clock;
  SimSerialPorts ports(clock);
  ScriptedLine line;
  line.toSend = {0x55, 0x41, 0x42};
  ports.AddPort("COM3", &line);
  PortHandle port = ports.Open("COM3").Value();
  ASSERT_NE(port, NO_HANDLE);

  const std::uint8_t request[] = {1, 2, 3, 4};
  std::size_t n = 0;
  ASSERT_TRUE(ports.Write(port, request, 2, &n));
  ASSERT_TRUE(ports.Write(port, request + 2, 2, &n));
  EXPECT_EQ(line.taken, (std::vector<std::uint8_t>{1, 2, 3, 4}));

  std::uint8_t buffer[8] = {};
  ASSERT_TRUE(ports.Read(port, buffer, 2, &n));
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(buffer[0], 0x55);
  EXPECT_EQ(buffer[1], 0x41);
  ASSERT_TRUE(ports.Read(port, buffer, sizeof buffer, &n));
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(buffer[0], 0x42);
  ASSERT_TRUE(ports.Read(port, buffer, sizeof buffer, &n));
  EXPECT_EQ(n, 0u);  // the peer has nothing more: the line is silent
  // The line carries one byte at a time: the peer is asked for each as it
  // would arrive, and once more each time the line is found silent.
  EXPECT_EQ(line.asked, (std::vector<std::size_t>{1, 1, 1, 1, 1}));

  std::uint32_t status = 0xFFFFFFFFu;
  ASSERT_TRUE(ports.GetModemStatus(port, &status));
  EXPECT_EQ(status, 0u);
  line.dsr = true;
  ASSERT_TRUE(ports.GetModemStatus(port, &status));
  EXPECT_EQ(status, MODEM_DSR_ON);

  // A failing read takes nothing from the peer; a failing write gives it nothing.
  ports.FailCall(SerialOp::READ);
  line.toSend = {0x99};
  EXPECT_FALSE(ports.Read(port, buffer, 1, &n));
  EXPECT_EQ(line.toSend.size(), 1u);
  ports.FailCall(SerialOp::WRITE);
  EXPECT_FALSE(ports.Write(port, request, 1, &n));
  EXPECT_EQ(line.taken.size(), 4u);
}

// A device that writes `fill` over the whole buffer and answers with
// `error` and `reported` bytes.
struct ScriptedDevice : IDevicePeer {
  std::uint32_t Control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t size,
                        std::uint32_t* returned) override {
    codes.push_back(code);
    seen.assign(buffer, buffer + size);
    std::memset(buffer, fill, size);
    if (error == 0) *returned = reported;
    return error;
  }

  std::uint8_t fill = 0x77;
  std::uint32_t error = 0;
  std::uint32_t reported = 0;
  std::vector<std::uint32_t> codes;
  std::vector<std::uint8_t> seen;
};

TEST(SimDeviceIoPeerTest, ThePeerWorksOnACopyAndOnlyWhatItReportsComesBack) {
  SimClock clock;
  SimDeviceIo devices(clock);
  ScriptedDevice device;
  devices.AddDevice("\\\\.\\TEST", device);
  DeviceHandle handle = devices.Open("\\\\.\\TEST").Value();
  ASSERT_NE(handle, NO_HANDLE);
  std::vector<std::uint8_t> buffer = {1, 2, 3, 4, 5, 6};
  std::uint32_t returned = 99;

  device.reported = 2;
  ASSERT_TRUE(devices.Control(handle, 0x1234, buffer.data(), 6, &returned));
  EXPECT_EQ(device.codes, (std::vector<std::uint32_t>{0x1234}));
  EXPECT_EQ(device.seen, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(returned, 2u);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0x77, 0x77, 3, 4, 5, 6}));

  // A count beyond the buffer comes back as the buffer's size.
  device.fill = 0x66;
  device.reported = 1000;
  ASSERT_TRUE(devices.Control(handle, 0x1234, buffer.data(), 6, &returned));
  EXPECT_EQ(returned, 6u);
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(6, 0x66));

  // A failing device: its error is the port's, and the buffer stays as sent.
  buffer = {1, 2, 3, 4, 5, 6};
  device.error = 1167;
  const OsStatus failed = devices.Control(handle, 0x1234, buffer.data(), 6, &returned);
  EXPECT_FALSE(failed);
  EXPECT_EQ(returned, 0u);
  EXPECT_EQ(failed.Error(), 1167u);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace suite
