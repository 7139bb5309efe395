// What the serial-ports port promises, as one table of cases run against
// the sim ports (a simulated controller on the line) on the host and the
// Win32 port (the same simulator on a pty mapped as a COM port) under Wine.
// The cases keep to what a caller sees: bytes in order, time-outs, modem
// lines, and opens that fail.
//
// A port open already is busy: on Windows a second open fails with
// ERROR_ACCESS_DENIED. That case is not in this table, because Wine lets a
// second open of its COM port through and so could never prove it here. The
// sim port's own test proves it (tests/host/platform/SimPortsTest.cpp), and
// the controller finder's host tests that name busy ports
// (tests/host/controller/ControllerFinderTest.cpp) lean on it.
//
// A world for these cases offers:
//   ISerialPorts& Port();
//   std::string ControllerPort();  // a port with the controller on its line
//   std::string MissingPort();     // a port name with no device; "" when none is free
//   bool SetSilent(bool silent);   // the controller stops (starts) answering
//   bool SetDsr(bool on);          // the controller's DSR line
//   std::uint64_t NowMs();         // the time the port's reads take
//   void WaitMs(std::uint32_t ms); // lets time pass
//   static constexpr std::uint32_t SLACK_MS;  // what the system may add to a wait
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/SerialPorts.h"

namespace suite {
namespace contract {

constexpr SerialLineSettings CONTROLLER_LINE = {9600, 8, NO_PARITY, ONE_STOP_BIT};
constexpr SerialTimeouts CONTROLLER_TIMEOUTS = {100, 100, 100, 100, 100};

// The 10-byte frame of a command packet: lead byte, packet, checksum.
inline std::array<std::uint8_t, 10> Frame(const char* command) {
  std::array<std::uint8_t, 10> frame = {};
  frame[0] = 0x55;
  std::uint8_t sum = 0xFF;
  for (int i = 0; i < 8 && command[i] != '\0'; ++i) frame[1 + i] = static_cast<std::uint8_t>(command[i]);
  for (int i = 1; i <= 8; ++i) sum = static_cast<std::uint8_t>(sum + frame[i]);
  frame[9] = sum;
  return frame;
}

template <typename World>
class SerialPortsContract : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.SetSilent(false));
    ASSERT_TRUE(world.SetDsr(true));
    const OsResult<PortHandle> opened = world.Port().Open(world.ControllerPort());
    ASSERT_TRUE(opened) << "error " << opened.Error();
    m_hPort = opened.Value();
    ASSERT_TRUE(world.Port().Configure(m_hPort, CONTROLLER_LINE));
    ASSERT_TRUE(world.Port().SetTimeouts(m_hPort, CONTROLLER_TIMEOUTS));
  }
  void TearDown() override {
    if (m_hPort != NO_HANDLE) world.Port().Close(m_hPort);
  }
  void Send(const char* command) {
    std::array<std::uint8_t, 10> request = Frame(command);
    std::size_t written = 0;
    ASSERT_TRUE(world.Port().Write(m_hPort, request.data(), request.size(), &written));
    EXPECT_EQ(written, request.size());
  }
  bool ModemDsr() {
    std::uint32_t status = 0;
    EXPECT_TRUE(world.Port().GetModemStatus(m_hPort, &status));
    return (status & MODEM_DSR_ON) != 0;
  }

  World world;
  PortHandle m_hPort = NO_HANDLE;
};

TYPED_TEST_SUITE_P(SerialPortsContract);

TYPED_TEST_P(SerialPortsContract, AReplyReadByteByByteArrivesInOrder) {
  this->Send("a");
  std::array<std::uint8_t, 10> reply = {};
  for (std::uint8_t& byte : reply) {
    std::size_t got = 0;
    ASSERT_TRUE(this->world.Port().Read(this->m_hPort, &byte, 1, &got));
    ASSERT_EQ(got, 1u);
  }
  EXPECT_EQ(reply, Frame("A"));
}

// However many bytes one read asks for, the bytes of the line come whole
// and in order (a read may give fewer than asked).
TYPED_TEST_P(SerialPortsContract, AReplyReadInPiecesArrivesWholeAndInOrder) {
  for (std::size_t piece : {10u, 3u}) {
    this->Send("a");
    std::array<std::uint8_t, 10> reply = {};
    std::size_t have = 0;
    for (int reads = 0; have < reply.size() && reads < 20; ++reads) {
      std::size_t got = 0;
      std::size_t ask = std::min(piece, reply.size() - have);
      ASSERT_TRUE(this->world.Port().Read(this->m_hPort, reply.data() + have, ask, &got));
      ASSERT_LE(got, ask);
      have += got;
    }
    EXPECT_EQ(have, reply.size()) << piece;
    EXPECT_EQ(reply, Frame("A")) << piece;
  }
}

TYPED_TEST_P(SerialPortsContract, AReadGivesNoByteOnceTheReadTimeOutHasPassed) {
  ASSERT_TRUE(this->world.SetSilent(true));
  this->Send("a");
  std::uint8_t byte = 0;
  std::size_t got = 99;
  std::uint64_t start = this->world.NowMs();
  EXPECT_TRUE(this->world.Port().Read(this->m_hPort, &byte, 1, &got));
  std::uint64_t elapsed = this->world.NowMs() - start;
  EXPECT_EQ(got, 0u);
  // 100 ms interval + 100 ms total for one byte; the system may round.
  EXPECT_GE(elapsed, 150u);
  EXPECT_LT(elapsed, 2000u);
}

TYPED_TEST_P(SerialPortsContract, ModemStatusFollowsTheControllersDsrLine) {
  EXPECT_TRUE(this->ModemDsr());
  ASSERT_TRUE(this->world.SetDsr(false));
  EXPECT_FALSE(this->ModemDsr());
  ASSERT_TRUE(this->world.SetDsr(true));
  EXPECT_TRUE(this->ModemDsr());
}

// A closed port opens again. A port name that this computer does not have
// fails with ERROR_FILE_NOT_FOUND, which is how the controller search tells
// a missing port from a busy one.
TYPED_TEST_P(SerialPortsContract, AClosedPortOpensAgainAndAMissingOneIsNotFound) {
  ISerialPorts& ports = this->world.Port();
  ports.Close(this->m_hPort);
  const OsResult<PortHandle> reopened = ports.Open(this->world.ControllerPort());
  this->m_hPort = reopened.Value();
  ASSERT_TRUE(reopened) << "error " << reopened.Error();
  std::string missing = this->world.MissingPort();
  if (missing.empty()) GTEST_SKIP() << "every port name here has a device";
  const OsResult<PortHandle> absent = ports.Open(missing);
  EXPECT_FALSE(absent);
  EXPECT_EQ(absent.Value(), NO_HANDLE);
  EXPECT_EQ(absent.Error(), os_error::FILE_NOT_FOUND);
}

// How the port hands over what the line has brought: the queued count, a
// read of fewer bytes than are queued (at once, the rest stays queued), and
// a read of more than is queued (what there is, once no byte has come for
// the interval time-out). The receive that reads a whole queue in one call
// counts on it.
TYPED_TEST_P(SerialPortsContract, QueuedBytesAreCountedAndReadTogether) {
  ISerialPorts& ports = this->world.Port();
  const std::uint32_t slack = TypeParam::SLACK_MS;
  this->Send("a");
  // Request and reply take 21 ms on the line; then the reply waits, whole.
  this->world.WaitMs(300);
  std::size_t queued = 0;
  ASSERT_TRUE(ports.GetQueued(this->m_hPort, &queued));
  EXPECT_EQ(queued, 10u);

  std::array<std::uint8_t, 16> reply = {};
  std::size_t n = 0;
  std::uint64_t start = this->world.NowMs();
  ASSERT_TRUE(ports.Read(this->m_hPort, reply.data(), 4, &n));
  EXPECT_EQ(n, 4u);
  EXPECT_LE(this->world.NowMs() - start, slack);
  ASSERT_TRUE(ports.GetQueued(this->m_hPort, &queued));
  EXPECT_EQ(queued, 6u);

  // Long before the read's total time-out (100 ms x 12 + 100 ms).
  start = this->world.NowMs();
  ASSERT_TRUE(ports.Read(this->m_hPort, reply.data() + 4, 12, &n));
  const std::uint64_t took = this->world.NowMs() - start;
  EXPECT_EQ(n, 6u);
  EXPECT_GE(took + slack, 100u);
  EXPECT_LE(took, 100u + slack);
  const std::array<std::uint8_t, 10> ack = Frame("A");
  for (std::size_t i = 0; i < ack.size(); ++i) EXPECT_EQ(reply[i], ack[i]) << "byte " << i;
  ASSERT_TRUE(ports.GetQueued(this->m_hPort, &queued));
  EXPECT_EQ(queued, 0u);
}

REGISTER_TYPED_TEST_SUITE_P(SerialPortsContract, AReplyReadByteByByteArrivesInOrder,
                            AReplyReadInPiecesArrivesWholeAndInOrder, AReadGivesNoByteOnceTheReadTimeOutHasPassed,
                            ModemStatusFollowsTheControllersDsrLine, AClosedPortOpensAgainAndAMissingOneIsNotFound,
                            QueuedBytesAreCountedAndReadTogether);

}  // namespace contract
}  // namespace suite
