// CControllerLink over a real COM port of the Wine prefix, with a simulated
// controller on the line, the test driver loaded beside it and the stand-ins
// of the XY-loader and the Polyscr program.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "BeamCases.h"
#include "SimulatedController.h"
#include "TestDriverService.h"
#include "TextFiles.h"
#include "Win32ControllerWorld.h"
#include "controller/ControllerLink.h"
#include "controller/SerialTransport.h"
#include "platform/win32/Win32Desktop.h"

namespace suite {
namespace {

using testing_support::BeamCase;
using testing_support::ReadText;
using testing_support::SimulatedController;
using testing_support::TestDriverService;
using testing_support::TypeCase;
using testing_support::Win32ControllerWorld;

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
  Win32ControllerWorld world_{desktop_};
  CControllerLink link_{world_.ports};
  CControllerInfo info_;
};

class SerialIdentifyTest : public ControllerLinkSerialTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SerialIdentifyTest, IdentifyYieldsTheTypeCodeOfTheSerialTable) {
  ASSERT_TRUE(sim_.Command("type " + std::to_string(GetParam().typeByte)));
  ASSERT_TRUE(link_.Open(info_));
  EXPECT_TRUE(link_.Identify());
  EXPECT_EQ(link_.GetInfo().GetType(), GetParam().typeCode);
  EXPECT_EQ(link_.GetInfo().GetName(), sim_.Com());
  link_.Close();
}

INSTANTIATE_TEST_SUITE_P(TypeBytes, SerialIdentifyTest,
                         ::testing::Values(TypeCase{"Byte0x31", 0x31, 13}, TypeCase{"Byte10", 10, 11},
                                           TypeCase{"Byte5", 5, 4}, TypeCase{"Byte9", 9, CONTROLLER_TYPE_UNKNOWN},
                                           TypeCase{"Byte0x30", 0x30, CONTROLLER_TYPE_UNKNOWN}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

class SerialRequestTest : public ControllerLinkSerialTest, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(SerialRequestTest, RequestsTellTheBeamCountsAndTheBlockedBeams) {
  ASSERT_TRUE(sim_.Command(BeamCommands(GetParam())));
  ASSERT_TRUE(link_.Open(info_));
  testing_support::ExpectRequestsTell(link_, GetParam());
  link_.Close();
}

INSTANTIATE_TEST_SUITE_P(MakeUps, SerialRequestTest, ::testing::ValuesIn(testing_support::BeamCases()),
                         [](const ::testing::TestParamInfo<BeamCase>& info) { return info.param.name; });

TEST_F(ControllerLinkSerialTest, OpenTellsTheDriverToStandAsideAndCloseGivesItBack) {
  ASSERT_TRUE(link_.Open(info_));
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_MONITOR);
  link_.Close();
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);
}

TEST_F(ControllerLinkSerialTest, PortThatDoesNotExistFailsAtOpenAndGivesTheDriverBack) {
  std::string name = testing_support::FreeComPort();
  if (name.empty()) GTEST_SKIP() << "COM3 to COM32 all exist here";
  info_.SetName(name);
  EXPECT_FALSE(link_.Open(info_));
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);
  // The link kept no descriptor: a later Close has nothing to give back.
  EXPECT_FALSE(link_.GetInfo().IsValid());
}

TEST_F(ControllerLinkSerialTest, DsrOffFailsIdentifyOnAnOpenPort) {
  ASSERT_TRUE(sim_.Command("dsr off"));
  ASSERT_TRUE(link_.Open(info_));
  EXPECT_FALSE(link_.Identify());
  EXPECT_EQ(link_.GetInfo().GetType(), 2);
  link_.Close();

  ASSERT_TRUE(sim_.Command("dsr on"));
  ASSERT_TRUE(link_.Open(info_));
  EXPECT_TRUE(link_.Identify());
  link_.Close();
}

// The XY-loader stand-in beside this program, started with a log.
class XyLoaderTest : public ControllerLinkSerialTest {
 protected:
  void SetUp() override {
    ControllerLinkSerialTest::SetUp();
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_TRUE(length > 0 && length < sizeof path);
    std::string directory(path, length);
    directory.erase(directory.rfind('\\'));
    program_ = directory + "\\xyloader.exe";
    log_ = directory + "\\xyloader.log";
    polyscrLog_ = POLYSCR_PROGRAM;
    polyscrLog_.replace(polyscrLog_.rfind('.'), std::string::npos, ".log");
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
  template <typename Condition>
  static bool WaitFor(Condition condition, DWORD milliseconds = 10000) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < milliseconds; Sleep(10)) {
      if (condition()) return true;
    }
    return condition();
  }
  bool PolyscrStarted() const { return ReadText(polyscrLog_).find("started") != std::string::npos; }

  std::string program_;
  std::string log_;
  std::string polyscrLog_;
  PROCESS_INFORMATION process_ = {};
};

TEST_F(XyLoaderTest, LoaderWindowIsClosedAtOpenAndPolyscrStartedAtClose) {
  ASSERT_TRUE(StartLoader(""));
  ASSERT_TRUE(link_.Open(info_));
  // Open waited until the window had gone.
  EXPECT_EQ(FindWindowA(XY_LOADER_WINDOW_CLASS, ""), nullptr);
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(CountOf(ReadText(log_), "WM_DESTROY"), 1u);
  EXPECT_TRUE(link_.Identify());
  EXPECT_FALSE(PolyscrStarted());

  link_.Close();
  EXPECT_TRUE(WaitFor([&] { return PolyscrStarted(); })) << polyscrLog_ << " was not written";
}

TEST_F(XyLoaderTest, LoaderWindowWithATitleIsLeftAlone) {
  ASSERT_TRUE(StartLoader("Busy"));
  ASSERT_TRUE(link_.Open(info_));
  EXPECT_NE(FindWindowA(XY_LOADER_WINDOW_CLASS, "Busy"), nullptr);
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  link_.Close();
  EXPECT_EQ(CountOf(ReadText(log_), "WM_DESTROY"), 0u);
  // Close starts Polyscr only when Open closed a loader; give a wrongly
  // started program the time it would need to write its record.
  Sleep(500);
  EXPECT_FALSE(PolyscrStarted());
}

}  // namespace
}  // namespace suite
