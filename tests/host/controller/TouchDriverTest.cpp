// The touch-driver module: devices, version check and message, screen
// table, per-screen requests and the packet loops.
#include "controller/TouchDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/support/ControllerWorld.h"

namespace suite {
namespace {

using hosttest::ControllerWorld;
using hosttest::Dword;
using hosttest::Word;

class TouchDriverTest : public testing::Test {
 protected:
  ControllerWorld world;
  CTouchDriver& driver = world.touchDriver;
};

TEST_F(TouchDriverTest, MatchingUsbDriverIsUsedAndTheSerialOneNeverOpened) {
  world.AddUsbDriver();
  world.AddSerialDriver();
  EXPECT_EQ(driver.OpenTouchDriver(), DRIVER_OK);
  EXPECT_EQ(world.devices.opened, (std::vector<std::string>{"\\\\.\\RYXUSB"}));
  ASSERT_EQ(world.devices.calls.size(), 1u);
  const auto& version = world.devices.calls[0];
  EXPECT_EQ(version.code, IOCTL_TOUCH_GET_VERSION);
  EXPECT_EQ(version.in.size(), 92u);
  EXPECT_EQ(Word(version.in, 0), 12);
  EXPECT_EQ(Word(version.in, 2), 12);
  EXPECT_EQ(Dword(version.in, 8), 0u);
  EXPECT_EQ(Word(version.in, 12), 0);
  // Open again: nothing new while the USB device is held.
  EXPECT_EQ(driver.OpenTouchDriver(), DRIVER_OK);
  EXPECT_EQ(world.devices.calls.size(), 1u);
  EXPECT_TRUE(world.desktop.boxes.empty());
  driver.CloseTouchDriver();
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
}

TEST_F(TouchDriverTest, MismatchingUsbDriverShowsOneMessageThenTheSerialDriverIsTried) {
  world.AddUsbDriver();
  world.AddSerialDriver();
  world.usbDriver.SetVersion(11);
  world.usbDriver.SetReturnValue(static_cast<std::uint32_t>(-3));
  EXPECT_EQ(driver.OpenTouchDriver(), DRIVER_OK);
  ASSERT_EQ(world.desktop.boxes.size(), 1u);
  const auto& box = world.desktop.boxes[0];
  EXPECT_EQ(box.text, "IoctlResult Version 11 gVersion 12 ReturnValue -3");
  ASSERT_TRUE(box.caption.has_value());
  EXPECT_EQ(*box.caption, "");
  EXPECT_EQ(box.owner, NO_HANDLE);
  EXPECT_EQ(box.style, mb::OK);
  EXPECT_FALSE(driver.IsUsbDriverOpen());
  EXPECT_TRUE(driver.IsSerialDriverOpen());
  EXPECT_EQ(world.devices.closed, (std::vector<std::string>{"\\\\.\\RYXUSB"}));
}

TEST_F(TouchDriverTest, FailedVersionCallAlsoShowsTheMessage) {
  world.AddUsbDriver();
  world.usbDriver.FailCode(TouchDriverSimulator::GET_VERSION, 1, 1);
  EXPECT_EQ(driver.OpenTouchDriver(), DRIVER_NOT_FOUND);
  EXPECT_EQ(world.desktop.boxes.size(), 1u);
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
}

TEST_F(TouchDriverTest, SerialDriverThatFailsTheCheckIsClosedSilently) {
  world.AddSerialDriver();
  world.serialDriver.SetVersion(13);
  EXPECT_EQ(driver.OpenTouchDriver(), DRIVER_NOT_FOUND);
  EXPECT_TRUE(world.desktop.boxes.empty());
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
}

TEST_F(TouchDriverTest, NoDeviceAtAllIsTwoWithoutAMessage) {
  EXPECT_EQ(driver.OpenTouchDriver(), DRIVER_NOT_FOUND);
  EXPECT_TRUE(world.desktop.boxes.empty());
  EXPECT_TRUE(world.devices.calls.empty());
}

// The box is modal and the monitor's timer keeps firing while it is up: a
// poll that runs then must not stack a second box, nor find the mismatching
// driver open.
TEST_F(TouchDriverTest, VersionMessageIsNeverStacked) {
  world.AddUsbDriver();
  world.usbDriver.SetVersion(11);
  std::vector<std::uint32_t> nested;
  world.desktop.onBox = [&](const SimDesktop::Box&) {
    for (int poll = 0; poll < 3; ++poll) {
      nested.push_back(driver.OpenTouchDriver());
      driver.CloseTouchDriver();
    }
  };
  EXPECT_EQ(driver.OpenTouchDriver(), DRIVER_NOT_FOUND);
  EXPECT_EQ(world.desktop.boxes.size(), 1u);
  EXPECT_EQ(nested, (std::vector<std::uint32_t>{2, 2, 2}));
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
  // Once the box is gone, the next poll shows it again.
  world.desktop.onBox = nullptr;
  driver.OpenTouchDriver();
  EXPECT_EQ(world.desktop.boxes.size(), 2u);
}

TEST_F(TouchDriverTest, EnumerationStoresEachScreenAsReported) {
  world.AddUsbDriver();
  world.usbDriver.SetScreenCount(2);
  world.usbDriver.SetScreenNumber(1, 0x4242);
  world.usbDriver.SetScreenValues(1, 7, 0x80000000u, 9);
  world.usbDriver.SetScreenText(1, "Quelvar 15", 10);
  ASSERT_EQ(driver.OpenTouchDriver(), DRIVER_OK);
  EXPECT_EQ(driver.EnumerateDriverScreens(), DRIVER_OK);
  ASSERT_EQ(driver.ScreenCount(), 2u);
  const DriverScreenEntry& entry = driver.Screen(1);
  EXPECT_EQ(entry.screenNumber, 0x4242);
  EXPECT_EQ(entry.values[0], 7u);
  EXPECT_EQ(entry.values[1], 0x80000000u);
  EXPECT_EQ(entry.values[2], 9u);
  EXPECT_EQ(entry.data[0], 1);  // the simulator's data block for screen 1 starts at 1
  EXPECT_EQ(entry.data[255], 0);
  EXPECT_STREQ(entry.text, "Quelvar 15");
  EXPECT_EQ(entry.device, driver.Screen(0).device);
  // Each request asks for the next index with a fresh buffer.
  std::vector<std::uint16_t> asked;
  for (const auto& call : world.devices.calls) {
    if (call.code != IOCTL_TOUCH_ENUM_SCREENS) continue;
    asked.push_back(Word(call.in, 12));
    EXPECT_EQ(call.in.size(), 308u);
    EXPECT_EQ(Dword(call.in, 8), 0u);
    EXPECT_EQ(Word(call.in, 0), 12);
  }
  EXPECT_EQ(asked, (std::vector<std::uint16_t>{0, 1, 2}));
}

TEST_F(TouchDriverTest, EnumerationEndsAtTheEndMarkerAndReportsNoScreens) {
  world.AddUsbDriver();
  world.usbDriver.SetScreenCount(0);
  ASSERT_EQ(driver.OpenTouchDriver(), DRIVER_OK);
  EXPECT_EQ(driver.EnumerateDriverScreens(), DRIVER_NOT_FOUND);
  EXPECT_EQ(driver.ScreenCount(), 0u);
  std::uint8_t mode = 0;
  std::size_t calls = world.devices.calls.size();
  EXPECT_EQ(driver.GetScreenMode(0, &mode), DRIVER_NOT_FOUND);
  EXPECT_EQ(driver.BeginScreen(0), DRIVER_NOT_FOUND);
  EXPECT_EQ(world.devices.calls.size(), calls);
}

TEST_F(TouchDriverTest, TableKeepsTheFirstSixteenScreensOfBothDevices) {
  world.AddUsbDriver();
  world.AddSerialDriver();
  world.usbDriver.SetScreenCount(10);
  world.serialDriver.SetScreenCount(10);
  for (unsigned i = 0; i < 10; ++i) world.serialDriver.SetScreenNumber(i, static_cast<std::uint16_t>(0x100 + i));
  // Both devices open: the USB one by the module, the serial one as a
  // second device would be after a mismatch elsewhere.
  world.usbDriver.SetVersion(11);
  ASSERT_EQ(driver.OpenTouchDriver(), DRIVER_OK);  // serial device
  world.usbDriver.SetVersion(12);
  ASSERT_EQ(driver.OpenTouchDriver(), DRIVER_OK);  // now the USB device too
  ASSERT_TRUE(driver.IsUsbDriverOpen() && driver.IsSerialDriverOpen());
  EXPECT_EQ(driver.EnumerateDriverScreens(), DRIVER_OK);
  ASSERT_EQ(driver.ScreenCount(), MAX_DRIVER_SCREENS);
  EXPECT_EQ(driver.Screen(9).screenNumber, 0x10 + 9);  // USB screens first
  EXPECT_EQ(driver.Screen(10).screenNumber, 0x100);    // then the serial ones
  EXPECT_EQ(driver.Screen(15).screenNumber, 0x105);
  EXPECT_EQ(world.serialDriver.Requests(TouchDriverSimulator::ENUM_SCREENS), 6u);  // no 17th request
}

TEST_F(TouchDriverTest, DriverWithMoreThanSixteenScreens) {
  world.AddUsbDriver();
  world.usbDriver.SetScreenCount(TouchDriverSimulator::MAX_SCREENS);
  ASSERT_EQ(driver.OpenTouchDriver(), DRIVER_OK);
  EXPECT_EQ(driver.EnumerateDriverScreens(), DRIVER_OK);
  EXPECT_EQ(driver.ScreenCount(), 16u);
  EXPECT_EQ(driver.Screen(15).screenNumber, 0x10 + 15);
  EXPECT_EQ(world.usbDriver.Requests(TouchDriverSimulator::ENUM_SCREENS), 16u);
}

// The driver promises the buffer layout and the end marker, not the byte
// count it reports: the fields come from the buffer whatever the count
// says, and the count only bounds the text.
struct ReplyCase {
  const char* name;
  std::string text;     // as the driver holds it (up to 20 bytes)
  std::uint32_t count;  // bytes the driver reports as written
  bool filled;          // true: the whole reply comes back anyway
  std::size_t entries;
  std::uint16_t number;      // screen number of entry 0
  std::uint32_t thirdValue;  // of entry 0
  std::string stored;        // text of entry 0
};
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class EnumerationReplyTest : public testing::TestWithParam<ReplyCase> {};

TEST_P(EnumerationReplyTest, FieldsComeFromTheBufferAndTheCountBoundsOnlyTheText) {
  const ReplyCase& c = GetParam();
  ControllerWorld world;
  world.AddUsbDriver();
  world.usbDriver.SetScreenText(0, c.text.data(), c.text.size());
  world.usbDriver.SetScreenValues(0, 1, 2, 3);
  if (c.filled) {
    world.devices.MisreportCount(TOUCH_DRIVER_USB_DEVICE, c.count);
  } else {
    world.usbDriver.SetEnumReplySize(c.count);
  }
  ASSERT_EQ(world.touchDriver.OpenTouchDriver(), DRIVER_OK);
  EXPECT_EQ(world.touchDriver.EnumerateDriverScreens(), DRIVER_OK);
  ASSERT_EQ(world.touchDriver.ScreenCount(), c.entries);
  const DriverScreenEntry& entry = world.touchDriver.Screen(0);
  EXPECT_EQ(entry.screenNumber, c.number);
  EXPECT_EQ(entry.values[2], c.thirdValue);
  EXPECT_EQ(std::string(entry.text), c.stored);
  EXPECT_EQ(entry.text[c.stored.size()], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Replies, EnumerationReplyTest,
    testing::Values(ReplyCase{"FullReply", "Touch 1", 308, false, 1, 0x10, 3, "Touch 1"},
                    ReplyCase{"TextFillsTheReplyWithoutNul", "ABCDEFGHIJKLMNOPQRST", 308, false, 1, 0x10, 3,
                              "ABCDEFGHIJKLMNOPQRST"},
                    // A driver that fills the reply but reports no bytes, or too few.
                    ReplyCase{"FilledButCountSaysZero", "Touch 1", 0, true, 1, 0x10, 3, ""},
                    ReplyCase{"FilledButCountSaysThirteen", "Touch 1", 13, true, 1, 0x10, 3, ""},
                    ReplyCase{"FilledButCountEndsInsideTheText", "ABCDEFGHIJKLMNOPQRST", 295, true, 1, 0x10, 3,
                              "ABCDEFG"},
                    // Bytes that really did not come back are the zeros of the request.
                    ReplyCase{"ReplyEndsInsideTheValues", "Touch 1", 28, false, 1, 0x10, 0, ""}),
    [](const testing::TestParamInfo<ReplyCase>& row) { return std::string(row.param.name); });

TEST_F(TouchDriverTest, AccessGoesToTheSerialDeviceThenTheUsbDevice) {
  world.AddUsbDriver();
  world.AddSerialDriver();
  world.usbDriver.SetVersion(11);
  driver.OpenTouchDriver();
  world.usbDriver.SetVersion(12);
  driver.OpenTouchDriver();
  std::size_t from = world.devices.calls.size();
  driver.SetDriverAccess(DRIVER_ACCESS_MONITOR);
  ASSERT_EQ(world.devices.calls.size(), from + 2);
  EXPECT_EQ(world.devices.calls[from].device, "\\\\.\\kvpoint");
  EXPECT_EQ(world.devices.calls[from + 1].device, "\\\\.\\RYXUSB");
  for (std::size_t i = from; i < from + 2; ++i) {
    const auto& in = world.devices.calls[i].in;
    EXPECT_EQ(in.size(), 24u);
    EXPECT_EQ(Word(in, 0), 12);
    EXPECT_EQ(Word(in, 2), 12);
    EXPECT_EQ(Dword(in, 20), 2u);
  }
  EXPECT_EQ(world.serialDriver.Access(), 2u);
  EXPECT_EQ(world.usbDriver.Access(), 2u);
}

TEST_F(TouchDriverTest, FailedRequestGivesTheSystemError) {
  world.AddUsbDriver();
  driver.OpenTouchDriver();
  driver.EnumerateDriverScreens();
  world.usbDriver.FailCode(TouchDriverSimulator::SET_MODE, 1167, 1);
  EXPECT_EQ(driver.SetScreenMode(0, 1), 1167u);
  EXPECT_EQ(driver.SetScreenMode(0, 1), DRIVER_OK);
  EXPECT_EQ(driver.SetScreenMode(1, 1), DRIVER_NOT_FOUND);  // index beyond the table
}

// The packet loops, in queries and virtual time.
class DriverPacketTest : public TouchDriverTest {
 protected:
  void SetUp() override {
    world.AddUsbDriver();
    world.devices.SetControlCost(0);  // measure the module's own sleeps exactly
    ASSERT_EQ(driver.OpenTouchDriver(), DRIVER_OK);
    ASSERT_EQ(driver.EnumerateDriverScreens(), DRIVER_OK);
  }
};

TEST_F(DriverPacketTest, SendWaitsTenMillisecondsOnceThePacketLeft) {
  world.controller.SetSendPendingPolls(3);
  std::uint64_t before = world.Now();
  EXPECT_TRUE(driver.SendDriverPacket(MakeSyncCommand()));
  EXPECT_EQ(world.usbDriver.Requests(TouchDriverSimulator::SEND_PENDING), 4u);
  EXPECT_EQ(world.Now() - before, 10u);
  EXPECT_EQ(world.codeClock.sleeps, 1);
  EXPECT_EQ(world.controller.LastRequest()[0], 'a');
}

TEST_F(DriverPacketTest, SendSucceedsAfter500PendingReads) {
  world.controller.SetSendPendingPolls(ControllerSimulator::FOREVER);
  EXPECT_TRUE(driver.SendDriverPacket(MakeSyncCommand()));
  EXPECT_EQ(world.usbDriver.Requests(TouchDriverSimulator::SEND_PENDING), 500u);
  EXPECT_EQ(world.codeClock.sleeps, 0);
}

TEST_F(DriverPacketTest, SendFailsOnAFailedRequest) {
  world.usbDriver.FailCode(TouchDriverSimulator::SEND_PACKET, 31, 1);
  EXPECT_FALSE(driver.SendDriverPacket(MakeSyncCommand()));
  EXPECT_EQ(world.usbDriver.Requests(TouchDriverSimulator::SEND_PENDING), 0u);
  world.usbDriver.FailCode(TouchDriverSimulator::SEND_PENDING, 31, 1);
  EXPECT_FALSE(driver.SendDriverPacket(MakeSyncCommand()));
}

TEST_F(DriverPacketTest, ReceiveGivesUpAfter100ReadsAnd99Pauses) {
  ControllerPacket packet;
  std::uint64_t before = world.Now();
  EXPECT_FALSE(driver.ReceiveDriverPacket(packet));
  EXPECT_EQ(world.usbDriver.Requests(TouchDriverSimulator::REPLY_AVAILABLE), 100u);
  EXPECT_EQ(world.codeClock.sleeps, 99);
  EXPECT_EQ(world.Now() - before, 990u);
}

TEST_F(DriverPacketTest, ReceiveFetchesOnceAReplyIsAvailable) {
  world.controller.SetReplyDelayPolls(99);  // available at the 100th read
  ASSERT_TRUE(driver.SendDriverPacket(MakeIdentifyCommand()));
  ControllerPacket packet;
  EXPECT_TRUE(driver.ReceiveDriverPacket(packet));
  EXPECT_EQ(packet.Letter(), 'I');
  world.usbDriver.FailCode(TouchDriverSimulator::RECEIVE_PACKET, 31, 1);
  EXPECT_FALSE(driver.ReceiveDriverPacket(packet));
  EXPECT_EQ(packet.Letter(), 'I');  // untouched by the failed fetch
  world.usbDriver.FailCode(TouchDriverSimulator::REPLY_AVAILABLE, 31, 1);
  EXPECT_FALSE(driver.ReceiveDriverPacket(packet));
}

TEST_F(TouchDriverTest, DestroyingTheModuleClosesItsDevices) {
  world.AddUsbDriver();
  {
    CTouchDriver own(world.devices, world.desktop, world.codeClock);
    ASSERT_EQ(own.OpenTouchDriver(), DRIVER_OK);
  }
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
}

}  // namespace
}  // namespace suite
