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
#include "platform/win32/Win32ControllerPorts.h"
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
    ASSERT_TRUE(sim_.Ready()) << "run through with-simulator.sh (CTLSIM_COM, CTLSIM_CONTROL, CTLSIM_ACK)";
    ASSERT_TRUE(sim_.Command("reset; type 0x31"));
    TestDriverService::ClearSettings();
    info_.SetName(sim_.Com());
    info_.SetTransport(TRANSPORT_SERIAL);
    info_.SetBaudRate(9600);
    info_.SetType(2);
  }

  SimulatedController sim_;
  Win32Desktop desktop_;
  // The link as lumwatch.exe builds it.
  CWin32ControllerPorts controller_{desktop_};
  std::unique_ptr<CControllerLink> link_ = controller_.CreateLink();
  CControllerInfo info_;
};

class SerialIdentifyTest : public ControllerLinkSerialTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SerialIdentifyTest, IdentifyYieldsTheTypeCodeOfTheSerialTable) {
  ASSERT_TRUE(sim_.Command("type " + std::to_string(GetParam().typeByte)));
  ASSERT_TRUE(link_->Open(info_));
  EXPECT_TRUE(link_->Identify());
  EXPECT_EQ(link_->GetInfo().GetType(), GetParam().typeCode);
  EXPECT_EQ(link_->GetInfo().GetName(), sim_.Com());
  link_->Close();
}

INSTANTIATE_TEST_SUITE_P(TypeBytes, SerialIdentifyTest,
                         ::testing::Values(TypeCase{"Byte0x31", 0x31, 13}, TypeCase{"Byte10", 10, 11},
                                           TypeCase{"Byte5", 5, 4}, TypeCase{"Byte9", 9, CONTROLLER_TYPE_UNKNOWN},
                                           TypeCase{"Byte0x30", 0x30, CONTROLLER_TYPE_UNKNOWN}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

class SerialRequestTest : public ControllerLinkSerialTest, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(SerialRequestTest, RequestsTellTheBeamCountsAndTheBlockedBeams) {
  ASSERT_TRUE(sim_.Command(BeamCommands(GetParam())));
  ASSERT_TRUE(link_->Open(info_));
  wine::ExpectRequestsTell(*link_, GetParam());
  link_->Close();
}

INSTANTIATE_TEST_SUITE_P(MakeUps, SerialRequestTest, ::testing::ValuesIn(wine::BeamCases()),
                         [](const ::testing::TestParamInfo<BeamCase>& info) { return info.param.name; });

TEST_F(ControllerLinkSerialTest, OpenTellsTheDriverToStandAsideAndCloseGivesItBack) {
  ASSERT_TRUE(link_->Open(info_));
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_MONITOR);
  link_->Close();
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);
}

TEST_F(ControllerLinkSerialTest, PortThatDoesNotExistFailsAtOpenAndGivesTheDriverBack) {
  std::string name = wine::FreeComPort();
  if (name.empty()) GTEST_SKIP() << "COM3 to COM32 all exist here";
  info_.SetName(name);
  EXPECT_FALSE(link_->Open(info_));
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);
  // The link kept no descriptor: a later Close has nothing to give back.
  EXPECT_FALSE(link_->GetInfo().IsValid());
}

// A line that never stops delivering bytes: nothing but 0x55, or good
// frames that never end the reply. The receive, the wait and the request
// each end within their limits, and the link works again afterwards.
TEST_F(ControllerLinkSerialTest, EndlessStreamsEndTheReceiveTheWaitAndTheRequestOnTime) {
  ASSERT_TRUE(link_->Open(info_));
  ControllerPacket packet;
  static ControllerPacket records[POLL_REPLY_CAPACITY];
  auto took = [](auto operation) {
    DWORD start = GetTickCount();
    operation();
    return GetTickCount() - start;
  };
  bool ok = true;
  std::int32_t count = -1;

  ASSERT_TRUE(sim_.Command("flood on"));
  // 500 bytes at 9600 baud take 521 ms.
  DWORD ms = took([&] { ok = link_->ReceivePacket(packet); });
  EXPECT_FALSE(ok);
  EXPECT_LE(ms, 1500u);
  ms = took([&] { ok = link_->WaitForReply(packet, PACKET_LETTER_ACK); });
  EXPECT_FALSE(ok);
  EXPECT_GE(ms, REPLY_WAIT_MS - 20);
  EXPECT_LE(ms, REPLY_WAIT_MS + 700);
  ms = took([&] { count = link_->Request(0, records, POLL_REPLY_CAPACITY); });
  EXPECT_EQ(count, 0);
  EXPECT_LE(ms, 1500u);
  ASSERT_TRUE(sim_.Command("flood off"));

  ASSERT_TRUE(sim_.Command("noack on"));
  ASSERT_TRUE(link_->SendPacket(MakeSyncCommand()));  // answered by filler frames for ever
  EXPECT_TRUE(link_->ReceivePacket(packet));
  EXPECT_NE(packet.Letter(), PACKET_LETTER_ACK);
  ms = took([&] { ok = link_->WaitForReply(packet, PACKET_LETTER_ACK); });
  EXPECT_FALSE(ok);
  EXPECT_GE(ms, REPLY_WAIT_MS - 20);
  EXPECT_LE(ms, REPLY_WAIT_MS + 700);
  ms = took([&] { count = link_->Request(2, records, POLL_REPLY_CAPACITY); });
  EXPECT_EQ(count, 0);
  EXPECT_GE(ms, REQUEST_MAX_MS - 20);
  EXPECT_LE(ms, REQUEST_MAX_MS + 700);
  ASSERT_TRUE(sim_.Command("noack off"));

  EXPECT_EQ(link_->Request(0, records, POLL_REPLY_CAPACITY), 1);
  EXPECT_EQ(records[0][3], 32);
  link_->Close();
}

TEST_F(ControllerLinkSerialTest, DsrOffFailsIdentifyOnAnOpenPort) {
  ASSERT_TRUE(sim_.Command("dsr off"));
  ASSERT_TRUE(link_->Open(info_));
  EXPECT_FALSE(link_->Identify());
  EXPECT_EQ(link_->GetInfo().GetType(), 2);
  link_->Close();

  ASSERT_TRUE(sim_.Command("dsr on"));
  ASSERT_TRUE(link_->Open(info_));
  EXPECT_TRUE(link_->Identify());
  link_->Close();
}

// The XY-loader stand-in beside this program, started with a log.
class XyLoaderTest : public ControllerLinkSerialTest {
 protected:
  void SetUp() override {
    ControllerLinkSerialTest::SetUp();
    std::string directory = wine::ProgramFolder();
    program_ = directory + "\\xyloader.exe";
    log_ = directory + "\\xyloader.log";
    polyscrLog_ = POLYSCR_PROGRAM;
    polyscrLog_.replace(polyscrLog_.rfind('.'), std::string::npos, ".log");
    // A stand-in started by an earlier test has ended before this one looks.
    ASSERT_TRUE(WaitFor([] { return !PolyscrRunning(); }));
    DeleteFileA(log_.c_str());
    DeleteFileA(polyscrLog_.c_str());
  }
  void TearDown() override {
    if (process_.hProcess != nullptr) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
  }
  // Starts the loader; true once its window is there.
  bool StartLoader(const std::string& title) {
    std::string command = "\"" + program_ + "\" --log \"" + log_ + "\"";
    if (!title.empty()) command += " --title \"" + title + "\"";
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    std::string line = command;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) {
      return false;
    }
    return WaitFor([&] { return FindWindowA(XY_LOADER_WINDOW_CLASS, title.c_str()) != nullptr; });
  }
  static bool WaitFor(const std::function<bool()>& condition) { return wine::WaitUntil(condition, 10000, 10); }
  bool PolyscrStarted() const { return ReadText(polyscrLog_).find("started") != std::string::npos; }
  static bool PolyscrRunning() { return !wine::ProcessesNamed("Polyscr.exe").empty(); }
  // Close starts the program, if at all, before it returns, and the
  // stand-in writes its record before it ends: looked at in this order at
  // once after Close, a start shows as a running process or as its record.
  bool PolyscrStartedByClose() const { return PolyscrRunning() || PolyscrStarted(); }

  std::string program_;
  std::string log_;
  std::string polyscrLog_;
  PROCESS_INFORMATION process_ = {};
};

TEST_F(XyLoaderTest, LoaderWindowIsClosedAtOpenAndPolyscrStartedAtClose) {
  ASSERT_TRUE(StartLoader(""));
  ASSERT_TRUE(link_->Open(info_));
  // Open waited until the window had gone.
  EXPECT_EQ(FindWindowA(XY_LOADER_WINDOW_CLASS, ""), nullptr);
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(CountOf(ReadText(log_), "WM_DESTROY"), 1u);
  EXPECT_TRUE(link_->Identify());
  EXPECT_FALSE(PolyscrStarted());

  link_->Close();
  EXPECT_TRUE(PolyscrStartedByClose()) << "the check the other test relies on sees the start";
  EXPECT_TRUE(WaitFor([&] { return PolyscrStarted(); })) << polyscrLog_ << " was not written";
}

TEST_F(XyLoaderTest, LoaderWindowWithATitleIsLeftAlone) {
  ASSERT_TRUE(StartLoader("Busy"));
  ASSERT_TRUE(link_->Open(info_));
  EXPECT_NE(FindWindowA(XY_LOADER_WINDOW_CLASS, "Busy"), nullptr);
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  link_->Close();
  // Close starts Polyscr only when Open closed a loader.
  EXPECT_FALSE(PolyscrStartedByClose());
  EXPECT_EQ(CountOf(ReadText(log_), "WM_DESTROY"), 0u);
}

}  // namespace
}  // namespace suite
