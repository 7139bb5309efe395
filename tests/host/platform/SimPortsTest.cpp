// The sim clock, the sim files' own controls and the line reader over them.
// What the sim files share with Windows is the port's contract
// (tests/contract).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimClock.h"
#include "platform/sim/SimFileSystem.h"

namespace suite {
namespace {

TEST(SimClockTest, SleepFiresEventsInTimeOrderAtTheirTime) {
  SimClock clock(0xFFFFFF00u);  // wraps during the test
  std::vector<std::uint32_t> seen;
  clock.After(300, [&] { seen.push_back(clock.GetTickCount()); });
  clock.After(100, [&] { seen.push_back(clock.GetTickCount()); });
  clock.Sleep(250);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 0xFFFFFF00u + 100);
  EXPECT_EQ(clock.GetTickCount(), 0xFFFFFF00u + 250);
  clock.Sleep(50);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], static_cast<std::uint32_t>(0xFFFFFF00u + 300));
  EXPECT_EQ(clock.Elapsed(), 300u);
  EXPECT_EQ(TicksSince(clock, 0xFFFFFF00u), 300u);
}

TEST(SimFileSystemTest, AFileThatMayNotBeReadOpensOnlyForCreating) {
  SimFileSystem files;
  files.Put("clist.dat", "kept");
  files.DenyRead("CLIST.DAT");
  EXPECT_EQ(files.OpenRead("clist.dat").Error(), os_error::ACCESS_DENIED);
  EXPECT_EQ(files.OpenAppend("clist.dat").Error(), os_error::ACCESS_DENIED);
  EXPECT_EQ(files.Content("clist.dat"), "kept");
  FileHandle writer = files.CreateWrite("clist.dat").Value();
  ASSERT_NE(writer, NO_HANDLE);
  files.Close(writer);
  EXPECT_EQ(files.Content("clist.dat"), "");
}

// Windows hands back the last handle value closed first (Wine the lowest
// free one; the contract holds either): the sim does as Windows does.
TEST(SimFileSystemTest, AClosedHandleValueIsGivenToTheNextFileAsOnWindows) {
  SimFileSystem files;
  files.Put("a", "1");
  files.Put("b", "2");
  FileHandle first = files.OpenRead("a").Value();
  FileHandle second = files.OpenRead("b").Value();
  ASSERT_NE(first, second);
  files.Close(first);
  files.Close(second);
  EXPECT_EQ(files.OpenRead("a").Value(), second);  // the last closed comes back first
  EXPECT_EQ(files.CreateWrite("c").Value(), first);
}

}  // namespace
}  // namespace suite
