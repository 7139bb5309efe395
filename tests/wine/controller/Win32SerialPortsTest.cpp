// The Win32 serial-ports port on a real COM port of the Wine prefix, with a
// simulated controller on the other end of the line.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/win32/Win32SerialPorts.h"
#include "tests/common/SerialQueueContract.h"
#include "tests/wine/support/SimulatedController.h"

namespace suite {
namespace {

using wine::SimulatedController;

constexpr SerialLineSettings CONTROLLER_LINE = {9600, 8, NO_PARITY, ONE_STOP_BIT};
constexpr SerialTimeouts CONTROLLER_TIMEOUTS = {100, 100, 100, 100, 100};

// The 10-byte frame of a command packet: lead byte, packet, checksum.
std::array<std::uint8_t, 10> Frame(const char* command) {
  std::array<std::uint8_t, 10> frame = {};
  frame[0] = 0x55;
  std::uint8_t sum = 0xFF;
  for (int i = 0; i < 8 && command[i] != '\0'; ++i) frame[1 + i] = static_cast<std::uint8_t>(command[i]);
  for (int i = 1; i <= 8; ++i) sum = static_cast<std::uint8_t>(sum + frame[i]);
  frame[9] = sum;
  return frame;
}

DCB ReadDcb(OsHandle port) {
  DCB dcb;
  ZeroMemory(&dcb, sizeof dcb);
  dcb.DCBlength = sizeof dcb;
  GetCommState(reinterpret_cast<HANDLE>(port), &dcb);
  return dcb;
}

class Win32SerialPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_sim.Ready()) << "run through with-simulator.sh (CTLSIM_COM, CTLSIM_CONTROL, CTLSIM_ACK)";
    ASSERT_TRUE(m_sim.Command("reset"));
    m_hPort = m_ports.Open(m_sim.Com());
    ASSERT_NE(m_hPort, NO_HANDLE) << "error " << GetLastError();
  }
  void TearDown() override {
    if (m_hPort != NO_HANDLE) m_ports.Close(m_hPort);
  }
  void UseControllerLine() {
    ASSERT_TRUE(m_ports.Configure(m_hPort, CONTROLLER_LINE));
    ASSERT_TRUE(m_ports.SetTimeouts(m_hPort, CONTROLLER_TIMEOUTS));
  }
  bool ModemDsr() {
    std::uint32_t status = 0;
    EXPECT_TRUE(m_ports.GetModemStatus(m_hPort, &status));
    return (status & MODEM_DSR_ON) != 0;
  }

  SimulatedController m_sim;
  Win32SerialPorts m_ports;
  OsHandle m_hPort = NO_HANDLE;
};

TEST_F(Win32SerialPortsTest, WritesAFrameAndReadsTheReplyByteByByte) {
  UseControllerLine();
  std::array<std::uint8_t, 10> request = Frame("a");
  std::size_t written = 0;
  ASSERT_TRUE(m_ports.Write(m_hPort, request.data(), request.size(), &written));
  EXPECT_EQ(written, 10u);
  std::array<std::uint8_t, 10> reply = {};
  for (std::uint8_t& byte : reply) {
    std::size_t got = 0;
    ASSERT_TRUE(m_ports.Read(m_hPort, &byte, 1, &got));
    ASSERT_EQ(got, 1u);
  }
  EXPECT_EQ(reply, Frame("A"));
}

TEST_F(Win32SerialPortsTest, ConfigureSetsTheLineAndKeepsEveryOtherField) {
  DCB original = ReadDcb(m_hPort);
  DCB before = original;
  before.BaudRate = 19200;
  before.StopBits = TWOSTOPBITS;
  before.XonChar = 0x21;
  before.XoffChar = 0x23;
  before.EofChar = 0x1A;
  ASSERT_TRUE(SetCommState(reinterpret_cast<HANDLE>(m_hPort), &before));
  before = ReadDcb(m_hPort);

  EXPECT_TRUE(m_ports.Configure(m_hPort, CONTROLLER_LINE));
  DCB after = ReadDcb(m_hPort);
  SetCommState(reinterpret_cast<HANDLE>(m_hPort), &original);

  EXPECT_EQ(after.BaudRate, 9600u);
  EXPECT_EQ(after.ByteSize, 8);
  EXPECT_EQ(after.Parity, NOPARITY);
  EXPECT_EQ(after.StopBits, ONESTOPBIT);
  EXPECT_EQ(after.XonChar, 0x21);
  EXPECT_EQ(after.XoffChar, 0x23);
  EXPECT_EQ(after.EofChar, 0x1A);
  EXPECT_EQ(after.fOutX, before.fOutX);
  EXPECT_EQ(after.fInX, before.fInX);
  EXPECT_EQ(after.fOutxCtsFlow, before.fOutxCtsFlow);
  EXPECT_EQ(after.fDtrControl, before.fDtrControl);
  EXPECT_EQ(after.fRtsControl, before.fRtsControl);
}

TEST_F(Win32SerialPortsTest, ModemStatusFollowsTheControllersDsrLine) {
  EXPECT_TRUE(ModemDsr());
  ASSERT_TRUE(m_sim.Command("dsr off"));
  EXPECT_FALSE(ModemDsr());
  ASSERT_TRUE(m_sim.Command("dsr on"));
  EXPECT_TRUE(ModemDsr());
}

TEST_F(Win32SerialPortsTest, ReadGivesNoByteOnceTheReadTimeOutHasPassed) {
  UseControllerLine();
  ASSERT_TRUE(m_sim.Command("silent on"));
  std::array<std::uint8_t, 10> request = Frame("a");
  std::size_t written = 0;
  ASSERT_TRUE(m_ports.Write(m_hPort, request.data(), request.size(), &written));
  std::uint8_t byte = 0;
  std::size_t got = 99;
  DWORD start = GetTickCount();
  EXPECT_TRUE(m_ports.Read(m_hPort, &byte, 1, &got));
  DWORD elapsed = GetTickCount() - start;
  EXPECT_EQ(got, 0u);
  // 100 ms interval + 100 ms total for one byte; the system may round.
  EXPECT_GE(elapsed, 150u);
  EXPECT_LT(elapsed, 2000u);
}

TEST_F(Win32SerialPortsTest, QueuedBytesAreCountedAndReadTogether) {
  UseControllerLine();
  testcontract::CheckQueuedReads(
      m_ports, m_hPort, [](std::uint32_t ms) { Sleep(ms); },
      [] { return static_cast<std::uint32_t>(GetTickCount()); }, 250);
}

TEST(Win32SerialPortsMissingTest, OpeningAPortThatDoesNotExistFails) {
  std::string name = wine::FreeComPort();
  if (name.empty()) GTEST_SKIP() << "COM3 to COM32 all exist here";
  Win32SerialPorts ports;
  EXPECT_EQ(ports.Open(name), NO_HANDLE);
}

}  // namespace
}  // namespace suite
