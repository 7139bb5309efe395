// Each port takes only its own kind of handle: a window handle, a registry
// key or a bare number given to the wrong port does not compile.
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/DesktopWindows.h"
#include "platform/DeviceIo.h"
#include "platform/FileSystem.h"
#include "platform/Handle.h"
#include "platform/OsResult.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/SerialPorts.h"

namespace suite {
namespace {

template <class Port, class Handle>
constexpr bool CLOSES = std::is_invocable_v<decltype(&Port::Close), Port&, Handle>;

static_assert(CLOSES<IFileSystem, FileHandle> && CLOSES<IFileSystem, NoHandle>, "files close file handles");
static_assert(!CLOSES<IFileSystem, WindowHandle> && !CLOSES<IFileSystem, PortHandle> &&
                  !CLOSES<IFileSystem, KeyHandle> && !CLOSES<IFileSystem, std::uintptr_t>,
              "a window, a port, a key or a number is no file");
static_assert(CLOSES<ISerialPorts, PortHandle> && !CLOSES<ISerialPorts, FileHandle> &&
                  !CLOSES<ISerialPorts, DeviceHandle>,
              "a serial port closes only a port");
static_assert(CLOSES<IDeviceIo, DeviceHandle> && !CLOSES<IDeviceIo, PortHandle>, "devices close devices");
static_assert(std::is_invocable_v<decltype(&IRegistry::CloseKey), IRegistry&, KeyHandle> &&
                  !std::is_invocable_v<decltype(&IRegistry::CloseKey), IRegistry&, TokenHandle>,
              "the registry closes only keys");
static_assert(!std::is_invocable_v<decltype(&IProcesses::CloseToken), IProcesses&, KeyHandle>,
              "a key is no access token");
static_assert(!std::is_invocable_v<decltype(&IDesktopWindows::ShellExecuteFile), IDesktopWindows&, FileHandle,
                                   const std::string&, const std::string&>,
              "a file is no owner window");
static_assert(!std::is_convertible_v<std::uintptr_t, FileHandle> && !std::is_convertible_v<FileHandle, bool>,
              "a number becomes a handle, and a handle a truth value, only when asked");
static_assert(sizeof(WindowHandle) == sizeof(void*), "a handle is as wide as the system's");

TEST(HandleTypesTest, NoHandleIsTheEmptyValueOfEveryKind) {
  FileHandle none;
  EXPECT_TRUE(none == NO_HANDLE);
  EXPECT_FALSE(static_cast<bool>(none));
  EXPECT_TRUE(FileHandle(7) != NO_HANDLE);
  EXPECT_TRUE(static_cast<bool>(FileHandle(7)));
  EXPECT_TRUE(FileHandle(7) == FileHandle(7));
  EXPECT_TRUE(FileHandle(7) < FileHandle(8));
}

// A driver can fail a call and leave the last error at 0: such a failure
// must never read as success (a caller that passes the code on as its own
// result would report the failed request as done).
TEST(HandleTypesTest, AFailureWithoutACodeIsStillAFailure) {
  const OsStatus unexplained = OsStatus::Failed(os_error::NONE);
  EXPECT_FALSE(unexplained);
  EXPECT_EQ(unexplained.Error(), os_error::GEN_FAILURE);
  const OsResult<PortHandle> open = OsStatus();  // a "failure" built from a success
  EXPECT_FALSE(open);
  EXPECT_EQ(open.Value(), NO_HANDLE);
  const OsResult<PortHandle> opened = PortHandle(0x300);
  EXPECT_TRUE(opened);
  EXPECT_EQ(opened.Error(), os_error::NONE);
}

}  // namespace
}  // namespace suite
