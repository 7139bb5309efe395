// The touch-screen search and the version class on the real registry and
// the real GetVersionExA.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/OsVersion.h"
#include "common/TouchScreenList.h"
#include "common/TouchScreenSearch.h"
#include "loader/TouchScreenList.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32VersionSource.h"
#include "tests/wine/support/ScratchKeys.h"

namespace suite {
namespace {

// The first three entries of the enumerator table, named by position; the test expects the list to
// follow the table's order, not the order in which the keys are created below.
const std::string SERIAL = TOUCH_SCREEN_ENUMERATORS[0].key;
const std::string USB_0A42 = TOUCH_SCREEN_ENUMERATORS[1].key;
const std::string USB_0A41 = TOUCH_SCREEN_ENUMERATORS[2].key;

// Four instances are made, but the test expects only the two with a Control subkey to be listed:
// 1&2a&0&0001 under SERIAL comes first and 6&2f&0&1 under USB_0A41 comes second, which gives a
// count of 2.
TEST(TouchScreenListWineTest, ListsThePresentScreensOfTheRealRegistryInSearchOrder) {
  wine::CScratchKeys scratch;
  // The count of 2 holds only when the prefix starts with no SERIAL key, so the test stops rather
  // than miscount.
  ASSERT_FALSE(wine::CScratchKeys::Exists(SERIAL)) << "the prefix already lists touch screens";
  ASSERT_TRUE(scratch.Create(USB_0A41 + "\\6&2f&0&1\\Control"));
  ASSERT_TRUE(scratch.Create(USB_0A42 + "\\5&unplugged\\Device Parameters"));
  ASSERT_TRUE(scratch.Create(SERIAL + "\\1&2a&0&0001\\Control"));
  ASSERT_TRUE(scratch.Create(SERIAL + "\\1&2a&0&0000\\Device Parameters"));

  Win32Registry registry;
  CTouchScreenList cfgList(registry);
  EXPECT_EQ(cfgList.Enumerate(), 2);
  EXPECT_EQ(cfgList.Entry(0).path, SERIAL + "\\1&2a&0&0001");
  EXPECT_EQ(cfgList.Entry(1).path, USB_0A41 + "\\6&2f&0&1");

  Win32FileSystem files;
  Win32VersionSource version;
  // Removes any clist.dat left by an earlier run, so the size check below sees only the file these
  // lists make.
  DeleteFileA("clist.dat");
  {
    loader::CTouchScreenList first(registry, files, version);
    // A second list built on the same file checks that two lists can hold clist.dat at the same
    // time.
    loader::CTouchScreenList second(registry, files, version);
    ASSERT_TRUE(first.IsSupportedOs()) << "the prefix should report Windows XP";
    EXPECT_EQ(first.EnumerateIfSupported(), 2);
    EXPECT_EQ(first.Entry(0).bus, "RS-232");
    EXPECT_EQ(first.Entry(1).bus, "USB");
    EXPECT_TRUE(first.HoldsListFile());
    EXPECT_TRUE(second.HoldsListFile());
  }
  // By this point both lists have left their scope and been destroyed.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA("clist.dat", GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 0u);
  EXPECT_TRUE(DeleteFileA("clist.dat"));  // closed again by both lists
}

TEST(TouchScreenListWineTest, TheVersionClassReadsWhatTheSystemReports) {
  // GetVersion packs the major number into the low byte of the low word and the minor number into
  // the high byte, so 5.1 gives a low word of 0x0105.
  DWORD packed = GetVersion();
  Win32VersionSource source;
  std::uint32_t major = 0, minor = 0;
  ASSERT_TRUE(source.GetVersionNumbers(&major, &minor));
  EXPECT_EQ(major, LOBYTE(LOWORD(packed)));
  EXPECT_EQ(minor, HIBYTE(LOWORD(packed)));
  COsVersion os(source);
  // COsVersion is expected to match Classify applied to the raw numbers, with no adjustment of its
  // own.
  EXPECT_EQ(os.GetOsVersion(), COsVersion::Classify(major, minor));
}

}  // namespace
}  // namespace suite
