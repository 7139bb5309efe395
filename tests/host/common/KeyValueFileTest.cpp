// Reading and rewriting key=value files through the sim files port.
#include "common/KeyValueFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/LineReader.h"
#include "platform/sim/SimFileSystem.h"

namespace suite {
namespace {

using namespace std::string_literals;

// Every test gets an empty SimFileSystem, and CKeyValueFile does all its reading and writing
// through it.
class KeyValueFileTest : public ::testing::Test {
 protected:
  SimFileSystem files;
  // Declared after files, because members are built in declaration order and this one takes files
  // as it is constructed.
  CKeyValueFile keyValues{files};
};

using Found = CKeyValueFile::Found;
using Saved = CKeyValueFile::Saved;

// One GetValue row. found defaults to VALUE, so only the rows that miss have to name it.
struct GetCase {
  const char* name;
  std::string content;
  std::string key;
  std::string value;  // expected; empty when there is none
  Found found = Found::VALUE;
};
void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

class GetValueTest : public KeyValueFileTest, public ::testing::WithParamInterface<GetCase> {};

// value starts as "untouched", so a row with an empty expected value checks that a miss leaves the
// out-parameter alone. OpenHandles being 0 checks that the file was closed on every path.
TEST_P(GetValueTest, FindsRawValueOfFirstMatchingLine) {
  const GetCase& c = GetParam();
  files.Put("Beepcfg.txt", c.content);
  std::string value = "untouched";
  EXPECT_EQ(keyValues.GetValue("Beepcfg.txt", c.key, value), c.found);
  EXPECT_EQ(value, c.value.empty() ? "untouched" : c.value);
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// 1 << 20 is 1048576 bytes. The two Megabyte rows use it to show that a line this long is still
// read and matched whole.
const std::string LONG(1 << 20, 'x');  // a 1 MB line

// The value is the raw text after the first run of '=', up to the next '=' or through the line
// ending. For example, "Key= 5=7\r\n" gives " 5". A line matches when it begins with the key, so
// "Beep" matches "Beep mode= 1" first. A matching line without '=' ends the search with NO_VALUE.
// "\r", "\n" and "\r\r\n" each end a line.
INSTANTIATE_TEST_SUITE_P(
    Lines, GetValueTest,
    ::testing::Values(GetCase{"ValueKeepsBlankAndCrLf", "Beep mode= 1\r\n", "Beep mode", " 1\r\n"},
                      GetCase{"RepeatedEqualsAreOneSeparator", "Key==5\n", "Key", "5\n"},
                      GetCase{"ValueStopsAtNextEquals", "Key= 5=7\r\n", "Key", " 5"},
                      GetCase{"LeadingEqualsSkipped", "=Key=9\n", "Key", "9\n"},
                      GetCase{"FirstOfTwoLinesWins", "Beep mode= 1\r\nBeep mode= 2\r\n", "Beep mode", " 1\r\n"},
                      GetCase{"PartOfLongerKeyFindsEarlierLine", "Beep mode= 1\r\nBeep= 2\r\n", "Beep", " 1\r\n"},
                      GetCase{"CaseMatters", "Beep mode= 1\r\n", "beep mode", "", Found::NO_KEY},
                      GetCase{"KeyAbsent", "A= 1\r\nB= 2\r\n", "C", "", Found::NO_KEY},
                      GetCase{"EmptyFile", "", "A", "", Found::NO_KEY},
                      GetCase{"TextAfterLastLf", "A= 1\r\nB= 2", "B", " 2"},
                      GetCase{"EqualsOnlyAtEndOfLine", "Key=\r\n", "Key", "\r\n"},
                      GetCase{"LineWithoutEqualsHasNoValue", "Key\r\nKey= 3\r\n", "Key", "", Found::NO_VALUE},
                      GetCase{"EqualsAtEndOfFile", "Key=", "Key", "", Found::NO_VALUE},
                      GetCase{"NulIsAnOrdinaryByte", "A\0B= 7\n"s, "B", " 7\n"},
                      GetCase{"BinaryBytes", "\xff\x01K=\x80\x90\n", "K", "\x80\x90\n"},
                      GetCase{"CrOnlyLineEndings", "A= 1\rB= 2\rC= 3\r", "B", " 2\r"},
                      GetCase{"CrCrLfLineEndings", "A= 1\r\r\nB= 2\r\r\n", "B", " 2\r\r\n"},
                      GetCase{"LoneLfLines", "\n\nA= 4\n", "A", " 4\n"},
                      GetCase{"MegabyteLineFoundWhole", "A= 1\r\nKey=" + LONG + "\r\n", "Key", LONG + "\r\n"},
                      GetCase{"KeyAfterMegabyteLine", LONG + "\nKey= 6\r\n", "Key", " 6\r\n"}),
    [](const ::testing::TestParamInfo<GetCase>& row) { return std::string(row.param.name); });

// Why a file gave no value, told apart so that each program can say it in
// its own words: GetValue itself shows nothing.
struct MissCase {
  const char* name;
  const char* content;        // nullptr: no such file
  bool denyRead;              // the account may not read it
  std::size_t failReadsFrom;  // 0: reads work
  const char* key;
  Found found;
  const char* value;  // what value holds afterwards
};
void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

class GetValueMissTest : public KeyValueFileTest, public ::testing::WithParamInterface<MissCase> {};

// The file is put in place first; a denied read and failing reads then apply to it.
TEST_P(GetValueMissTest, TellsWhyThereIsNoValue) {
  const MissCase& c = GetParam();
  if (c.content != nullptr) files.Put("f.txt", c.content);
  if (c.denyRead) files.DenyRead("f.txt");
  if (c.failReadsFrom != 0) files.FailReadsFrom("f.txt", c.failReadsFrom);
  std::string value = "untouched";
  EXPECT_EQ(keyValues.GetValue("f.txt", c.key, value), c.found);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// "A= 1\r\n" is 6 bytes and the run of y is 10000 more, so offset 5000 falls after A's line and
// before B's.
const std::string MIDWAY = "A= 1\r\n" + std::string(10000, 'y') + "\r\nB= 2\r\n";

// A file that may not be read counts as missing. A failure midway only matters if it comes before
// the key: A is found in the first 6 bytes, so it still gives VALUE.
INSTANTIATE_TEST_SUITE_P(
    Reasons, GetValueMissTest,
    ::testing::Values(
        MissCase{"MissingFile", nullptr, false, 0, "A", Found::NO_FILE, "untouched"},
        MissCase{"FileThatMayNotBeRead", "A= 1\r\n", true, 0, "A", Found::NO_FILE, "untouched"},
        MissCase{"AbsentKey", "A= 1\r\n", false, 0, "B", Found::NO_KEY, "untouched"},
        MissCase{"KeyLineWithoutValue", "B\r\nB= 2\r\n", false, 0, "B", Found::NO_VALUE, "untouched"},
        // A read that fails midway ends the search as the end of
        // the file does, but the caller can tell the two apart.
        MissCase{"ReadFailsBeforeTheKey", MIDWAY.c_str(), false, 5000, "B", Found::UNREADABLE, "untouched"},
        MissCase{"ReadFailsAfterTheKey", MIDWAY.c_str(), false, 5000, "A", Found::VALUE, " 1\r\n"}),
    [](const ::testing::TestParamInfo<MissCase>& row) { return std::string(row.param.name); });

// A pass over a file that stops after a lone CR has read the next line's
// first byte; the next file opened gets the same handle value, as on
// Windows. GetValue finds that file's own value.
TEST_F(KeyValueFileTest, AValueIsFoundAfterAPassThatStoppedAfterALoneCr) {
  // The first line of first.txt ends in a lone CR, followed by an X that the reader has to look at
  // to tell CR from CRLF.
  files.Put("first.txt", "A= 1\rXDX\r\n");
  files.Put("default.cal", "USBXDX=1A0\r\n");
  FileHandle first = files.OpenRead("first.txt").Value();
  std::string line;
  ASSERT_EQ(LineReader(files, first, true, 1).Next(line), LineReader::Result::LINE);
  ASSERT_EQ(line, "A= 1\r");
  // Closing first lets the next open reuse its handle value. Anything held over from first.txt
  // must not reach the read of default.cal.
  files.Close(first);
  std::string value;
  EXPECT_EQ(keyValues.GetValue("default.cal", "USBXDX", value), Found::VALUE);
  EXPECT_EQ(value, "1A0\r\n");
}

// One SetValue row: the file before, the key, the new value and the file expected afterwards.
struct SetCase {
  const char* name;
  std::string before;
  std::string key;
  std::string value;
  std::string after;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetValueTest : public KeyValueFileTest, public ::testing::WithParamInterface<SetCase> {};

// A successful rewrite reports SAVED, leaves no "temp.098" behind and closes every handle it
// opened.
TEST_P(SetValueTest, RewritesKeyLinesAndKeepsTheRest) {
  const SetCase& c = GetParam();
  files.Put("bbmcfg.txt", c.before);
  EXPECT_EQ(keyValues.SetValue("bbmcfg.txt", c.key, c.value), Saved::SAVED);
  EXPECT_EQ(files.Content("bbmcfg.txt"), c.after);
  EXPECT_FALSE(files.Exists("temp.098"));
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// The comment line shows that lines without the key are copied through unchanged.
const std::string SETTINGS =
    "; monitor settings\r\nPolling Interval= 1\r\nContiguous Beams= 3\r\nLive Update= 1\r\n";
// A key of 300 characters, for a key line that is rewritten whole.
const std::string KEY_LONG(300, 'k');

// A rewritten line keeps the text up to its first '=' and then holds '=', the value and CRLF,
// dropping any old tail such as " 1 kkk...". A key line without '=' has '=' and the value
// appended. A line that is only a LF comes out as CRLF, while other lines keep their endings. An
// absent key adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, SetValueTest,
    ::testing::Values(
        SetCase{"OnlyKeyLineChanges", SETTINGS, "Contiguous Beams", " 5",
                "; monitor settings\r\nPolling Interval= 1\r\nContiguous Beams= 5\r\nLive Update= 1\r\n"},
        SetCase{"KeyTextBeforeEqualsKept", "Polling Interval = 1\r\n", "Polling Interval", " 7",
                "Polling Interval = 7\r\n"},
        SetCase{"EveryMatchingLineRewritten", "A= 1\r\nx\r\nA= 2\r\n", "A", " 9", "A= 9\r\nx\r\nA= 9\r\n"},
        SetCase{"LoneLfBecomesCrLf", "A= 1\n\nB= 2\n", "A", " 3", "A= 3\r\n\r\nB= 2\n"},
        SetCase{"AbsentKeyStaysAbsent", "A= 1\r\n\nB= 2\r\n", "C", " 3", "A= 1\r\n\r\nB= 2\r\n"},
        SetCase{"TextAfterLastLfKept", "A= 1\r\nB= 2", "A", " 4", "A= 4\r\nB= 2"},
        SetCase{"OneCharacterAfterLastLfKept", "A= 1\r\nx", "A", " 4", "A= 4\r\nx"},
        SetCase{"TextAfterLastLfHoldingKeyRewritten", "A= 1\r\nB= 2", "B", " 5", "A= 1\r\nB= 5\r\n"},
        SetCase{"LineWithoutEqualsGetsValue", "Beep mode\r\nX= 1\r\n", "Beep mode", " 2",
                "Beep mode= 2\r\nX= 1\r\n"},
        SetCase{"EmptyFileStaysEmpty", "", "A", " 1", ""},
        SetCase{"CrOnlyLinesRewrittenOneByOne", "A= 1\rB= 2\rC= 3\r", "B", " 8", "A= 1\rB= 8\r\nC= 3\r"},
        SetCase{"CrCrLfIsOneLineEnding", "A= 1\r\r\nB= 2\r\r\nC= 3\r\r\n", "B", " 8",
                "A= 1\r\r\nB= 8\r\nC= 3\r\r\n"},
        SetCase{"NulAndBinaryBytesKept", "\x01\xff\0z\r\nA= 1\r\n"s, "A", " 2", "\x01\xff\0z\r\nA= 2\r\n"s},
        SetCase{"MegabyteLineKeptWhole", LONG + "\r\nA= 1\r\n", "A", " 2", LONG + "\r\nA= 2\r\n"},
        SetCase{"LongKeyLineRewrittenWhole", KEY_LONG + "= 1 " + KEY_LONG + "\r\n", KEY_LONG, " 2",
                KEY_LONG + "= 2\r\n"}),
    [](const ::testing::TestParamInfo<SetCase>& row) { return std::string(row.param.name); });

// Rewriting the same key again and again changes nothing but the key's
// line, whatever line endings the file has.
TEST_F(KeyValueFileTest, RepeatedRewritesNeverGrowTheFile) {
  // The key line's ending is always CRLF after a rewrite. Each other line must keep its own ending
  // through all five rounds.
  const std::string endings[] = {"\r\n", "\n", "\r", "\r\r\n", "\r\r\r\n"};
  for (const std::string& end : endings) {
    const std::string before =
        "; settings" + end + "Polling Interval= 1" + end + "Contiguous Beams= 3" + end + "Live Update= 1" + end;
    files.Put("bbmcfg.txt", before);
    std::string after;
    for (int round = 0; round < 5; ++round) {
      // Even rounds write " 4" and odd rounds write " 3", so every round really changes the file.
      ASSERT_EQ(keyValues.SetValue("bbmcfg.txt", "Contiguous Beams", round % 2 ? " 3" : " 4"), Saved::SAVED);
      after = files.Content("bbmcfg.txt");
      const std::string want = "; settings" + end + "Polling Interval= 1" + end +
                               "Contiguous Beams=" + (round % 2 ? " 3" : " 4") + "\r\n" + "Live Update= 1" + end;
      ASSERT_EQ(after, want) << "round " << round;
    }
  }
}

// A missing settings file gives NO_FILE. Neither the settings file nor the temporary file is
// created.
TEST_F(KeyValueFileTest, SetValueOnMissingFileCreatesNothing) {
  EXPECT_EQ(keyValues.SetValue("bbmcfg.txt", "A", " 1"), Saved::NO_FILE);
  EXPECT_FALSE(files.Exists("temp.098"));
  EXPECT_FALSE(files.Exists("bbmcfg.txt"));
}

// Whatever step of the rewrite fails, the settings survive: the file keeps
// the old content, or the file or "temp.098" holds the complete new content.
struct FaultCase {
  // One failure injected at one step of the rewrite, with what SetValue reports and where the
  // content ends up afterwards.
  const char* name;
  // The second number goes to FailCall together with the operation; READ rows use FailReadsFrom
  // instead and ignore it.
  std::vector<std::pair<FileOp, int>> faults;  // READ: reads fail from the middle on
  Saved saved;                                 // what SetValue reports
  bool fileIsNew;                              // the settings file holds the new content
  enum Temp { GONE, NEW, PARTIAL } temp;       // what remains as "temp.098"
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SetValueFaultTest : public KeyValueFileTest, public ::testing::WithParamInterface<FaultCase> {};

// before is 6 + 9000 + 2 + 6 = 9014 bytes, so a read failing from offset 6000 lands in the run of
// z. after differs only in A's value.
TEST_P(SetValueFaultTest, SettingsAreNeverLost) {
  const FaultCase& c = GetParam();
  const std::string before = "A= 1\r\n" + std::string(9000, 'z') + "\r\nB= 2\r\n";
  const std::string after = "A= 7\r\n" + std::string(9000, 'z') + "\r\nB= 2\r\n";
  files.Put("bbmcfg.txt", before);
  for (const auto& fault : c.faults) {
    if (fault.first == FileOp::READ) {
      files.FailReadsFrom("bbmcfg.txt", 6000);
    } else {
      files.FailCall(fault.first, fault.second);
    }
  }
  EXPECT_EQ(keyValues.SetValue("bbmcfg.txt", "A", " 7"), c.saved);
  EXPECT_EQ(files.Content("bbmcfg.txt"), c.fileIsNew ? after : before);
  EXPECT_EQ(files.Exists("temp.098"), c.temp != FaultCase::GONE);
  if (c.temp == FaultCase::NEW) {
    EXPECT_EQ(files.Content("temp.098"), after);
  }
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// Failures before the replace keep the old file and remove the temporary file, unless its deletion
// fails too, which leaves PARTIAL. A failed replace falls back to a copy and is still SAVED. If
// deleting the temporary file then fails, it remains with the full new content. A failed close is
// not reported.
INSTANTIATE_TEST_SUITE_P(
    EachStep, SetValueFaultTest,
    ::testing::Values(
        FaultCase{"OpenSettings", {{FileOp::OPEN_READ, 1}}, Saved::NO_FILE, false, FaultCase::GONE},
        FaultCase{"CreateTemp", {{FileOp::CREATE_WRITE, 1}}, Saved::NO_TEMP_FILE, false, FaultCase::GONE},
        FaultCase{"ReadMidway", {{FileOp::READ, 1}}, Saved::READ_FAILED, false, FaultCase::GONE},
        FaultCase{"FirstWrite", {{FileOp::WRITE, 1}}, Saved::WRITE_FAILED, false, FaultCase::GONE},
        FaultCase{"LastWrite", {{FileOp::WRITE, 3}}, Saved::WRITE_FAILED, false, FaultCase::GONE},
        FaultCase{"WriteAndCleanupFail",
                  {{FileOp::WRITE, 2}, {FileOp::DELETE_FILE, 1}},
                  Saved::WRITE_FAILED,
                  false,
                  FaultCase::PARTIAL},
        FaultCase{"RenameFallsBackToCopy", {{FileOp::REPLACE, 1}}, Saved::SAVED, true, FaultCase::GONE},
        FaultCase{"CopyThenDeleteFails",
                  {{FileOp::REPLACE, 1}, {FileOp::DELETE_FILE, 1}},
                  Saved::SAVED,
                  true,
                  FaultCase::NEW},
        FaultCase{"CloseFailureIgnored", {{FileOp::CLOSE, 1}}, Saved::SAVED, true, FaultCase::GONE}),
    [](const ::testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

// With both the rename and the copy failing, SetValue reports NOT_REPLACED and keeps "temp.098"
// complete, so the new settings still exist somewhere.
TEST_F(KeyValueFileTest, RenameAndCopyBothFailingKeepsCompleteTemp) {
  const std::string before = "A= 1\r\nB= 2\r\n";
  files.Put("bbmcfg.txt", before);
  files.FailCall(FileOp::REPLACE);
  files.FailCall(FileOp::COPY);  // leaves a half-written settings file
  EXPECT_EQ(keyValues.SetValue("bbmcfg.txt", "B", " 3"), Saved::NOT_REPLACED);
  EXPECT_EQ(files.Content("temp.098"), "A= 1\r\nB= 3\r\n");
}

// While another handle holds "temp.098" open, SetValue reports NO_TEMP_FILE and leaves the
// settings as they were. The holder is closed at the end.
TEST_F(KeyValueFileTest, SetValueRefusesWhileTempIsOpenElsewhere) {
  files.Put("bbmcfg.txt", "A= 1\r\n");
  files.Put("temp.098", "");
  FileHandle holder = files.OpenRead("temp.098").Value();
  EXPECT_EQ(keyValues.SetValue("bbmcfg.txt", "A", " 2"), Saved::NO_TEMP_FILE);
  EXPECT_EQ(files.Content("bbmcfg.txt"), "A= 1\r\n");
  files.Close(holder);
}

}  // namespace
}  // namespace suite
