// The default values of one touch screen, written through the sim registry
// in virtual time.
#include "loader/DefaultConfigWriter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/LoaderValues.h"
#include "tests/common/UserTexts.h"
#include "tests/host/support/LoaderWorld.h"

namespace suite {
namespace {

using hosttest::CAL_CONTENT;
using hosttest::CAL_PATH;
using hosttest::HID_KEY;
using hosttest::SERIAL_ENUM;
using hosttest::USB_ENUM41;
using hosttest::USB_ENUM42;

using Expected = testvalues::ExpectedValue;
using testvalues::D;
using testvalues::HID_LIST;
using testvalues::SERIAL_LIST;
using testvalues::USB_LIST;

// Tests compare (type, bytes) through the type: a type letter and the bytes in hex.
std::string Describe(std::uint32_t type, const std::vector<std::uint8_t>& data) {
  // Builds a one-line text so a mismatch shows the whole value: a type word, a colon, then each
  // byte in unpadded hex. For example, a dword with bytes A0 01 00 00 gives "dword: a0 1 0 0". Any
  // type other than dword or binary prints as "other", so such types compare equal to one another.
  std::ostringstream out;
  out << (type == reg::TYPE_DWORD ? "dword" : type == reg::TYPE_BINARY ? "binary" : "other") << ':';
  for (std::uint8_t b : data) out << ' ' << std::hex << static_cast<int>(b);
  return out.str();
}
// Checks the writes to one key against the expected list by position, name, type and bytes;
// `where` labels every failure so the failing case can be found among many.
void ExpectWrites(const std::vector<SimRegistry::Write>& writes, const std::vector<Expected>& expected,
                  const std::string& where) {
  // ASSERT ends only this helper at a count mismatch, before the loop could index past the shorter
  // list; the calling test goes on.
  ASSERT_EQ(writes.size(), expected.size()) << where;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Names are compared position by position, so a right value written out of order fails here.
    EXPECT_EQ(writes[i].name, expected[i].name) << where << " position " << i;
    EXPECT_EQ(Describe(writes[i].value.type, writes[i].value.data), Describe(expected[i].type, expected[i].data))
        << where << " " << expected[i].name;
  }
}
// Takes the list by value, so the shared expected lists stay untouched, and removes only the first
// entry of each given name; a name not in the list changes nothing.
std::vector<Expected> Without(std::vector<Expected> list, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->name == name) {
        // The break is needed because erase invalidates the iterator; a name listed once removes
        // at most one entry.
        list.erase(it);
        break;
      }
    }
  }
  return list;
}

// Records the progress texts, as the loader's status line shows them.
struct StatusRecorder : IWaitStatus {
  // Each wait's start and end is appended in order, so a test sees paired "Waiting for ..." and
  // "(over)" lines and can count how many waits began.
  void ShowWaiting(const std::string& text) override { lines.push_back(text); }
  void WaitOver() override { lines.push_back("(over)"); }
  std::vector<std::string> lines;
};

// The system parameters a screen sets after its values, in this order; each successful
// WriteDefaults adds all three, so three screens leave nine entries.
const std::vector<SimDesktop::SystemParameter> DOUBLE_CLICK_SETTINGS = {{30, 100, 1}, {29, 100, 1}, {32, 1000, 1}};

class WriterTest : public ::testing::Test, protected hosttest::LoaderWorld {
 protected:
  // Puts the calibration file at its default path so the lists include the calibration values, and
  // hands the writer the recorder; status is built before this body runs, so the pointer is
  // already valid.
  WriterTest() {
    files.Put(CAL_PATH, CAL_CONTENT);
    writer.SetWaitStatus(&status);
  }
  // The subkey under a screen's key that receives the values and that the waits look into.
  std::string Params(const std::string& path) { return path + "\\Device Parameters"; }

  // Built from the platform, registry and version of the LoaderWorld base, which is constructed
  // before this member.
  CDefaultConfigWriter writer{platform, registry, version};
  StatusRecorder status;
};

// ---- The value lists ----

struct ListCase {
  const char* name;
  std::string enumerator;
  // Compared by address at the USB check below, so it must point at one of the shared lists, not
  // at a copy.
  const std::vector<Expected>* list;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
class ValueListTest : public WriterTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ValueListTest, WritesTheListInOrderWithExactTypesAndBytesThenTheDoubleClickSettings) {
  // The screen is added in its ready form (unlike the wait cases, which pass false), so the
  // awaited value is present and nothing is waited for.
  std::string path = AddScreen(GetParam().enumerator, "5&1a2b&0&0000");
  // One HID instance is present in every case: a USB screen writes its four values, while a serial
  // screen leaves it alone.
  AddHidInstance("inst1");
  std::uint64_t before = clock.Elapsed();

  EXPECT_TRUE(writer.WriteDefaults(path));

  ExpectWrites(WritesTo(Params(path)), *GetParam().list, GetParam().name);
  EXPECT_EQ(desktop.systemParameters, DOUBLE_CLICK_SETTINGS);
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_TRUE(writer.Report().Empty());
  // Every key the writer opened must be closed again by the end of the run.
  EXPECT_TRUE(registry.OpenHandles().empty());
  // The awaited value was there: nothing waited except the HID pause of a USB screen.
  bool usb = GetParam().list == &USB_LIST;
  // Only the USB screen spends time: one 1000 ms pause before the HID instance's values; a serial
  // screen's run takes no virtual time.
  EXPECT_EQ(clock.Elapsed() - before, usb ? 1000u : 0u);
  EXPECT_TRUE(status.lines.empty());
  EXPECT_EQ(WritesTo(HID_KEY + "\\inst1\\Device Parameters").size(), usb ? 4u : 0u);
}

// Both USB enumerators share one list, so the two product ids do not change what is written.
INSTANTIATE_TEST_SUITE_P(Buses, ValueListTest,
                         ::testing::Values(ListCase{"Serial41", SERIAL_ENUM, &SERIAL_LIST},
                                           ListCase{"Usb33Pid0a41", USB_ENUM41, &USB_LIST},
                                           ListCase{"Usb33Pid0a42", USB_ENUM42, &USB_LIST}),
                         [](const ::testing::TestParamInfo<ListCase>& row) {
                           return std::string(row.param.name);
                         });

TEST(ValueListSizes, SerialHas41AndUsb33) {
  // Checks that the test's expected lists and the writer's own lists have the same lengths, so a
  // value added on one side only fails here first.
  EXPECT_EQ(SERIAL_LIST.size(), 41u);
  EXPECT_EQ(USB_LIST.size(), 33u);
  EXPECT_EQ(SerialValueList().size(), 41u);
  EXPECT_EQ(UsbValueList().size(), 33u);
}

// The bus comes from the path's text, case-sensitively, SERENUM first.
struct PathCase {
  const char* name;
  std::string path;
  std::string awaited;                // put into the key so the wait is satisfied
  const std::vector<Expected>* list;  // nullptr: no list
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
class PathKindTest : public WriterTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathKindTest, ChoosesTheListFromThePathText) {
  const PathCase& c = GetParam();
  // Putting the awaited value in first lets every bus kind skip its wait, so each case tests only
  // the choice of list.
  registry.PutDword(Params(c.path), c.awaited, 7);

  EXPECT_TRUE(writer.WriteDefaults(c.path));

  // A path naming neither bus writes no value at all, yet WriteDefaults still returns true.
  if (c.list != nullptr) {
    ExpectWrites(WritesTo(Params(c.path)), *c.list, c.name);
  } else {
    EXPECT_TRUE(registry.Writes().empty());
  }
  // Every path gets the double-click settings.
  EXPECT_EQ(desktop.systemParameters, DOUBLE_CLICK_SETTINGS);
  EXPECT_TRUE(registry.OpenHandles().empty());
}

// The first path holds both "SERENUM" and "USB" and gets the serial list, so SERENUM is looked for
// first; the lower-case paths get no list, so the match is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathKindTest,
    ::testing::Values(PathCase{"SerenumBeforeUsb", "SYSTEM\\Enum\\SERENUM\\USB_LIKE\\1", "BeepFlag", &SERIAL_LIST},
                      PathCase{"UsbOnly", "SYSTEM\\Enum\\USB\\X\\1", "QuickTouchDx", &USB_LIST},
                      PathCase{"LowerCaseSerenumIsNeither", "SYSTEM\\Enum\\serenum\\X\\1", "BeepFlag", nullptr},
                      PathCase{"LowerCaseUsbIsNeither", "SYSTEM\\Enum\\usb\\X\\1", "QuickTouchDx", nullptr},
                      PathCase{"Neither", "SYSTEM\\Enum\\ACPI\\X\\1", "BeepFlag", nullptr}),
    [](const ::testing::TestParamInfo<PathCase>& row) { return std::string(row.param.name); });

// ---- default.cal ----

TEST(DefaultCalPath, ComesFromTheDriveOfTheWindowsFolder) {
  // Only the drive of the Windows folder is kept: "D:\\WINNT" gives a path on D:, and a bare root
  // such as "E:\\" works too.
  EXPECT_EQ(CDefaultConfigWriter::DefaultCalPath("C:\\WINDOWS"), CAL_PATH);
  EXPECT_EQ(CDefaultConfigWriter::DefaultCalPath("D:\\WINNT"), "D:\\Program Files\\RyxTavinor\\default.cal");
  EXPECT_EQ(CDefaultConfigWriter::DefaultCalPath("E:\\"), "E:\\Program Files\\RyxTavinor\\default.cal");
}

struct HexCase {
  const char* text;
  bool found;
  std::uint32_t value;
};
void PrintTo(const HexCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
class HexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexTest, ReadsTheValueTextAsStrtoulBase16) {
  // Preset to a marker, so a case that finds nothing proves the output is left untouched.
  std::uint32_t value = 12345;
  EXPECT_EQ(CDefaultConfigWriter::ParseHex(GetParam().text, &value), GetParam().found);
  EXPECT_EQ(value, GetParam().found ? GetParam().value : 12345u);
}

// Leading blanks and a 0x prefix are skipped, and reading stops at the first non-hex character.
// "0x" alone reads the 0, "+10" reads 16, and a value wider than 32 bits or "-1" ends at
// 0xFFFFFFFF. Empty text, bare line ends, "zz" or a sign without a digit find nothing.
INSTANTIATE_TEST_SUITE_P(
    Forms, HexTest,
    ::testing::Values(HexCase{"1A0", true, 416}, HexCase{"1a0\r\n", true, 416}, HexCase{"  \t1A0\r\n", true, 416},
                      HexCase{"0x1A0", true, 416}, HexCase{"0X1a0\n", true, 416},
                      HexCase{"1A0 ; comment", true, 416}, HexCase{"1A0G", true, 416}, HexCase{"0", true, 0},
                      HexCase{"0x", true, 0}, HexCase{"0xZ", true, 0}, HexCase{"FFFFFFFF", true, 0xFFFFFFFFu},
                      HexCase{"123456789", true, 0xFFFFFFFFu}, HexCase{"-1", true, 0xFFFFFFFFu},
                      HexCase{"+10", true, 16}, HexCase{"", false, 0}, HexCase{"\r\n", false, 0},
                      HexCase{"zz", false, 0}, HexCase{"- 1", false, 0}));

using texts::REPORT_HEADING;
const std::string CAL_NOT_HEX = "Left as they were (default.cal holds no hexadecimal value for them):";

// A missing key yields no value and no box. A value that is not
// hexadecimal yields none either (never a calibration of 0), and the run's
// report names it once, however many screens read it.
TEST_F(WriterTest, AMissingCalKeyIsSilentAndOneThatIsNotHexadecimalIsReportedOncePerRun) {
  // Traced: RS232XOFFSET=20 reads as hex 0x20, so X_Offset becomes 32. RS232YDX=zz and the empty
  // USBXDX are not hex, so their values are left out and reported. RS232XDX, USBXOFFSET and
  // USBYOFFSET are absent and are left out silently.
  files.Put(CAL_PATH, "RS232XOFFSET=20\r\nRS232YDX=zz\r\nRS232YOFFSET=10\r\nUSBXDX=\r\nUSBYDX=180\r\n");
  std::string serial1 = AddScreen(SERIAL_ENUM, "1");
  std::string serial2 = AddScreen(SERIAL_ENUM, "2");
  std::string usb = AddScreen(USB_ENUM41, "1");

  EXPECT_TRUE(writer.WriteDefaults(serial1));
  EXPECT_TRUE(writer.WriteDefaults(serial2));
  EXPECT_TRUE(writer.WriteDefaults(usb));

  std::vector<Expected> serial = Without(SERIAL_LIST, {"X_RyxDx", "Y_RyxDx"});
  for (Expected& e : serial) {
    if (e.name == "X_Offset") e = D("X_Offset", 32);
  }
  // Both serial screens read RS232YDX and both leave Y_RyxDx out, yet the report below names it
  // only once.
  ExpectWrites(WritesTo(Params(serial1)), serial, "serial 1");
  ExpectWrites(WritesTo(Params(serial2)), serial, "serial 2");
  ExpectWrites(WritesTo(Params(usb)), Without(USB_LIST, {"X_RyxDx", "X_Offset", "Y_Offset"}), "usb");
  EXPECT_TRUE(desktop.boxes.empty());
  // RS232XDX, USBXOFFSET and USBYOFFSET are missing: not a word of them.
  EXPECT_EQ(writer.Report().Text(), REPORT_HEADING + CAL_NOT_HEX + "\nY_RyxDx (RS232YDX)\nX_RyxDx (USBXDX)");
  // Three screens each apply the three double-click settings: 3 × 3 = 9 entries.
  EXPECT_EQ(desktop.systemParameters.size(), 9u);
}

TEST_F(WriterTest, ACalFileWithoutTheKeysWritesEverythingElseAndSaysNothing) {
  // A file that opens but holds none of the keys drops all four calibration values from the list,
  // with no box and no report line.
  files.Put(CAL_PATH, "; no calibration here\r\n");
  std::string path = AddScreen(SERIAL_ENUM, "1");

  // The run still succeeds: missing calibration keys do not stop the constant values.
  EXPECT_TRUE(writer.WriteDefaults(path));

  ExpectWrites(WritesTo(Params(path)), Without(SERIAL_LIST, {"X_RyxDx", "X_Offset", "Y_RyxDx", "Y_Offset"}),
               "serial");
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_TRUE(writer.Report().Empty());
}

TEST_F(WriterTest, UnreadableCalFileIsReportedAndTheConstantsAreWrittenAnyway) {
  EXPECT_TRUE(files.Delete(CAL_PATH));
  std::string path = AddScreen(USB_ENUM41, "1");

  EXPECT_TRUE(writer.WriteDefaults(path));

  ExpectWrites(WritesTo(Params(path)), Without(USB_LIST, {"X_RyxDx", "X_Offset", "Y_RyxDx", "Y_Offset"}), "usb");
  std::string lookup = "Error opening " + CAL_PATH + ".";
  // The first box says the file could not be opened; the four that follow, one per calibration key
  // looked up, repeat the lookup error with the full path.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error opening default.cal", lookup, lookup, lookup, lookup}));
  EXPECT_EQ(desktop.boxes[0].caption.value_or("(none)"), texts::WRITER_CAPTION);
  EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
  for (std::size_t i = 1; i < desktop.boxes.size(); ++i) {
    EXPECT_FALSE(desktop.boxes[i].caption.has_value());
    EXPECT_EQ(desktop.boxes[i].owner, NO_HANDLE);
  }
  // The fixed boxes have said it all.
  EXPECT_TRUE(writer.Report().Empty());
  EXPECT_EQ(desktop.systemParameters, DOUBLE_CLICK_SETTINGS);
}

TEST_F(WriterTest, TheCalFileOnAnotherDriveIsFound) {
  // The writer takes the file's place from the desktop's Windows folder, so moving both the folder
  // and the file to D: must still yield the full list with its calibration values.
  desktop.windowsFolder = "D:\\WINNT";
  EXPECT_TRUE(files.Delete(CAL_PATH));
  files.Put("D:\\Program Files\\RyxTavinor\\default.cal", CAL_CONTENT);
  std::string path = AddScreen(SERIAL_ENUM, "1");

  EXPECT_TRUE(writer.WriteDefaults(path));
  ExpectWrites(WritesTo(Params(path)), SERIAL_LIST, "serial");
  EXPECT_TRUE(desktop.boxes.empty());
}

// ---- A write failing at each position ----

struct FailCase {
  std::string enumerator;
  const std::vector<Expected>* list;
  std::size_t position;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.enumerator << " at " << c.position; }
std::vector<FailCase> EveryPosition() {
  std::vector<FailCase> cases;
  // One case per value position of each list, 41 serial plus 33 USB, so a failure is tried at
  // every step.
  for (std::size_t i = 0; i < SERIAL_LIST.size(); ++i) cases.push_back({SERIAL_ENUM, &SERIAL_LIST, i});
  for (std::size_t i = 0; i < USB_LIST.size(); ++i) cases.push_back({USB_ENUM41, &USB_LIST, i});
  return cases;
}
class WriteFailureTest : public WriterTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(WriteFailureTest, StopsTheListReportsWhereAndSkipsTheDoubleClickSettings) {
  const FailCase& c = GetParam();
  std::string path = AddScreen(c.enumerator, "1");
  // A ready HID instance is present so the test can show it is never reached after the failure.
  AddHidInstance("inst1");
  // Calls are counted from 1, so position 0 fails the first SetValue and position p leaves exactly
  // p values written.
  registry.FailCall(RegistryOp::SET_VALUE, static_cast<int>(c.position) + 1);

  EXPECT_FALSE(writer.WriteDefaults(path));

  // The failed write is not among the recorded writes: only the values before it appear.
  std::vector<Expected> before(c.list->begin(), c.list->begin() + static_cast<long>(c.position));
  ExpectWrites(WritesTo(Params(path)), before, "before the failure");
  // A failed list ends the screen before its HID walk and before the double-click settings.
  EXPECT_TRUE(WritesTo(HID_KEY + "\\inst1\\Device Parameters").empty());
  EXPECT_TRUE(desktop.systemParameters.empty());
  // No box of its own: the run's report says it.
  EXPECT_TRUE(desktop.boxes.empty());
  // The report names the failing value from the same list, the reason the write failed and the
  // key's path.
  EXPECT_EQ(writer.Report().Text(), REPORT_HEADING + (*c.list)[c.position].name +
                                        " and the values after it not written (writing it failed: access "
                                        "denied):\n" +
                                        Params(path));
  EXPECT_TRUE(registry.OpenHandles().empty());
}

INSTANTIATE_TEST_SUITE_P(Positions, WriteFailureTest, ::testing::ValuesIn(EveryPosition()));

// ---- HID instances ----

TEST_F(WriterTest, EveryHidInstanceGetsItsValuesAfterTheUsbListOneSecondAfterItsBeepFlag) {
  std::string path = AddScreen(USB_ENUM41, "1");
  std::string a = AddHidInstance("1&aaaa&0&0000");
  std::string b = AddHidInstance("1&bbbb&0&0000");
  // A subkey of the HID key without Device Parameters is passed over with no write and no wait.
  registry.CreateKey(HID_KEY + "\\2&no-params");  // no Device Parameters: passed over

  EXPECT_TRUE(writer.WriteDefaults(path));

  ExpectWrites(WritesTo(a), HID_LIST, "instance a");
  ExpectWrites(WritesTo(b), HID_LIST, "instance b");
  // The list first, then the instances in registry order.
  const auto& all = registry.Writes();
  // 33 USB list writes come first, then 4 per instance. Index 32 is the list's last write, 33 is
  // instance a's first and 37 is b's first, so the list precedes the instances.
  ASSERT_EQ(all.size(), 33u + 8u);
  EXPECT_EQ(all[32].path, Params(path));
  EXPECT_EQ(all[33].path, a);
  EXPECT_EQ(all[37].path, b);
  // Each instance costs one 1000 ms pause and neither waits, so two instances take 2000 ms.
  EXPECT_EQ(clock.Elapsed(), 2000u);
  EXPECT_EQ(desktop.systemParameters, DOUBLE_CLICK_SETTINGS);
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_TRUE(registry.OpenHandles().empty());
}

TEST_F(WriterTest, TwoUsbScreensWriteEveryHidInstanceTwice) {
  std::string first = AddScreen(USB_ENUM42, "1");
  std::string second = AddScreen(USB_ENUM41, "1");
  std::string a = AddHidInstance("a");
  std::string b = AddHidInstance("b");

  EXPECT_TRUE(writer.WriteDefaults(first));
  EXPECT_TRUE(writer.WriteDefaults(second));

  // Each USB screen walks the HID instances anew, so each instance receives its four values twice,
  // in the same order.
  std::vector<Expected> twice = HID_LIST;
  twice.insert(twice.end(), HID_LIST.begin(), HID_LIST.end());
  ExpectWrites(WritesTo(a), twice, "a");
  ExpectWrites(WritesTo(b), twice, "b");
}

TEST_F(WriterTest, NoHidKeyIsNothingToWriteAndNoBox) {
  std::string path = AddScreen(USB_ENUM41, "1");
  EXPECT_TRUE(writer.WriteDefaults(path));
  EXPECT_TRUE(desktop.boxes.empty());
  // Without a HID key the run writes just the 33 USB values and still applies the double-click
  // settings.
  EXPECT_EQ(registry.Writes().size(), 33u);
  EXPECT_EQ(desktop.systemParameters, DOUBLE_CLICK_SETTINGS);
}

TEST_F(WriterTest, AFailedHidWriteShowsTheHidBoxAndTheScreenStillFinishes) {
  std::string path = AddScreen(USB_ENUM41, "1");
  std::string a = AddHidInstance("a");
  std::string b = AddHidInstance("b");
  // The 33 list writes come first. The 34th, instance a's BeepFlag, succeeds and the 35th, its
  // MouseMode, fails.
  registry.FailCall(RegistryOp::SET_VALUE, 33 + 2);  // MouseMode of instance a

  EXPECT_TRUE(writer.WriteDefaults(path));

  ExpectWrites(WritesTo(a), {D("BeepFlag", 0)}, "a");
  // The walk stops at the failure: instance b gets nothing, yet the screen still returns true and
  // applies the double-click settings.
  EXPECT_TRUE(WritesTo(b).empty());
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Error updating HID registry entry");
  // No caption at all: the system's default, as every other box without a caption of its own.
  EXPECT_FALSE(desktop.boxes[0].caption.has_value());
  EXPECT_EQ(desktop.boxes[0].owner, NO_HANDLE);
  EXPECT_EQ(desktop.systemParameters, DOUBLE_CLICK_SETTINGS);
  EXPECT_TRUE(registry.OpenHandles().empty());
}

// The HID walk alone: every instance's value is there, no pause is made.
struct NoWait : IDriverValueWait {
  // Every value counts as present at once and pauses take no time, so UpdateHidInstances runs
  // without a clock.
  bool AwaitValue(KeyHandle, const std::string&, const char*) override { return true; }
  void Pause(std::uint32_t) override {}
};

TEST(HidInstances, NoHidKeyAndAFailingEnumerationDoNotStopTheUpdate) {
  hosttest::LoaderWorld world;
  NoWait wait;
  // With no HID key at all, the update still returns true.
  EXPECT_TRUE(UpdateHidInstances(world.registry, wait));
  std::string a = world.AddHidInstance("a");
  std::string b = world.AddHidInstance("b");
  // Only the first enumeration call fails, so instance a is skipped, and b at the next index is
  // written normally.
  world.registry.FailCall(RegistryOp::ENUM_SUB_KEY, 1, os_error::MORE_DATA);  // "a" does not fit: passed over
  EXPECT_TRUE(UpdateHidInstances(world.registry, wait));
  EXPECT_TRUE(world.WritesTo(a).empty());
  // Instance b gets the four HID values, as in the walks that go through the writer.
  EXPECT_EQ(world.WritesTo(b).size(), 4u);
  EXPECT_TRUE(world.registry.OpenHandles().empty());
}

// A HID key whose reads keep failing (with anything but "no more items") is
// left after as many failures in a row as the screen search allows.
struct HidReadCase {
  const char* name;
  long code;
};
void PrintTo(const HidReadCase& c, std::ostream* os) { *os << c.name; }
class HidReadFailureTest : public ::testing::TestWithParam<HidReadCase> {};

TEST_P(HidReadFailureTest, TheWalkEndsAfter16FailedReadsInARow) {
  hosttest::LoaderWorld world;
  NoWait wait;
  std::string a = world.AddHidInstance("a");
  world.AddHidInstance("b");
  // Index 0 reads; every read after it fails, 100 times over: the walk must
  // have given up long before the registry answers again.
  for (int n = 2; n <= 101; ++n) world.registry.FailCall(RegistryOp::ENUM_SUB_KEY, n, GetParam().code);

  // The walk returns true even after giving up on reading.
  EXPECT_TRUE(UpdateHidInstances(world.registry, wait));

  // One successful read of index 0, then 16 failures in a row before the walk stops: 17 calls,
  // though the failures were set to run through call 101.
  EXPECT_EQ(world.registry.Calls(RegistryOp::ENUM_SUB_KEY), 1 + 16);
  // Instance a, read before the failures, is still written in full.
  EXPECT_EQ(world.WritesTo(a).size(), 4u);
  EXPECT_TRUE(world.registry.OpenHandles().empty());
}

// The third code, given as a bare number, shows the limit applies to failures beyond the two named
// ones.
INSTANTIATE_TEST_SUITE_P(Codes, HidReadFailureTest,
                         ::testing::Values(HidReadCase{"AccessDenied", os_error::ACCESS_DENIED},
                                           HidReadCase{"MoreData", os_error::MORE_DATA},
                                           HidReadCase{"NoSystemResources", 1450}),
                         [](const ::testing::TestParamInfo<HidReadCase>& row) {
                           return std::string(row.param.name);
                         });

// ---- The waits ----

// How the registry refuses, besides a key or value that is not there yet.
enum class Refusal {
  NONE,
  KEY_DENIED,   // the key is there but refuses KEY_SET_VALUE: ERROR_ACCESS_DENIED
  QUERY_FAILS,  // asking for the awaited value fails with ERROR_KEY_DELETED
};
struct WaitCase {
  const char* name;
  std::string enumerator;
  bool keyLate;        // the settings key itself appears late
  // Time after the run's start at which the awaited value, or for KEY_DENIED the refusing key,
  // appears.
  int appearsAfterMs;  // -1: never
  bool written;
  std::uint64_t elapsedMs;
  std::vector<std::string> status;
  std::string report;  // what the run's report says of the screen; "" for nothing
  Refusal refusal = Refusal::NONE;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
class WaitTest : public WriterTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, WaitsBoundedForWhatIsMissingAndNotAtAllForARefusal) {
  const WaitCase& c = GetParam();
  // Passing false leaves the screen without its ready settings, so each branch below sets up the
  // key and value itself.
  std::string path = AddScreen(c.enumerator, "1", false);
  std::string awaited = c.enumerator == SERIAL_ENUM ? "BeepFlag" : "QuickTouchDx";
  // Absolute tick at which the value or key appears; it is used only when appearsAfterMs is not
  // negative, since -1 would wrap to a huge unsigned value.
  std::uint32_t at = clock.GetTickCount() + static_cast<std::uint32_t>(c.appearsAfterMs);
  if (c.refusal == Refusal::KEY_DENIED) {
    // The key comes (at once or late), holding its value, and refuses writing.
    auto deny = [this, path, awaited] {
      registry.PutDword(Params(path), awaited, 7);
      registry.DenyAccess(Params(path), reg::SET_VALUE);
    };
    // At 0 the refusing key exists before the run, so the writer meets the refusal on its first
    // try and never waits.
    if (c.appearsAfterMs == 0) {
      deny();
    } else {
      clock.At(at, deny);
    }
  } else if (c.keyLate) {
    // A key-late case creates nothing up front; the key arrives together with its value, so the
    // key wait and the value wait end together.
    if (c.appearsAfterMs >= 0)
      registry.PutValueAt(clock, at, Params(path), awaited, reg::TYPE_DWORD, DwordBytes(7));
  } else {
    // The key exists from the start, so only the value wait applies.
    registry.CreateKey(Params(path));
    if (c.appearsAfterMs >= 0)
      registry.PutValueAt(clock, at, Params(path), awaited, reg::TYPE_DWORD, DwordBytes(7));
  }
  // The run's first QueryValue, the awaited value's, fails with "key deleted", an error other than
  // "missing", so no wait starts.
  if (c.refusal == Refusal::QUERY_FAILS) registry.FailCall(RegistryOp::QUERY_VALUE, 1, os_error::KEY_DELETED);

  // A screen that refused or timed out returns false rather than ending the run.
  EXPECT_EQ(writer.WriteDefaults(path), c.written);

  EXPECT_EQ(clock.Elapsed(), c.elapsedMs);
  EXPECT_EQ(status.lines, c.status);
  // A written screen gets the whole list, 41 values for serial and 33 for USB; a refused or
  // timed-out one gets none.
  EXPECT_EQ(WritesTo(Params(path)).size(), c.written ? (awaited == "BeepFlag" ? 41u : 33u) : 0u);
  EXPECT_EQ(desktop.systemParameters.size(), c.written ? 3u : 0u);
  // A screen given up on gets no box of its own: the run's report says it.
  EXPECT_TRUE(desktop.boxes.empty());
  if (c.report.empty()) {
    EXPECT_TRUE(writer.Report().Empty());
  } else {
    EXPECT_EQ(writer.Report().Text(), REPORT_HEADING + c.report);
  }
  EXPECT_TRUE(registry.OpenHandles().empty());
}

const std::string SERIAL_PARAMS = SERIAL_ENUM + "\\1\\Device Parameters";
const std::string USB_PARAMS = USB_ENUM41 + "\\1\\Device Parameters";
// Elapsed times follow the polls: a value that appears at 2450 ms is seen at 2500, one at exactly
// 30000 ms is still taken, and one that never comes ends the wait at 30000 with a report line.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTest,
    ::testing::Values(
        WaitCase{"BeepFlagLate", SERIAL_ENUM, false, 2450, true, 2500, {"Waiting for BeepFlag...", "(over)"}, ""},
        WaitCase{
            "QuickTouchDxLate", USB_ENUM41, false, 100, true, 100, {"Waiting for QuickTouchDx...", "(over)"}, ""},
        WaitCase{"BeepFlagAtTheLastPoll",
                 SERIAL_ENUM,
                 false,
                 30000,
                 true,
                 30000,
                 {"Waiting for BeepFlag...", "(over)"},
                 ""},
        WaitCase{"BeepFlagNever",
                 SERIAL_ENUM,
                 false,
                 -1,
                 false,
                 30000,
                 {"Waiting for BeepFlag...", "(over)"},
                 "Not written (the touch driver did not write BeepFlag within 30 seconds):\n" + SERIAL_PARAMS},
        WaitCase{"QuickTouchDxNever",
                 USB_ENUM41,
                 false,
                 -1,
                 false,
                 30000,
                 {"Waiting for QuickTouchDx...", "(over)"},
                 "Not written (the touch driver did not write QuickTouchDx within 30 seconds):\n" + USB_PARAMS},
        // The key and its value come together: the key wait ends, the value is there.
        WaitCase{
            "KeyLate", SERIAL_ENUM, true, 5000, true, 5000, {"Waiting for the screen's key...", "(over)"}, ""},
        WaitCase{"KeyNever",
                 USB_ENUM41,
                 true,
                 -1,
                 false,
                 30000,
                 {"Waiting for the screen's key...", "(over)"},
                 "Not written (the key did not open within 30 seconds):\n" + USB_PARAMS},
        // Access denied: no wait at all, and the cause is named.
        WaitCase{"KeyDenied",
                 SERIAL_ENUM,
                 false,
                 0,
                 false,
                 0,
                 {},
                 texts::NOT_WRITTEN_DENIED + SERIAL_PARAMS,
                 Refusal::KEY_DENIED},
        // Missing first (waited for), then there but refusing: the wait ends at once.
        WaitCase{"KeyComesDenying",
                 USB_ENUM41,
                 true,
                 2000,
                 false,
                 2000,
                 {"Waiting for the screen's key...", "(over)"},
                 texts::NOT_WRITTEN_DENIED + USB_PARAMS,
                 Refusal::KEY_DENIED},
        WaitCase{"ValueQueryFails",
                 SERIAL_ENUM,
                 false,
                 -1,
                 false,
                 0,
                 {},
                 "Not written (BeepFlag could not be read: the key was deleted):\n" + SERIAL_PARAMS,
                 Refusal::QUERY_FAILS}),
    [](const ::testing::TestParamInfo<WaitCase>& row) { return std::string(row.param.name); });

TEST_F(WriterTest, AHidInstanceWhoseBeepFlagNeverComesIsSkippedAndReportedAndTheNextIsWritten) {
  std::string path = AddScreen(USB_ENUM41, "1");
  std::string late = AddHidInstance("a", false);
  std::string never = AddHidInstance("b", false);
  std::string ready = AddHidInstance("c");
  // Instance a gets its BeepFlag 700 ms in, while b never does and c is ready from the start.
  registry.PutValueAt(clock, clock.GetTickCount() + 700, late, "BeepFlag", reg::TYPE_DWORD, DwordBytes(1));

  EXPECT_TRUE(writer.WriteDefaults(path));

  ExpectWrites(WritesTo(late), HID_LIST, "late");
  EXPECT_TRUE(WritesTo(never).empty());
  ExpectWrites(WritesTo(ready), HID_LIST, "ready");
  // 0.7 s wait + 1 s pause, 30 s wait, 1 s pause.
  EXPECT_EQ(clock.Elapsed(), 700u + 1000u + 30000u + 1000u);
  // Two waits, for a and b; c is already ready and starts none.
  EXPECT_EQ(status.lines, (std::vector<std::string>{"Waiting for the HID device...", "(over)",
                                                    "Waiting for the HID device...", "(over)"}));
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(writer.Report().Text(),
            REPORT_HEADING + "Not written (the touch driver did not write BeepFlag within 30 seconds):\n" + never);
  EXPECT_EQ(desktop.systemParameters, DOUBLE_CLICK_SETTINGS);
  EXPECT_TRUE(registry.OpenHandles().empty());
}

// Every USB screen walks the HID instances again; one whose wait ran out is
// looked at once more, not waited for: written if its value has come since.
TEST_F(WriterTest, AStaleHidInstanceIsWaitedForOncePerRunAndWrittenOnceItsValueCame) {
  std::string first = AddScreen(USB_ENUM42, "1");
  std::string second = AddScreen(USB_ENUM41, "1");
  std::string third = AddScreen(USB_ENUM41, "2");
  std::string stale = AddHidInstance("a", false);

  EXPECT_TRUE(writer.WriteDefaults(first));
  // The first screen spends the full 30 s on the stale instance.
  EXPECT_EQ(clock.Elapsed(), 30000u);
  EXPECT_TRUE(writer.WriteDefaults(second));
  // The second screen looks once more without waiting and still finds no value.
  EXPECT_EQ(clock.Elapsed(), 30000u);  // no second wait
  EXPECT_TRUE(WritesTo(stale).empty());
  EXPECT_EQ(writer.Report().Text(),
            REPORT_HEADING + "Not written (the touch driver did not write BeepFlag within 30 seconds):\n" + stale);
  // The value arrives between screens, so the third screen writes the instance after only its
  // one-second pause.
  registry.PutDword(stale, "BeepFlag", 1);
  EXPECT_TRUE(writer.WriteDefaults(third));
  EXPECT_EQ(clock.Elapsed(), 31000u);  // the settling second before its values

  ExpectWrites(WritesTo(stale), HID_LIST, "stale");
  // Three screens, yet only one wait pair: the stale instance was waited for once in the whole
  // run.
  EXPECT_EQ(status.lines, (std::vector<std::string>{"Waiting for the HID device...", "(over)"}));
  EXPECT_TRUE(desktop.boxes.empty());
  // Written after all: the report has nothing left to say.
  EXPECT_TRUE(writer.Report().Empty());
  EXPECT_TRUE(registry.OpenHandles().empty());
}

// A HID instance whose value cannot be read (a key deleted under the
// loader) is not waited for either.
TEST_F(WriterTest, AHidInstanceThatCannotBeReadIsNotWaitedFor) {
  std::string path = AddScreen(USB_ENUM41, "1");
  std::string hid = AddHidInstance("a", false);
  // Call 1 is the screen's QuickTouchDx, present since the screen was added ready; call 2, the
  // instance's BeepFlag, fails.
  registry.FailCall(RegistryOp::QUERY_VALUE, 2, os_error::KEY_DELETED);  // after the screen's QuickTouchDx

  EXPECT_TRUE(writer.WriteDefaults(path));

  // No wait and no pause: the unreadable instance costs no virtual time.
  EXPECT_EQ(clock.Elapsed(), 0u);
  EXPECT_TRUE(WritesTo(hid).empty());
  EXPECT_EQ(writer.Report().Text(),
            REPORT_HEADING + "Not written (BeepFlag could not be read: the key was deleted):\n" + hid);
}

// ---- Access masks ----

// Forwards to the sim registry and records every key opened, with its access.
struct RecordingRegistry : IRegistry {
  explicit RecordingRegistry(SimRegistry& target) : sim(target) {}
  // Records the path and access of each open before forwarding, so the order of opens is kept.
  OsResult<KeyHandle> OpenKey(const std::string& path, std::uint32_t access) override {
    opens.push_back({path, access});
    return sim.OpenKey(path, access);
  }
  OsResult<KeyHandle> OpenSubKey(KeyHandle parent, const std::string& name, std::uint32_t access) override {
    // Subkey opens are marked "(sub)" because their name is relative to the parent key.
    opens.push_back({"(sub) " + name, access});
    return sim.OpenSubKey(parent, name, access);
  }
  // The calls other than opens pass straight through and are not recorded.
  OsResult<std::string> EnumSubKey(KeyHandle key, std::uint32_t index, std::size_t bufferSize) override {
    return sim.EnumSubKey(key, index, bufferSize);
  }
  OsResult<std::uint32_t> QueryValueType(KeyHandle key, const std::string& name) override {
    return sim.QueryValueType(key, name);
  }
  OsResult<RegistryValue> QueryValue(KeyHandle key, const std::string& name) override {
    return sim.QueryValue(key, name);
  }
  OsStatus SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                    const std::vector<std::uint8_t>& data) override {
    return sim.SetValue(key, name, type, data);
  }
  OsStatus CloseKey(KeyHandle key) override { return sim.CloseKey(key); }

  SimRegistry& sim;
  std::vector<std::pair<std::string, std::uint32_t>> opens;
};

TEST_F(WriterTest, OpensTheSettingsKeysForReadSetValueAndCreateSubKeyAndTheHidKeyForReading) {
  std::string path = AddScreen(USB_ENUM41, "1");
  AddHidInstance("a");
  RecordingRegistry recording(registry);
  // A second writer over the recording wrapper. It shares the fixture's sim registry, so the
  // screen and instance added above are seen; the fixture's own writer is not used here.
  CDefaultConfigWriter recorded(platform, recording, version);

  EXPECT_TRUE(recorded.WriteDefaults(path));

  using Open = std::pair<std::string, std::uint32_t>;
  // Three opens in this order: the screen's settings key, the HID key, then instance a's Device
  // Parameters, opened from the HID key in one relative step. The settings key and the instance's
  // key get the same mask.
  EXPECT_EQ(recording.opens,
            (std::vector<Open>{
                {Params(path), 0x2001Fu}, {HID_KEY, 0x20019u}, {"(sub) a\\Device Parameters", 0x2001Fu}}));
}

// ---- The version gate of Apply ----

struct GateCase {
  std::uint32_t major;
  std::uint32_t minor;
  bool writes;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.major << "." << c.minor; }
class ApplyGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(ApplyGateTest, WritesOnlyOnWindows2000AndXp) {
  hosttest::LoaderWorld world;
  world.version.major = GetParam().major;
  world.version.minor = GetParam().minor;
  world.files.Put(CAL_PATH, CAL_CONTENT);
  std::string path = world.AddScreen(SERIAL_ENUM, "1");
  CDefaultConfigWriter writer(world.platform, world.registry, world.version);
  // Counted before the run, so any opens during setup are not charged to Apply; an unchanged count
  // afterwards shows the gate opened nothing.
  int opensBefore = world.registry.Calls(RegistryOp::OPEN_KEY);

  EXPECT_EQ(writer.Apply(path), GetParam().writes);

  // A version that passes writes the 41 serial values and the three double-click settings, as
  // WriteDefaults does.
  EXPECT_EQ(world.registry.Writes().size(), GetParam().writes ? 41u : 0u);
  EXPECT_EQ(world.registry.Calls(RegistryOp::OPEN_KEY) == opensBefore, !GetParam().writes);
  EXPECT_EQ(world.desktop.systemParameters.size(), GetParam().writes ? 3u : 0u);
}

// Only 5.0 and 5.1 pass. 4.0 and 4.10 below, and 5.2, 6.x and 10.0 above, are refused, so the gate
// accepts exact versions rather than a lower bound.
INSTANTIATE_TEST_SUITE_P(Versions, ApplyGateTest,
                         ::testing::Values(GateCase{5, 0, true}, GateCase{5, 1, true}, GateCase{4, 0, false},
                                           GateCase{4, 10, false}, GateCase{5, 2, false}, GateCase{6, 0, false},
                                           GateCase{6, 1, false}, GateCase{10, 0, false}));

}  // namespace
}  // namespace suite
