// The sim ports behave like the system where tests rely on it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/LineReader.h"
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

TEST(SimFileSystemTest, SharingFollowsTheRealPort) {
  SimFileSystem files;
  files.Put("A.TXT", "x");
  OsHandle reader = files.OpenRead("a.txt");  // names ignore case
  ASSERT_NE(reader, kNoHandle);
  EXPECT_EQ(files.CreateWrite("a.txt"), kNoHandle);
  EXPECT_FALSE(files.Delete("a.txt"));
  files.Close(reader);
  OsHandle writer = files.CreateWrite("a.txt");
  ASSERT_NE(writer, kNoHandle);
  EXPECT_EQ(files.Content("a.txt"), "");
  EXPECT_EQ(files.OpenRead("a.txt"), kNoHandle);
  files.Close(writer);
  EXPECT_TRUE(files.Delete("a.txt"));
  EXPECT_EQ(files.OpenRead("a.txt"), kNoHandle);
}

TEST(LineReaderTest, DeliversEveryByteAcrossChunkBorders) {
  SimFileSystem files;
  std::string content = "ab\r\ncd\re\n\nlast";
  files.Put("f", content);
  for (std::size_t chunk : {1u, 2u, 3u, 4096u}) {
    for (bool loneCr : {false, true}) {
      OsHandle file = files.OpenRead("f");
      LineReader reader(files, file, loneCr, chunk);
      std::string line, all;
      int lines = 0;
      while (reader.Next(line) == LineReader::Result::kLine) {
        all += line;
        ++lines;
      }
      files.Close(file);
      EXPECT_EQ(all, content) << chunk;
      EXPECT_EQ(lines, loneCr ? 5 : 4) << chunk;
    }
  }
}

}  // namespace
}  // namespace suite
