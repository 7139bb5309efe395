// Reading a file as lines through the files port.
#include "platform/LineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimFileSystem.h"

namespace suite {
namespace {

using namespace std::string_literals;

TEST(LineReaderTest, DeliversEveryByteAcrossChunkBorders) {
  SimFileSystem files;
  const std::string content = "ab\r\ncd\re\n\nx\r\r\ny\r\rz\r\r";
  // With lone CRs ending lines; a run of CRs before an LF is one ending.
  const std::vector<std::string> crLines = {"ab\r\n", "cd\r", "e\n", "\n", "x\r\r\n", "y\r", "\r", "z\r", "\r"};
  const std::vector<std::string> lfLines = {"ab\r\n", "cd\re\n", "\n", "x\r\r\n", "y\r\rz\r\r"};
  files.Put("f", content);
  for (std::size_t chunk : {1u, 2u, 3u, 4096u}) {
    for (bool loneCr : {false, true}) {
      FileHandle file = files.OpenRead("f").Value();
      LineReader reader(files, file, loneCr, chunk);
      std::string line;
      std::vector<std::string> lines;
      while (reader.Next(line) == LineReader::Result::LINE) lines.push_back(line);
      files.Close(file);
      EXPECT_EQ(lines, loneCr ? crLines : lfLines) << "chunk " << chunk;
    }
  }
}

// The reading of the settings files: lone CRs end lines, one byte per read.
class OneByteLineReaderTest : public ::testing::Test {
 protected:
  LineReader Reader(FileHandle handle) { return LineReader(files, handle, true, 1); }

  SimFileSystem files;
};

TEST_F(OneByteLineReaderTest, DeliversLinesWithEndingsThenTheEnd) {
  files.Put("f.txt", "a\r\n\nb\rc\r\nd\r\r\ntail"s);
  FileHandle handle = files.OpenRead("f.txt").Value();
  ASSERT_NE(handle, NO_HANDLE);
  LineReader reader = Reader(handle);
  std::string line;
  const char* expected[] = {"a\r\n", "\n", "b\r", "c\r\n", "d\r\r\n", "tail"};
  for (const char* want : expected) {
    EXPECT_EQ(reader.Next(line), LineReader::Result::LINE);
    EXPECT_EQ(line, want);
  }
  EXPECT_EQ(reader.Next(line), LineReader::Result::END);
  EXPECT_EQ(line, "");
  EXPECT_EQ(reader.Next(line), LineReader::Result::END);
  files.Close(handle);
}

TEST_F(OneByteLineReaderTest, AsksOneByteAtATime) {
  files.Put("f.txt", "ab\ncd\n");
  FileHandle handle = files.OpenRead("f.txt").Value();
  LineReader reader = Reader(handle);
  std::string line;
  ASSERT_EQ(reader.Next(line), LineReader::Result::LINE);
  ASSERT_EQ(line, "ab\n");
  // Exactly the bytes of the first line were taken from the file.
  char rest[8] = {};
  std::size_t got = 0;
  ASSERT_TRUE(files.Read(handle, rest, sizeof rest, &got));
  EXPECT_EQ(std::string(rest, got), "cd\n");
  files.Close(handle);
}

TEST_F(OneByteLineReaderTest, ReportsAReadError) {
  files.Put("f.txt", "abc\n");
  files.FailReadsFrom("f.txt", 2);
  FileHandle handle = files.OpenRead("f.txt").Value();
  LineReader reader = Reader(handle);
  std::string line;
  EXPECT_EQ(reader.Next(line), LineReader::Result::READ_ERROR);
  EXPECT_EQ(line, "");
  files.Close(handle);
}

TEST_F(OneByteLineReaderTest, TheByteAfterALoneCrStaysWithItsOwnFile) {
  // A pass that stops after a lone CR has read the next line's first byte.
  // The next file opened gets the same handle value, as on Windows; its
  // first line must be its own.
  files.Put("first.txt", "A= 1\rXDX\r\n");
  files.Put("default.cal", "USBXDX=1A0\r\n");
  FileHandle first = files.OpenRead("first.txt").Value();
  {
    LineReader reader = Reader(first);
    std::string line;
    ASSERT_EQ(reader.Next(line), LineReader::Result::LINE);
    EXPECT_EQ(line, "A= 1\r");
  }
  files.Close(first);
  FileHandle second = files.OpenRead("default.cal").Value();
  ASSERT_EQ(second, first);
  LineReader reader = Reader(second);
  std::string line;
  EXPECT_EQ(reader.Next(line), LineReader::Result::LINE);
  EXPECT_EQ(line, "USBXDX=1A0\r\n");
  files.Close(second);
}

}  // namespace
}  // namespace suite
