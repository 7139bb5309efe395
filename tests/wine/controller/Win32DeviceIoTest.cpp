// The Win32 device-I/O port on a real kernel-mode device: the test driver
// that serves "\\.\RYXUSB".
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DriverBuffers.h"
#include "TestDriverService.h"
#include "controller/TouchDriver.h"
#include "platform/win32/Win32DeviceIo.h"

namespace suite {
namespace {

using wine::DriverRequest;
using wine::Dword;
using wine::TestDriverService;
using wine::Word;

// Each test clears the driver's settings, resets its simulator and opens the USB device again, so
// no setting or command carries over from an earlier test.
class Win32DeviceIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestDriverService::ClearSettings();
    ASSERT_TRUE(TestDriverService::Command("reset"));
    const OsResult<DeviceHandle> opened = m_devices.Open(TOUCH_DRIVER_USB_DEVICE);
    // Stored before the assert: a failed open gives NO_HANDLE, which TearDown skips.
    m_hDevice = opened.Value();
    ASSERT_TRUE(opened) << "error " << opened.Error();
  }
  void TearDown() override {
    if (m_hDevice != NO_HANDLE) m_devices.Close(m_hDevice);
  }

  Win32DeviceIo m_devices;
  DeviceHandle m_hDevice = NO_HANDLE;
};

// The driver answers in the same buffer that carried the request, so version 11 and result
// 0x01020304 come back at their offsets, and the returned count is the whole buffer.
TEST_F(Win32DeviceIoTest, ControlPassesOneBufferBothWays) {
  ASSERT_TRUE(TestDriverService::SetSetting("Version", 11));
  ASSERT_TRUE(TestDriverService::SetSetting("ReturnValue", 0x01020304));
  std::vector<std::uint8_t> buffer = DriverRequest(VERSION_BUFFER_SIZE);
  std::uint32_t returned = 0;
  ASSERT_TRUE(
      m_devices.Control(m_hDevice, IOCTL_TOUCH_GET_VERSION, buffer.data(), VERSION_BUFFER_SIZE, &returned));
  EXPECT_EQ(returned, VERSION_BUFFER_SIZE);
  EXPECT_EQ(Word(buffer, BUFFER_VERSION_OFFSET), 11u);
  EXPECT_EQ(Dword(buffer, BUFFER_RESULT_OFFSET), 0x01020304u);
}

TEST_F(Win32DeviceIoTest, EnumerationReportsEachScreenThenTheEndMarker) {
  ASSERT_TRUE(TestDriverService::SetSetting("Screens", 2));
  std::uint16_t numbers[2] = {};
  // Index 0 and index 1 are the two configured screens; index 2 is one past them and must give the
  // nonzero end result.
  for (std::uint16_t index = 0; index < 3; ++index) {
    std::vector<std::uint8_t> buffer = DriverRequest(ENUM_BUFFER_SIZE, index);
    std::uint32_t returned = 0;
    ASSERT_TRUE(
        m_devices.Control(m_hDevice, IOCTL_TOUCH_ENUM_SCREENS, buffer.data(), ENUM_BUFFER_SIZE, &returned));
    if (index < 2) {
      EXPECT_EQ(Dword(buffer, BUFFER_RESULT_OFFSET), 0u) << "screen " << index;
      numbers[index] = Word(buffer, BUFFER_SCREEN_OFFSET);
    } else {
      EXPECT_NE(Dword(buffer, BUFFER_RESULT_OFFSET), 0u);
    }
  }
  // Two distinct numbers show that each index reached its own screen.
  EXPECT_NE(numbers[0], numbers[1]);
}

TEST_F(Win32DeviceIoTest, AFailedRequestCarriesTheDriversError) {
  std::vector<std::uint8_t> buffer = DriverRequest(MODE_BUFFER_SIZE, 0x7777);
  std::uint32_t returned = 0;
  // A mode request for screen index 0x7777 fails, and the driver's code arrives as the result's
  // OsError.
  EXPECT_EQ(m_devices.Control(m_hDevice, IOCTL_TOUCH_GET_MODE, buffer.data(), MODE_BUFFER_SIZE, &returned).Error(),
            static_cast<OsError>(ERROR_INVALID_PARAMETER));

  // After this, the version request that succeeded in the test above fails with
  // ERROR_INVALID_FUNCTION.
  ASSERT_TRUE(TestDriverService::FailRequests(IOCTL_TOUCH_GET_VERSION));
  buffer = DriverRequest(VERSION_BUFFER_SIZE);
  EXPECT_EQ(
      m_devices.Control(m_hDevice, IOCTL_TOUCH_GET_VERSION, buffer.data(), VERSION_BUFFER_SIZE, &returned).Error(),
      static_cast<OsError>(ERROR_INVALID_FUNCTION));
}

TEST_F(Win32DeviceIoTest, CloseReleasesTheDevice) {
  // Polled, not read once: the driver may count the handle only after Open has returned.
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 1), 1u);
  m_devices.Close(m_hDevice);
  // Cleared so that TearDown does not close the handle a second time.
  m_hDevice = NO_HANDLE;
  EXPECT_EQ(TestDriverService::StateOnceItIs("Handles", 0), 0u);
}

TEST(Win32DeviceIoMissingTest, OpeningADeviceThatIsNotThereFails) {
  Win32DeviceIo devices;
  // No device answers this name in the test setup, so the value is NO_HANDLE and the error is
  // ERROR_FILE_NOT_FOUND.
  const OsResult<DeviceHandle> opened = devices.Open(TOUCH_DRIVER_SERIAL_DEVICE);
  EXPECT_EQ(opened.Value(), NO_HANDLE);
  EXPECT_EQ(opened.Error(), static_cast<OsError>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace suite
