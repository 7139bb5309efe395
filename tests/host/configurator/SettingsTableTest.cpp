// The settings table of the settings dialogs: how loads, the technician's
// changes and a load that stopped early move each key between loaded,
// missing and unreadable, and when Apply keeps the keys not read out.
#include "configurator/SettingsTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileSystem.h"

namespace suite {
namespace {

using State = CSettingsTable::State;
using Found = CSettingsTable::Found;

constexpr int FIRST_CONTROL = 11;
constexpr int SECOND_CONTROL = 12;

struct Event {
  enum Kind { LOAD, SET_BY, MARK_UNREADABLE, RESET, PUT_FILE, FAIL_NEXT_READ } kind;
  int arg = 0;                 // the key for LOAD and MARK_UNREADABLE, the control for SET_BY
  Found found = Found::VALUE;  // what a LOAD finds
  std::string file;            // PUT_FILE: the new content
};
Event Load(int key, Found found) { return {Event::LOAD, key, found, ""}; }
Event SetBy(int control) { return {Event::SET_BY, control, Found::VALUE, ""}; }
Event Mark(int key) { return {Event::MARK_UNREADABLE, key, Found::VALUE, ""}; }
Event Reset() { return {Event::RESET, 0, Found::VALUE, ""}; }
Event PutFile(const std::string& content) { return {Event::PUT_FILE, 0, Found::VALUE, content}; }
Event FailNextRead() { return {Event::FAIL_NEXT_READ, 0, Found::VALUE, ""}; }

struct TableCase {
  const char* name;
  std::optional<std::string> file;  // none: the file is missing
  std::vector<Event> events;
  State first;
  State second;
  bool keepsUnread;  // at the end
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class SettingsTableTest : public ::testing::TestWithParam<TableCase> {
 protected:
  SimFileSystem files;
  SimDesktop desktop;
  CSettingsTable table{files, desktop, "s.txt", {{"First", FIRST_CONTROL}, {"Second", SECOND_CONTROL}}};
};

TEST_P(SettingsTableTest, KeysMoveBetweenTheirStates) {
  const TableCase& c = GetParam();
  if (c.file) files.Put("s.txt", *c.file);
  for (const Event& event : c.events) {
    std::string value = "untouched";
    switch (event.kind) {
      case Event::LOAD:
        EXPECT_EQ(table.Load(static_cast<std::size_t>(event.arg), value), event.found) << "key " << event.arg;
        if (event.found != Found::VALUE) {
          EXPECT_EQ(value, "untouched");
        }
        break;
      case Event::SET_BY:
        table.SetBy(event.arg);
        break;
      case Event::MARK_UNREADABLE:
        table.MarkUnreadable(static_cast<std::size_t>(event.arg));
        break;
      case Event::RESET:
        table.Reset();
        break;
      case Event::PUT_FILE:
        files.Put("s.txt", event.file);
        break;
      case Event::FAIL_NEXT_READ:
        files.FailCall(FileOp::READ, files.Calls(FileOp::READ) + 1);
        break;
    }
  }
  EXPECT_EQ(table.StateOf(0), c.first);
  EXPECT_EQ(table.StateOf(1), c.second);
  for (std::size_t i = 0; i < 2; ++i) {
    State state = table.StateOf(i);
    EXPECT_EQ(table.IsUnread(i), state == State::UNREADABLE || state == State::UNREADABLE_MISSING) << i;
    EXPECT_EQ(table.IsMissing(i), state == State::MISSING || state == State::UNREADABLE_MISSING) << i;
  }
  // Only a table with keys not read looks at the file again.
  int opensBefore = files.Calls(FileOp::OPEN_READ);
  EXPECT_EQ(table.KeepsUnread(), c.keepsUnread);
  bool anyUnread = table.IsUnread(0) || table.IsUnread(1);
  EXPECT_EQ(files.Calls(FileOp::OPEN_READ) - opensBefore, anyUnread ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Events, SettingsTableTest,
    ::testing::Values(TableCase{"StartsLoaded", "First= 1\r\n", {}, State::LOADED, State::LOADED, false},
                      TableCase{"ValueAndNoValue",
                                "First= 1\r\nSecond\r\n",
                                {Load(0, Found::VALUE), Load(1, Found::NO_VALUE)},
                                State::LOADED,
                                State::MISSING,
                                false},
                      // Not there: nothing read, and Apply has no file to keep anything in.
                      TableCase{"FileMissing",
                                std::nullopt,
                                {Load(0, Found::NOT_OPENED), Load(1, Found::NOT_OPENED)},
                                State::UNREADABLE,
                                State::UNREADABLE,
                                false},
                      // There but not read: Apply keeps what was not read.
                      TableCase{"ReadFails",
                                "First= 1\r\nSecond= 2\r\n",
                                {FailNextRead(), Load(0, Found::NOT_READ), Load(1, Found::VALUE)},
                                State::UNREADABLE,
                                State::LOADED,
                                true},
                      // A load that stopped at the first key leaves the second unread.
                      TableCase{"StoppedLoad",
                                "First= 1\r\nSecond= 2\r\n",
                                {FailNextRead(), Load(0, Found::NOT_READ), Mark(1)},
                                State::UNREADABLE,
                                State::UNREADABLE,
                                true},
                      // Read later without a value, an unread key still shows nothing of
                      // the file's: it stays unread, and now missing too.
                      TableCase{"UnreadableThenMissing",
                                "First= 1\r\n",
                                {FailNextRead(), Load(1, Found::NOT_READ), Load(1, Found::NO_VALUE),
                                 Load(0, Found::VALUE)},
                                State::LOADED,
                                State::UNREADABLE_MISSING,
                                true},
                      TableCase{"ReadAgainWithAValue",
                                "First= 1\r\n",
                                {FailNextRead(), Load(1, Found::NOT_READ), Load(1, Found::NO_VALUE),
                                 PutFile("Second= 2\r\n"), Load(1, Found::VALUE)},
                                State::LOADED,
                                State::LOADED,
                                false},
                      // The technician's control makes its key theirs, whatever it was.
                      TableCase{"SetByTheTechnician",
                                "First\r\n",
                                {FailNextRead(), Load(1, Found::NOT_READ), Load(1, Found::NO_VALUE),
                                 Load(0, Found::NO_VALUE), SetBy(SECOND_CONTROL), SetBy(FIRST_CONTROL)},
                                State::LOADED,
                                State::LOADED,
                                false},
                      TableCase{"OtherControlsChangeNothing",
                                "First\r\n",
                                {Load(0, Found::NO_VALUE), Load(1, Found::NO_VALUE), SetBy(99)},
                                State::MISSING,
                                State::MISSING,
                                false},
                      TableCase{"ResetForTheNextOpening",
                                std::nullopt,
                                {Load(0, Found::NOT_OPENED), Mark(1), Reset()},
                                State::LOADED,
                                State::LOADED,
                                false}),
    [](const ::testing::TestParamInfo<TableCase>& row) { return std::string(row.param.name); });

// The two boxes the dialogs show of their own name their file.
TEST(SettingsTableTextTest, NameTheFile) {
  SimFileSystem files;
  SimDesktop desktop;
  CSettingsTable table(files, desktop, "bbmcfg.txt", {{"Live Update", 1}});
  EXPECT_EQ(table.ReadErrorText(), "Error reading current settings from bbmcfg.txt");
  EXPECT_EQ(table.NotWrittenText(),
            "Settings that could not be read from bbmcfg.txt and were not changed are left as they are.");
}

// Writing goes to the key's line, and to nothing else.
TEST(SettingsTableWriteTest, RewritesTheKeysLine) {
  SimFileSystem files;
  SimDesktop desktop;
  files.Put("s.txt", "First= 1\r\nSecond= 2\r\n");
  CSettingsTable table(files, desktop, "s.txt", {{"First", FIRST_CONTROL}, {"Second", SECOND_CONTROL}});
  EXPECT_TRUE(table.Write(1, " 7"));
  EXPECT_EQ(files.Content("s.txt"), "First= 1\r\nSecond= 7\r\n");
  EXPECT_TRUE(files.Delete("s.txt"));
  EXPECT_FALSE(table.Write(0, " 3"));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Error opening s.txt.");
}

// The configurator's own words for a settings file it cannot open or
// rewrite: each a box without owner or caption, naming the file.
struct BoxCase {
  const char* name;
  bool load;                                   // a load; otherwise a rewrite
  std::vector<std::pair<FileOp, int>> faults;  // READ: reads fail from the middle on
  bool missing;                                // the settings file is not there
  const char* box;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class SettingsTableBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(SettingsTableBoxTest, EachFailureHasTheConfiguratorsBox) {
  const BoxCase& c = GetParam();
  SimFileSystem files;
  SimDesktop desktop;
  const std::string before = "First= 1\r\n" + std::string(9000, 'z') + "\r\nSecond= 2\r\n";
  if (!c.missing) files.Put("s.txt", before);
  for (const auto& fault : c.faults) {
    if (fault.first == FileOp::READ) {
      files.FailReadsFrom("s.txt", 6000);
    } else {
      files.FailCall(fault.first, fault.second);
    }
  }
  CSettingsTable table(files, desktop, "s.txt", {{"First", FIRST_CONTROL}, {"Second", SECOND_CONTROL}});
  if (c.load) {
    std::string value;
    EXPECT_NE(table.Load(1, value), Found::VALUE);
  } else {
    EXPECT_FALSE(table.Write(0, " 7"));
  }
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, c.box);
  EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
  EXPECT_FALSE(desktop.boxes[0].caption.has_value());
  EXPECT_EQ(desktop.boxes[0].style, mb::OK);
  // (A copy that fails midway may leave the file half written: the
  // complete new content stays in "temp.098" then.)
  if (!c.missing && files.Calls(FileOp::COPY) == 0) {
    EXPECT_EQ(files.Content("s.txt"), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SettingsTableBoxTest,
    ::testing::Values(
        BoxCase{"LoadOfAMissingFile", true, {}, true, "GT - Error opening s.txt."},
        BoxCase{"RewriteOfAMissingFile", false, {}, true, "Error opening s.txt."},
        BoxCase{"TempFileNotCreated", false, {{FileOp::CREATE_WRITE, 1}}, false, "Error opening temp file."},
        BoxCase{"ReadFailsMidway", false, {{FileOp::READ, 1}}, false, "Error reading s.txt."},
        BoxCase{"WriteFails", false, {{FileOp::WRITE, 2}}, false, "Error writing s.txt."},
        BoxCase{"NeitherRenameNorCopyTakes",
                false,
                {{FileOp::REPLACE, 1}, {FileOp::COPY, 1}},
                false,
                "Error writing s.txt."}),
    [](const ::testing::TestParamInfo<BoxCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace suite
