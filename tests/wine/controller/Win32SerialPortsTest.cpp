// The serial-ports port's contract cases on a real COM port of the Wine
// prefix, with a simulated controller on the other end of the line, and the
// control block that Configure leaves.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32SerialPorts.h"
#include "tests/contract/SerialPortsContract.h"
#include "tests/wine/support/SimulatedController.h"

namespace suite {
namespace contract {
namespace {

using wine::SimulatedController;

// Runs the typed SerialPortsContract suite on the real Win32 port: the simulator's COM port serves
// as the controller line, a free COM name serves as the missing port, and the simulator's silent
// and dsr commands set how the line behaves.
class Win32SerialWorld {
 public:
  Win32SerialWorld() {
    EXPECT_TRUE(m_sim.Ready()) << "run through with-simulator.sh (CTLSIM_COM, CTLSIM_CONTROL, CTLSIM_ACK)";
    EXPECT_TRUE(m_sim.Command("reset"));
  }
  ISerialPorts& Port() { return m_ports; }
  std::string ControllerPort() { return m_sim.Com(); }
  // Empty when no free COM name was found.
  std::string MissingPort() { return wine::FreeComPort(); }
  bool SetSilent(bool silent) { return m_sim.Command(silent ? "silent on" : "silent off"); }
  bool SetDsr(bool on) { return m_sim.Command(on ? "dsr on" : "dsr off"); }
  std::uint64_t NowMs() { return GetTickCount(); }
  void WaitMs(std::uint32_t ms) { Sleep(ms); }
  // What the system's timer and scheduler may add to a wait.
  static constexpr std::uint32_t SLACK_MS = 250;

 private:
  SimulatedController m_sim;
  Win32SerialPorts m_ports;
};
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, SerialPortsContract, Win32SerialWorld);

// DCBlength must be set before GetCommState; the result is ignored, so a failed read returns a
// zeroed block apart from its length.
DCB ReadDcb(PortHandle port) {
  DCB dcb;
  ZeroMemory(&dcb, sizeof dcb);
  dcb.DCBlength = sizeof dcb;
  GetCommState(ToWin32(port), &dcb);
  return dcb;
}

TEST(Win32SerialPortsTest, ConfigureSetsTheLineAndKeepsEveryOtherField) {
  SimulatedController sim;
  ASSERT_TRUE(sim.Ready()) << "run through with-simulator.sh (CTLSIM_COM, CTLSIM_CONTROL, CTLSIM_ACK)";
  Win32SerialPorts ports;
  const OsResult<PortHandle> opened = ports.Open(sim.Com());
  ASSERT_TRUE(opened) << "error " << opened.Error();
  PortHandle port = opened.Value();
  // Kept so that the port can be put back for later tests.
  DCB original = ReadDcb(port);
  // Fields that Configure must leave alone get values that differ from the line settings; the
  // block is read back because the driver may adjust what it accepts.
  DCB before = original;
  before.BaudRate = 19200;
  before.StopBits = TWOSTOPBITS;
  before.XonChar = 0x21;
  before.XoffChar = 0x23;
  before.EofChar = 0x1A;
  ASSERT_TRUE(SetCommState(ToWin32(port), &before));
  before = ReadDcb(port);

  // Judging by the checks below, CONTROLLER_LINE is 9600 baud, 8 data bits, no parity and one stop
  // bit.
  EXPECT_TRUE(ports.Configure(port, contract::CONTROLLER_LINE));
  DCB after = ReadDcb(port);
  // The port is restored and closed before the checks, so a failing EXPECT still leaves it as it
  // was found.
  SetCommState(ToWin32(port), &original);
  ports.Close(port);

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

}  // namespace
}  // namespace contract
}  // namespace suite
