// Reading and rewriting key=value files through the sim files port.
#include "common/KeyValueFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/LineReader.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileSystem.h"

namespace suite {
namespace {

using namespace std::string_literals;

class KeyValueFileTest : public ::testing::Test {
 protected:
  SimFileSystem files;
  SimDesktop desktop;
  CKeyValueFile configurator{files, desktop, CKeyValueFile::CONFIGURATOR_OPEN_ERROR};
  CKeyValueFile loader{files, desktop, CKeyValueFile::LOADER_OPEN_ERROR};
};

struct GetCase {
  const char* name;
  std::string content;
  std::string key;
  std::string value;  // expected; empty when the result is 0
};
void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

class GetValueTest : public KeyValueFileTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(GetValueTest, FindsRawValueOfFirstMatchingLine) {
  const GetCase& c = GetParam();
  files.Put("Beepcfg.txt", c.content);
  std::string value = "untouched";
  int length = configurator.GetValue("Beepcfg.txt", c.key, value);
  if (c.value.empty()) {
    EXPECT_EQ(length, 0);
    EXPECT_EQ(value, "untouched");
  } else {
    EXPECT_EQ(length, static_cast<int>(c.value.size()));
    EXPECT_EQ(value, c.value);
  }
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(files.OpenHandles(), 0u);
}

const std::string LONG(1 << 20, 'x');  // a 1 MB line

INSTANTIATE_TEST_SUITE_P(
    Lines, GetValueTest,
    ::testing::Values(GetCase{"ValueKeepsBlankAndCrLf", "Beep mode= 1\r\n", "Beep mode", " 1\r\n"},
                      GetCase{"RepeatedEqualsAreOneSeparator", "Key==5\n", "Key", "5\n"},
                      GetCase{"ValueStopsAtNextEquals", "Key= 5=7\r\n", "Key", " 5"},
                      GetCase{"LeadingEqualsSkipped", "=Key=9\n", "Key", "9\n"},
                      GetCase{"FirstOfTwoLinesWins", "Beep mode= 1\r\nBeep mode= 2\r\n", "Beep mode", " 1\r\n"},
                      GetCase{"PartOfLongerKeyFindsEarlierLine", "Beep mode= 1\r\nBeep= 2\r\n", "Beep", " 1\r\n"},
                      GetCase{"CaseMatters", "Beep mode= 1\r\n", "beep mode", ""},
                      GetCase{"KeyAbsent", "A= 1\r\nB= 2\r\n", "C", ""}, GetCase{"EmptyFile", "", "A", ""},
                      GetCase{"TextAfterLastLf", "A= 1\r\nB= 2", "B", " 2"},
                      GetCase{"EqualsOnlyAtEndOfLine", "Key=\r\n", "Key", "\r\n"},
                      GetCase{"LineWithoutEqualsHasNoValue", "Key\r\nKey= 3\r\n", "Key", ""},
                      GetCase{"EqualsAtEndOfFile", "Key=", "Key", ""},
                      GetCase{"NulIsAnOrdinaryByte", "A\0B= 7\n"s, "B", " 7\n"},
                      GetCase{"BinaryBytes", "\xff\x01K=\x80\x90\n", "K", "\x80\x90\n"},
                      GetCase{"CrOnlyLineEndings", "A= 1\rB= 2\rC= 3\r", "B", " 2\r"},
                      GetCase{"CrCrLfLineEndings", "A= 1\r\r\nB= 2\r\r\n", "B", " 2\r\r\n"},
                      GetCase{"LoneLfLines", "\n\nA= 4\n", "A", " 4\n"},
                      GetCase{"MegabyteLineFoundWhole", "A= 1\r\nKey=" + LONG + "\r\n", "Key", LONG + "\r\n"},
                      GetCase{"KeyAfterMegabyteLine", LONG + "\nKey= 6\r\n", "Key", " 6\r\n"}),
    [](const ::testing::TestParamInfo<GetCase>& row) { return std::string(row.param.name); });

TEST_F(KeyValueFileTest, MissingFileShowsTheProgramsBoxAndKeepsValue) {
  struct Case {
    CKeyValueFile* file;
    const char* text;
  } cases[] = {{&configurator, "GT - Error opening Beepcfg.txt."}, {&loader, "Error opening Beepcfg.txt."}};
  for (const Case& c : cases) {
    desktop.boxes.clear();
    std::string value = "untouched";
    EXPECT_EQ(c.file->GetValue("Beepcfg.txt", "Beep mode", value), 0);
    EXPECT_EQ(value, "untouched");
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, c.text);
    EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
    EXPECT_FALSE(desktop.boxes[0].caption.has_value());
    EXPECT_EQ(desktop.boxes[0].style, mb::OK);
  }
}

TEST_F(KeyValueFileTest, ReadErrorMidwayCountsAsEndOfFile) {
  std::string content = "A= 1\r\n" + std::string(10000, 'y') + "\r\nB= 2\r\n";
  files.Put("f.txt", content);
  files.FailReadsFrom("f.txt", 5000);
  std::string value;
  CKeyValueFile::Miss miss = CKeyValueFile::Miss::READ;
  EXPECT_EQ(configurator.GetValue("f.txt", "A", value, &miss), 4);
  EXPECT_EQ(miss, CKeyValueFile::Miss::NONE);
  // The caller can tell this from a key the file does not hold.
  EXPECT_EQ(configurator.GetValue("f.txt", "B", value, &miss), 0);
  EXPECT_EQ(miss, CKeyValueFile::Miss::READ);
  EXPECT_EQ(value, " 1\r\n");
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(files.OpenHandles(), 0u);
}

TEST_F(KeyValueFileTest, MissTellsAnAbsentKeyFromAFileThatCannotBeOpened) {
  files.Put("f.txt", "A= 1\r\n");
  std::string value;
  CKeyValueFile::Miss miss = CKeyValueFile::Miss::READ;
  EXPECT_EQ(configurator.GetValue("f.txt", "B", value, &miss), 0);
  EXPECT_EQ(miss, CKeyValueFile::Miss::NONE);
  EXPECT_EQ(configurator.GetValue("missing.txt", "A", value, &miss), 0);
  EXPECT_EQ(miss, CKeyValueFile::Miss::OPEN);
  EXPECT_EQ(desktop.boxes.size(), 1u);
}

// A pass over a file that stops after a lone CR has read the next line's
// first byte; the next file opened gets the same handle value, as on
// Windows. GetValue finds that file's own value.
TEST_F(KeyValueFileTest, AValueIsFoundAfterAPassThatStoppedAfterALoneCr) {
  files.Put("first.txt", "A= 1\rXDX\r\n");
  files.Put("default.cal", "USBXDX=1A0\r\n");
  OsHandle first = files.OpenRead("first.txt");
  std::string line;
  ASSERT_EQ(LineReader(files, first, true, 1).Next(line), LineReader::Result::LINE);
  ASSERT_EQ(line, "A= 1\r");
  files.Close(first);
  std::string value;
  EXPECT_EQ(loader.GetValue("default.cal", "USBXDX", value), 5);
  EXPECT_EQ(value, "1A0\r\n");
}

struct SetCase {
  const char* name;
  std::string before;
  std::string key;
  std::string value;
  std::string after;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetValueTest : public KeyValueFileTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetValueTest, RewritesKeyLinesAndKeepsTheRest) {
  const SetCase& c = GetParam();
  files.Put("bbmcfg.txt", c.before);
  EXPECT_TRUE(configurator.SetValue("bbmcfg.txt", c.key, c.value));
  EXPECT_EQ(files.Content("bbmcfg.txt"), c.after);
  EXPECT_FALSE(files.Exists("temp.098"));
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(files.OpenHandles(), 0u);
}

const std::string SETTINGS =
    "; monitor settings\r\nPolling Interval= 1\r\nContiguous Beams= 3\r\nLive Update= 1\r\n";
const std::string KEY_LONG(300, 'k');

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
  const std::string endings[] = {"\r\n", "\n", "\r", "\r\r\n", "\r\r\r\n"};
  for (const std::string& end : endings) {
    const std::string before =
        "; settings" + end + "Polling Interval= 1" + end + "Contiguous Beams= 3" + end + "Live Update= 1" + end;
    files.Put("bbmcfg.txt", before);
    std::string after;
    for (int round = 0; round < 5; ++round) {
      ASSERT_TRUE(configurator.SetValue("bbmcfg.txt", "Contiguous Beams", round % 2 ? " 3" : " 4"));
      after = files.Content("bbmcfg.txt");
      const std::string want = "; settings" + end + "Polling Interval= 1" + end +
                               "Contiguous Beams=" + (round % 2 ? " 3" : " 4") + "\r\n" + "Live Update= 1" + end;
      ASSERT_EQ(after, want) << "round " << round;
    }
  }
}

TEST_F(KeyValueFileTest, SetValueOnMissingFileShowsBoxAndCreatesNothing) {
  EXPECT_FALSE(configurator.SetValue("bbmcfg.txt", "A", " 1"));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Error opening bbmcfg.txt.");
  EXPECT_FALSE(desktop.boxes[0].caption.has_value());
  EXPECT_FALSE(files.Exists("temp.098"));
  EXPECT_FALSE(files.Exists("bbmcfg.txt"));
}

// Whatever step of the rewrite fails, the settings survive: the file keeps
// the old content, or the file or "temp.098" holds the complete new content.
struct FaultCase {
  const char* name;
  std::vector<std::pair<FileOp, int>> faults;  // READ: reads fail from the middle on
  bool saved;                                  // SetValue reports the new content as in place
  const char* box;                             // expected box text, "" for none
  bool fileIsNew;                              // the settings file holds the new content
  enum Temp { GONE, NEW, PARTIAL } temp;       // what remains as "temp.098"
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SetValueFaultTest : public KeyValueFileTest, public ::testing::WithParamInterface<FaultCase> {};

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
  EXPECT_EQ(configurator.SetValue("bbmcfg.txt", "A", " 7"), c.saved);
  EXPECT_EQ(files.Content("bbmcfg.txt"), c.fileIsNew ? after : before);
  EXPECT_EQ(files.Exists("temp.098"), c.temp != FaultCase::GONE);
  if (c.temp == FaultCase::NEW) {
    EXPECT_EQ(files.Content("temp.098"), after);
  }
  if (std::string(c.box).empty()) {
    EXPECT_TRUE(desktop.boxes.empty());
  } else {
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, c.box);
  }
  EXPECT_EQ(files.OpenHandles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, SetValueFaultTest,
    ::testing::Values(
        FaultCase{
            "OpenSettings", {{FileOp::OPEN_READ, 1}}, false, "Error opening bbmcfg.txt.", false, FaultCase::GONE},
        FaultCase{
            "CreateTemp", {{FileOp::CREATE_WRITE, 1}}, false, "Error opening temp file.", false, FaultCase::GONE},
        FaultCase{"ReadMidway", {{FileOp::READ, 1}}, false, "Error reading bbmcfg.txt.", false, FaultCase::GONE},
        FaultCase{"FirstWrite", {{FileOp::WRITE, 1}}, false, "Error writing bbmcfg.txt.", false, FaultCase::GONE},
        FaultCase{"LastWrite", {{FileOp::WRITE, 3}}, false, "Error writing bbmcfg.txt.", false, FaultCase::GONE},
        FaultCase{"WriteAndCleanupFail",
                  {{FileOp::WRITE, 2}, {FileOp::DELETE_FILE, 1}},
                  false,
                  "Error writing bbmcfg.txt.",
                  false,
                  FaultCase::PARTIAL},
        FaultCase{"RenameFallsBackToCopy", {{FileOp::REPLACE, 1}}, true, "", true, FaultCase::GONE},
        FaultCase{"CopyThenDeleteFails",
                  {{FileOp::REPLACE, 1}, {FileOp::DELETE_FILE, 1}},
                  true,
                  "",
                  true,
                  FaultCase::NEW},
        FaultCase{"CloseFailureIgnored", {{FileOp::CLOSE, 1}}, true, "", true, FaultCase::GONE}),
    [](const ::testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

TEST_F(KeyValueFileTest, RenameAndCopyBothFailingKeepsCompleteTemp) {
  const std::string before = "A= 1\r\nB= 2\r\n";
  files.Put("bbmcfg.txt", before);
  files.FailCall(FileOp::REPLACE);
  files.FailCall(FileOp::COPY);  // leaves a half-written settings file
  EXPECT_FALSE(configurator.SetValue("bbmcfg.txt", "B", " 3"));
  EXPECT_EQ(files.Content("temp.098"), "A= 1\r\nB= 3\r\n");
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Error writing bbmcfg.txt.");
}

TEST_F(KeyValueFileTest, SetValueRefusesWhileTempIsOpenElsewhere) {
  files.Put("bbmcfg.txt", "A= 1\r\n");
  files.Put("temp.098", "");
  OsHandle holder = files.OpenRead("temp.098");
  EXPECT_FALSE(configurator.SetValue("bbmcfg.txt", "A", " 2"));
  EXPECT_EQ(files.Content("bbmcfg.txt"), "A= 1\r\n");
  files.Close(holder);
}

}  // namespace
}  // namespace suite
