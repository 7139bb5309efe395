// CControllerLink over a real COM port of the Wine prefix, with a simulated
// controller on the line, the test driver loaded beside it and the stand-ins
// of the XY-loader and the Polyscr program.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "BeamCases.h"
#include "TestDriverService.h"
#include "controller/ControllerLink.h"
#include "controller/SerialTransport.h"
#include "controller/win32/Win32ControllerPorts.h"
#include "platform/win32/Win32Desktop.h"
#include "tests/wine/support/Polling.h"
#include "tests/wine/support/Programs.h"
#include "tests/wine/support/SimulatedController.h"
#include "tests/wine/support/TextFiles.h"

namespace suite {
namespace {

using wine::BeamCase;
using wine::ReadText;
using wine::SimulatedController;
using wine::TestDriverService;
using wine::TypeCase;

std::size_t CountOf(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

class ControllerLinkSerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_sim.Ready()) << "run through with-simulator.sh (CTLSIM_COM, CTLSIM_CONTROL, CTLSIM_ACK)";
    ASSERT_TRUE(m_sim.Command("reset; type 0x31"));
    TestDriverService::ClearSettings();
    m_info.SetName(m_sim.Com());
    m_info.SetTransport(TRANSPORT_SERIAL);
    m_info.SetBaudRate(9600);
    m_info.SetType(2);
  }

  SimulatedController m_sim;
  Win32Desktop m_desktop;
  // The link as lumwatch.exe builds it.
  CWin32ControllerPorts m_controller{m_desktop, m_desktop};
  std::unique_ptr<CControllerLink> m_link = m_controller.CreateLink();
  CControllerInfo m_info;
};

class SerialIdentifyTest : public ControllerLinkSerialTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SerialIdentifyTest, IdentifyYieldsTheTypeCodeOfTheSerialTable) {
  ASSERT_TRUE(m_sim.Command("type " + std::to_string(GetParam().typeByte)));
  ASSERT_TRUE(m_link->Open(m_info));
  EXPECT_TRUE(m_link->Identify());
  EXPECT_EQ(m_link->GetInfo().GetType(), GetParam().typeCode);
  EXPECT_EQ(m_link->GetInfo().GetName(), m_sim.Com());
  m_link->Close();
}

INSTANTIATE_TEST_SUITE_P(TypeBytes, SerialIdentifyTest,
                         ::testing::Values(TypeCase{"Byte0x31", 0x31, 13}, TypeCase{"Byte10", 10, 11},
                                           TypeCase{"Byte5", 5, 4}, TypeCase{"Byte9", 9, CONTROLLER_TYPE_UNKNOWN},
                                           TypeCase{"Byte0x30", 0x30, CONTROLLER_TYPE_UNKNOWN}),
                         [](const ::testing::TestParamInfo<TypeCase>& row) { return row.param.name; });

class SerialRequestTest : public ControllerLinkSerialTest, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(SerialRequestTest, RequestsTellTheBeamCountsAndTheBlockedBeams) {
  ASSERT_TRUE(m_sim.Command(BeamCommands(GetParam())));
  ASSERT_TRUE(m_link->Open(m_info));
  wine::ExpectRequestsTell(*m_link, GetParam());
  m_link->Close();
}

INSTANTIATE_TEST_SUITE_P(MakeUps, SerialRequestTest, ::testing::ValuesIn(wine::BeamCases()),
                         [](const ::testing::TestParamInfo<BeamCase>& row) { return row.param.name; });

TEST_F(ControllerLinkSerialTest, OpenTellsTheDriverToStandAsideAndCloseGivesItBack) {
  ASSERT_TRUE(m_link->Open(m_info));
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_MONITOR);
  m_link->Close();
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);
}

TEST_F(ControllerLinkSerialTest, PortThatDoesNotExistFailsAtOpenAndGivesTheDriverBack) {
  std::string name = wine::FreeComPort();
  if (name.empty()) GTEST_SKIP() << "COM3 to COM32 all exist here";
  m_info.SetName(name);
  EXPECT_FALSE(m_link->Open(m_info));
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);
  // The link kept no descriptor: a later Close has nothing to give back.
  EXPECT_FALSE(m_link->GetInfo().IsValid());
}

// A line that never stops delivering bytes: nothing but 0x55, or good
// frames that never end the reply. The receive, the wait and the request
// each end within their limits, and the link works again afterwards.
TEST_F(ControllerLinkSerialTest, EndlessStreamsEndTheReceiveTheWaitAndTheRequestOnTime) {
  ASSERT_TRUE(m_link->Open(m_info));
  ControllerPacket packet;
  static ControllerPacket records[POLL_REPLY_CAPACITY];
  auto took = [](auto operation) {
    DWORD start = GetTickCount();
    operation();
    return GetTickCount() - start;
  };
  bool ok = true;
  std::int32_t count = -1;

  ASSERT_TRUE(m_sim.Command("flood on"));
  // 500 bytes at 9600 baud take 521 ms.
  DWORD ms = took([&] { ok = m_link->ReceivePacket(packet); });
  EXPECT_FALSE(ok);
  EXPECT_LE(ms, 1500u);
  ms = took([&] { ok = m_link->WaitForReply(packet, PACKET_LETTER_ACK); });
  EXPECT_FALSE(ok);
  EXPECT_GE(ms, REPLY_WAIT_MS - 20);
  EXPECT_LE(ms, REPLY_WAIT_MS + 700);
  ms = took([&] { count = m_link->Request(0, records, POLL_REPLY_CAPACITY); });
  EXPECT_EQ(count, 0);
  EXPECT_LE(ms, 1500u);
  ASSERT_TRUE(m_sim.Command("flood off"));

  ASSERT_TRUE(m_sim.Command("noack on"));
  ASSERT_TRUE(m_link->SendPacket(MakeSyncCommand()));  // answered by filler frames for ever
  EXPECT_TRUE(m_link->ReceivePacket(packet));
  EXPECT_NE(packet.Letter(), PACKET_LETTER_ACK);
  ms = took([&] { ok = m_link->WaitForReply(packet, PACKET_LETTER_ACK); });
  EXPECT_FALSE(ok);
  EXPECT_GE(ms, REPLY_WAIT_MS - 20);
  EXPECT_LE(ms, REPLY_WAIT_MS + 700);
  ms = took([&] { count = m_link->Request(2, records, POLL_REPLY_CAPACITY); });
  EXPECT_EQ(count, 0);
  EXPECT_GE(ms, REQUEST_MAX_MS - 20);
  EXPECT_LE(ms, REQUEST_MAX_MS + 700);
  ASSERT_TRUE(m_sim.Command("noack off"));

  // The simulator throws away what the stream left at the port; what the
  // link had already read of it is read out, and then the link works as
  // before.
  for (int i = 0; i < 100 && m_link->ReceivePacket(packet); ++i) {
  }
  EXPECT_EQ(m_link->Request(0, records, POLL_REPLY_CAPACITY), 1);
  EXPECT_EQ(records[0][3], 32);
  m_link->Close();
}

TEST_F(ControllerLinkSerialTest, DsrOffFailsIdentifyOnAnOpenPort) {
  ASSERT_TRUE(m_sim.Command("dsr off"));
  ASSERT_TRUE(m_link->Open(m_info));
  EXPECT_FALSE(m_link->Identify());
  EXPECT_EQ(m_link->GetInfo().GetType(), 2);
  m_link->Close();

  ASSERT_TRUE(m_sim.Command("dsr on"));
  ASSERT_TRUE(m_link->Open(m_info));
  EXPECT_TRUE(m_link->Identify());
  m_link->Close();
}

// The XY-loader stand-in beside this program, started with a log.
class XyLoaderTest : public ControllerLinkSerialTest {
 protected:
  void SetUp() override {
    ControllerLinkSerialTest::SetUp();
    std::string directory = wine::ProgramFolder();
    m_strProgram = directory + "\\xyloader.exe";
    m_strLog = directory + "\\xyloader.log";
    m_strPolyscrLog = POLYSCR_PROGRAM;
    m_strPolyscrLog.replace(m_strPolyscrLog.rfind('.'), std::string::npos, ".log");
    // A stand-in started by an earlier test has ended before this one looks.
    ASSERT_TRUE(WaitFor([] { return !PolyscrRunning(); }));
    DeleteFileA(m_strLog.c_str());
    DeleteFileA(m_strPolyscrLog.c_str());
  }
  void TearDown() override {
    if (m_process.hProcess != nullptr) {
      if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_process.hProcess, 1);
      CloseHandle(m_process.hProcess);
      CloseHandle(m_process.hThread);
    }
  }
  // Starts the loader; true once its window is there.
  bool StartLoader(const std::string& title) {
    std::string command = "\"" + m_strProgram + "\" --log \"" + m_strLog + "\"";
    if (!title.empty()) command += " --title \"" + title + "\"";
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    std::string line = command;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process)) {
      return false;
    }
    return WaitFor([&] { return FindWindowA(XY_LOADER_WINDOW_CLASS, title.c_str()) != nullptr; });
  }
  static bool WaitFor(const std::function<bool()>& condition) { return wine::WaitUntil(condition, 10000, 10); }
  bool PolyscrStarted() const { return ReadText(m_strPolyscrLog).find("started") != std::string::npos; }
  static bool PolyscrRunning() { return !wine::ProcessesNamed("Polyscr.exe").empty(); }
  // Close starts the program, if at all, before it returns, and the
  // stand-in writes its record before it ends: looked at in this order at
  // once after Close, a start shows as a running process or as its record.
  bool PolyscrStartedByClose() const { return PolyscrRunning() || PolyscrStarted(); }

  std::string m_strProgram;
  std::string m_strLog;
  std::string m_strPolyscrLog;
  PROCESS_INFORMATION m_process = {};
};

TEST_F(XyLoaderTest, LoaderWindowIsClosedAtOpenAndPolyscrStartedAtClose) {
  ASSERT_TRUE(StartLoader(""));
  ASSERT_TRUE(m_link->Open(m_info));
  // Open waited until the window had gone.
  EXPECT_EQ(FindWindowA(XY_LOADER_WINDOW_CLASS, ""), nullptr);
  EXPECT_EQ(WaitForSingleObject(m_process.hProcess, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(CountOf(ReadText(m_strLog), "WM_DESTROY"), 1u);
  EXPECT_TRUE(m_link->Identify());
  EXPECT_FALSE(PolyscrStarted());

  m_link->Close();
  EXPECT_TRUE(PolyscrStartedByClose()) << "the check the other test relies on sees the start";
  EXPECT_TRUE(WaitFor([&] { return PolyscrStarted(); })) << m_strPolyscrLog << " was not written";
}

TEST_F(XyLoaderTest, LoaderWindowWithATitleIsLeftAlone) {
  ASSERT_TRUE(StartLoader("Busy"));
  ASSERT_TRUE(m_link->Open(m_info));
  EXPECT_NE(FindWindowA(XY_LOADER_WINDOW_CLASS, "Busy"), nullptr);
  EXPECT_EQ(WaitForSingleObject(m_process.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  m_link->Close();
  // Close starts Polyscr only when Open closed a loader.
  EXPECT_FALSE(PolyscrStartedByClose());
  EXPECT_EQ(CountOf(ReadText(m_strLog), "WM_DESTROY"), 0u);
}

}  // namespace
}  // namespace suite
