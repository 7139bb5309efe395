// The sim clock, the sim files' own controls and the line reader over them,
// and what the sim serial ports do that Wine cannot show of Windows.
// What the sim ports share with Windows is each port's contract
// (tests/contract).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sim/SimClock.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimSerialPorts.h"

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

// A read-only file opens for reading and refuses every write with access
// denied, as the read-only attribute makes Windows do (the Wine tests run as
// root, which may write it, so the files contract holds only the deletion).
TEST(SimFileSystemTest, AReadOnlyFileRefusesEveryWriteWithAccessDenied) {
  struct Case {
    const char* what;
    std::function<OsStatus(SimFileSystem&)> call;
  } cases[] = {
      {"create it anew", [](SimFileSystem& f) { return f.CreateWrite("bbmcfg.txt").Status(); }},
      {"append to it", [](SimFileSystem& f) { return f.OpenAppend("bbmcfg.txt").Status(); }},
      {"delete it", [](SimFileSystem& f) { return f.Delete("BBMCFG.TXT"); }},
      {"copy over it", [](SimFileSystem& f) { return f.Copy("temp.098", "bbmcfg.txt", false); }},
      {"move over it", [](SimFileSystem& f) { return f.Replace("temp.098", "bbmcfg.txt"); }},
  };
  for (const Case& c : cases) {
    SimFileSystem files;
    files.Put("bbmcfg.txt", "Polling Interval= 1\r\n");
    files.Put("temp.098", "new");
    files.DenyWrite("bbmcfg.txt");
    OsStatus status = c.call(files);
    EXPECT_EQ(status.Error(), os_error::ACCESS_DENIED) << c.what;
    EXPECT_EQ(files.Content("bbmcfg.txt"), "Polling Interval= 1\r\n") << c.what;
    EXPECT_EQ(files.Content("temp.098"), "new") << c.what;
    EXPECT_EQ(files.OpenHandles(), 0u) << c.what;
    ScopedFile reader(files, files.OpenRead("bbmcfg.txt"));
    EXPECT_TRUE(reader) << c.what;
  }
  // The mark goes with the file when it moves, and to a copy of it; taken
  // off, the file may be written again.
  SimFileSystem files;
  files.Put("a.txt", "1");
  files.DenyWrite("a.txt");
  ASSERT_TRUE(files.Replace("a.txt", "b.txt"));
  EXPECT_EQ(files.Delete("b.txt").Error(), os_error::ACCESS_DENIED);
  ASSERT_TRUE(files.Copy("b.txt", "c.txt", false));
  EXPECT_EQ(files.CreateWrite("c.txt").Error(), os_error::ACCESS_DENIED);
  files.DenyWrite("b.txt", false);
  EXPECT_TRUE(files.Delete("b.txt"));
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

// A port is opened without sharing: while one owner holds it, a second open
// fails with ACCESS_DENIED, as on Windows (Wine lets it through, so the
// serial ports' contract cannot hold this case). Another port stays free,
// and the busy one opens again once closed.
TEST(SimSerialPortsTest, AnOpenPortIsBusyUntilItIsClosed) {
  SimClock clock;
  SimSerialPorts ports(clock);
  ports.AddPort("COM1");
  ports.AddPort("COM2");
  ScopedPort first(ports, ports.Open("COM1"));
  ASSERT_TRUE(first);
  const OsResult<PortHandle> again = ports.Open("com1");
  EXPECT_FALSE(again);
  EXPECT_EQ(again.Error(), os_error::ACCESS_DENIED);
  EXPECT_EQ(again.Value(), NO_HANDLE);
  ScopedPort other(ports, ports.Open("COM2"));
  EXPECT_TRUE(other);
  first.Reset();
  ScopedPort reopened(ports, ports.Open("COM1"));
  EXPECT_TRUE(reopened);
  EXPECT_EQ(ports.OpenHandles(), 2u);
}

}  // namespace
}  // namespace suite
