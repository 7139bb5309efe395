// CControllerLink through the touch driver: the real device-I/O port on the
// kernel-mode test driver, with a simulated controller behind it.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BeamCases.h"
#include "DriverBuffers.h"
#include "TestDriverService.h"
#include "controller/ControllerFinder.h"
#include "controller/ControllerLink.h"
#include "platform/sim/SimDesktop.h"
#include "controller/win32/Win32ControllerPorts.h"

namespace suite {
namespace {

using wine::BeamCase;
using wine::DriverRequest;
using wine::TestDriverService;
using wine::TypeCase;

// Each test drives the kernel-mode test driver through TestDriverService settings and state, then
// uses the link the way lumwatch.exe does; m_info is the controller description that every Open
// here receives unless a finder supplies one.
class ControllerLinkDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings and the simulated controller are put back first, so a setting such as Screens 0 or
    // a failing request from an earlier test cannot reach this one.
    TestDriverService::ClearSettings();
    ASSERT_TRUE(TestDriverService::Command("reset"));
    m_info.SetName("Driver");
    m_info.SetTransport(TRANSPORT_DRIVER);
    m_info.SetType(6);
  }
  // Sets the mode byte of the first screen from outside the link.
  void SetFirstScreenMode(std::uint8_t mode) {
    // The device is opened through the controller's own device set, not through m_link, so the
    // mode changes while no link holds the screen.
    const ScopedDevice device(m_controller.GetDevices(), m_controller.GetDevices().Open(TOUCH_DRIVER_USB_DEVICE));
    ASSERT_TRUE(device);
    std::vector<std::uint8_t> buffer = DriverRequest(ENUM_BUFFER_SIZE, 0);
    std::uint32_t returned = 0;
    ASSERT_TRUE(m_controller.GetDevices().Control(device.Get(), IOCTL_TOUCH_ENUM_SCREENS, buffer.data(),
                                                  ENUM_BUFFER_SIZE, &returned));
    // The enumeration reply gives the number of the first screen; the mode request addresses that
    // screen by number, with the new mode byte in the payload.
    std::uint16_t number = wine::Word(buffer, BUFFER_SCREEN_OFFSET);
    buffer = DriverRequest(MODE_BUFFER_SIZE, number);
    buffer[BUFFER_PAYLOAD_OFFSET] = mode;
    EXPECT_TRUE(m_controller.GetDevices().Control(device.Get(), IOCTL_TOUCH_SET_MODE, buffer.data(),
                                                  MODE_BUFFER_SIZE, &returned));
  }

  // A version message would stop the test: it is recorded instead.
  SimDesktop m_desktop;
  // The link as lumwatch.exe builds it.
  CWin32ControllerPorts m_controller{m_desktop, m_desktop};
  // Members are built in declaration order: m_controller takes m_desktop, and m_link comes from
  // m_controller, so these three must keep this order.
  std::unique_ptr<CControllerLink> m_link = m_controller.CreateLink();
  CControllerInfo m_info;
};

TEST_F(ControllerLinkDriverTest, OpenTakesTheFirstScreenAndCloseGivesItBack) {
  // Mode 7 differs from DRIVER_SCREEN_MONITOR_MODE, so seeing 7 again after Close shows that Open
  // saved the earlier mode and Close wrote it back.
  SetFirstScreenMode(7);
  std::uint32_t begins = TestDriverService::State("Begins");
  ASSERT_TRUE(m_link->Open(m_info));
  EXPECT_EQ(TestDriverService::State("Mode"), DRIVER_SCREEN_MONITOR_MODE);
  EXPECT_EQ(TestDriverService::State("Begins"), begins + 1);
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_MONITOR);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 1), 1u);
  EXPECT_TRUE(m_desktop.boxes.empty());

  m_link->Close();
  EXPECT_EQ(TestDriverService::State("Mode"), 7u);
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);
}

TEST_F(ControllerLinkDriverTest, WrongInterfaceVersionShowsTheMessageAndOpenFails) {
  ASSERT_TRUE(TestDriverService::SetSetting("Version", 11));
  ASSERT_TRUE(TestDriverService::SetSetting("ReturnValue", 3));
  EXPECT_FALSE(m_link->Open(m_info));
  ASSERT_EQ(m_desktop.boxes.size(), 1u);
  // The text carries the driver's version 11 and the return value 3 set above, beside the link's
  // own 12; the caption is present but empty.
  EXPECT_EQ(m_desktop.boxes[0].text, "IoctlResult Version 11 gVersion 12 ReturnValue 3");
  ASSERT_TRUE(m_desktop.boxes[0].caption.has_value());
  EXPECT_EQ(*m_desktop.boxes[0].caption, "");
  EXPECT_EQ(m_desktop.boxes[0].style, mb::OK);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);
}

TEST_F(ControllerLinkDriverTest, DriverWithoutScreensFailsOpenWithoutTakingTheController) {
  ASSERT_TRUE(TestDriverService::SetSetting("Screens", 0));
  std::uint32_t begins = TestDriverService::State("Begins");
  // With no screens Open fails and Begins keeps its earlier count; Close is still called and must
  // not leave the controller taken.
  EXPECT_FALSE(m_link->Open(m_info));
  m_link->Close();
  EXPECT_NE(TestDriverService::State("Access"), DRIVER_ACCESS_MONITOR);
  EXPECT_EQ(TestDriverService::State("Begins"), begins);
}

TEST_F(ControllerLinkDriverTest, FailedModeReadLeavesTheModeAloneAndCloseGivesAccessBack) {
  SetFirstScreenMode(5);
  // With the mode read failing, Open fails; the mode keeps the 5 set above, and Close still leaves
  // access released and no handle open.
  ASSERT_TRUE(TestDriverService::FailRequests(IOCTL_TOUCH_GET_MODE));
  EXPECT_FALSE(m_link->Open(m_info));
  m_link->Close();
  EXPECT_EQ(TestDriverService::State("Mode"), 5u);
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);
}

// The finder that lumwatch.exe builds beside its link: its probe goes
// through the same touch-driver module, gives the driver back, and the
// link then takes the controller it found.
TEST_F(ControllerLinkDriverTest, FinderOfTheShippedWiringFindsTheDriversControllerForTheLink) {
  ASSERT_TRUE(TestDriverService::Command("type 9"));
  std::unique_ptr<CControllerFinder> finder = m_controller.CreateFinder();
  // Find reports one controller: its type byte 9 gives type code 10, as in the Byte9 case below,
  // and the probe leaves access released with no handle open before the link opens.
  ASSERT_EQ(finder->Find(FIND_DRIVER), 1);
  CControllerInfo found;
  ASSERT_TRUE(finder->GetController(0, found));
  EXPECT_EQ(found.GetName(), DRIVER_CONTROLLER_NAME);
  EXPECT_EQ(found.GetTransport(), TRANSPORT_DRIVER);
  EXPECT_EQ(found.GetType(), 10);
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);

  ASSERT_TRUE(m_link->Open(found));
  EXPECT_EQ(TestDriverService::State("Access"), DRIVER_ACCESS_MONITOR);
  EXPECT_TRUE(m_link->Identify());
  EXPECT_EQ(m_link->GetInfo().GetType(), 10);
  m_link->Close();
  EXPECT_TRUE(m_desktop.boxes.empty());
}

class DriverIdentifyTest : public ControllerLinkDriverTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(DriverIdentifyTest, IdentifyYieldsTheTypeCodeOfTheDriverTable) {
  ASSERT_TRUE(TestDriverService::Command("type " + std::to_string(GetParam().typeByte)));
  ASSERT_TRUE(m_link->Open(m_info));
  EXPECT_TRUE(m_link->Identify());
  EXPECT_EQ(m_link->GetInfo().GetType(), GetParam().typeCode);
  m_link->Close();
}

// Each case maps a simulator type byte to the code Identify must store; a byte outside the table,
// 0x42, gives CONTROLLER_TYPE_UNKNOWN.
INSTANTIATE_TEST_SUITE_P(TypeBytes, DriverIdentifyTest,
                         ::testing::Values(TypeCase{"Byte9", 9, 10}, TypeCase{"Byte0x30", 0x30, 12},
                                           TypeCase{"Byte0x31", 0x31, 13}, TypeCase{"Byte7", 7, 6},
                                           TypeCase{"Byte8", 8, 9},
                                           TypeCase{"Byte0x42", 0x42, CONTROLLER_TYPE_UNKNOWN}),
                         [](const ::testing::TestParamInfo<TypeCase>& row) { return row.param.name; });

class DriverRequestTest : public ControllerLinkDriverTest, public ::testing::WithParamInterface<BeamCase> {};

TEST_P(DriverRequestTest, RequestsTellTheBeamCountsAndTheBlockedBeams) {
  // BeamCommands turns the case into simulator commands; Small32x24, for example, gives clear;
  // beams 32 24; block x 0,31; block y 0,23, all before the link opens.
  ASSERT_TRUE(TestDriverService::Command(BeamCommands(GetParam())));
  ASSERT_TRUE(m_link->Open(m_info));
  // For Small32x24 there are 56 beams, so request 2 must return (56+31)/32 = 2 records, and y beam
  // 23 is checked as bit 32+23 = 55, in byte 3+2 of record 1.
  wine::ExpectRequestsTell(*m_link, GetParam());
  m_link->Close();
}

INSTANTIATE_TEST_SUITE_P(MakeUps, DriverRequestTest, ::testing::ValuesIn(wine::BeamCases()),
                         [](const ::testing::TestParamInfo<BeamCase>& row) { return row.param.name; });

}  // namespace
}  // namespace suite
