// Reading bbmcfg.txt: key matching, value conversion, limits and defaults.
#include "common/MonitorSettings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/KeyValueFile.h"
#include "platform/sim/SimFileSystem.h"

namespace suite {
namespace {

using namespace std::string_literals;

// Values one case expects after Load: polling interval, contiguous beams and the two flags, which
// the test compares with the four getters.
struct Expected {
  int polling;
  int contiguous;
  bool live;
  bool automatic;
};

// One row of the table; name becomes the gtest case name through the lambda at the end of the
// instantiation, content is written verbatim as bbmcfg.txt, and settings are what the four getters
// must return.
struct LoadCase {
  const char* name;
  std::string content;
  Expected settings;
};
// gtest prints a failing parameter through PrintTo; printing only the name keeps a megabyte or
// binary content out of the failure message.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class MonitorSettingsLoadTest : public ::testing::TestWithParam<LoadCase> {};

// Each case uses a fresh simulated file system holding only bbmcfg.txt, so nothing leaks between
// rows; the last check expects Load to have closed every handle it opened, also for binary, huge
// or comment-only files.
TEST_P(MonitorSettingsLoadTest, ReadsLikeTheMonitor) {
  const LoadCase& c = GetParam();
  SimFileSystem files;
  files.Put("bbmcfg.txt", c.content);
  CMonitorSettings settings(files);
  EXPECT_TRUE(settings.Load());
  EXPECT_EQ(settings.GetPollingInterval(), c.settings.polling);
  EXPECT_EQ(settings.GetContiguousBeams(), c.settings.contiguous);
  EXPECT_EQ(settings.GetLiveUpdate(), c.settings.live);
  EXPECT_EQ(settings.GetAutomaticReset(), c.settings.automatic);
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// The values a CMonitorSettings holds before any Load (checked by DefaultsBeforeLoad), expected
// wherever no line of the file applies.
const Expected DEFAULTS{1, 1, false, false};

// Worked rules the rows fix: polling 0 gives 1 and 150 gives 99; a 20-digit number saturates in
// ParseDecimal and is then limited to 99; Live Update 2 reads as on and -1 as off; keys match
// case-insensitively on their leading name, so "pollingfoo" sets polling, but "p", a leading space
// or an empty key do not; "automatic polling" sets only the automatic flag; CR, LF, CRLF and CR CR
// LF each end a line; later lines override earlier ones.
INSTANTIATE_TEST_SUITE_P(
    Files, MonitorSettingsLoadTest,
    ::testing::Values(
        LoadCase{
            "AsTheConfiguratorWrites",
            "Polling Interval= 5\r\nContiguous Beams= 3\r\nLive Update= 1\r\nAutomatic beam fail reset= 1\r\n",
            {5, 3, true, true}},
        LoadCase{"BareLfLines", "Polling Interval= 6\nContiguous Beams= 4\n", {6, 4, false, false}},
        LoadCase{"PollingZeroGivesOne", "Polling Interval= 0\r\n", {1, 1, false, false}},
        LoadCase{"Polling150GivesNinetyNine", "Polling Interval= 150\r\n", {99, 1, false, false}},
        LoadCase{"ContiguousNegativeGivesOne", "Contiguous Beams= -5\r\n", {1, 1, false, false}},
        LoadCase{"DigitsThenLetters", "Contiguous Beams= 5abc\r\n", {1, 5, false, false}},
        LoadCase{"LiveTwoIsOn", "Live Update= 2\r\n", {1, 1, true, false}},
        LoadCase{"LiveMinusOneIsOff", "Live Update= -1\r\n", {1, 1, false, false}},
        LoadCase{"LettersOnlyAreZero", "Live Update= on\r\nAutomatic beam fail reset= yes\r\n", DEFAULTS},
        LoadCase{"CapitalKeys", "POLLING INTERVAL= 7\r\n", {7, 1, false, false}},
        LoadCase{"SpacesAroundEquals", "Polling Interval = 5\r\n", {5, 1, false, false}},
        LoadCase{"LeadingSpaceIgnored", " Polling Interval= 5\r\n", DEFAULTS},
        LoadCase{"NothingAfterEqualsIgnored", "Polling Interval=\r\n", DEFAULTS},
        LoadCase{
            "SingleSpaceAfterEqualsIsZero", "Polling Interval= \r\nContiguous Beams= 9\r\n", {1, 9, false, false}},
        LoadCase{"ManySpacesThenNumber", "Contiguous Beams=     8\r\n", {1, 8, false, false}},
        LoadCase{"CommentSkipped", "; Polling Interval= 9\r\n", DEFAULTS},
        LoadCase{"LaterLineOverrides", "Contiguous Beams= 2\r\nContiguous Beams= 6\r\n", {1, 6, false, false}},
        LoadCase{"EmptyFile", "", DEFAULTS}, LoadCase{"OnlyComments", ";a\r\n;b\r\n", DEFAULTS},
        LoadCase{"KeyMayGoOnAfterName", "pollingfoo=4\r\nlivelihood=1\r\n", {4, 1, true, false}},
        LoadCase{"OneCharacterKeyIsEmpty", "p=4\r\n", DEFAULTS},
        LoadCase{"EqualsFirstIsEmptyKey", "=4\r\n", DEFAULTS},
        LoadCase{"NoEqualsIgnored", "polling 4\r\n", DEFAULTS},
        LoadCase{"FirstMatchingNameWins", "automatic polling=1\r\n", {1, 1, false, true}},
        LoadCase{"OverflowClampsToLimit", "Polling Interval= 99999999999999999999\r\n", {99, 1, false, false}},
        LoadCase{"NegativeOverflowClamps", "Live Update= -99999999999999999999\r\n", DEFAULTS},
        LoadCase{"SignAndTabAllowed", "Contiguous Beams=\t+12\r\n", {1, 12, false, false}},
        LoadCase{"TrailingTextStays", "Contiguous Beams= 4 beams\r\n", {1, 4, false, false}},
        LoadCase{"LastLineWithoutLf", "Polling Interval= 3\r\nContiguous Beams= 7", {3, 7, false, false}},
        // Every line ending the configurator reads ends a line here too.
        LoadCase{"LfEndings", "Polling Interval= 3\nContiguous Beams= 7\nLive Update= 1\n", {3, 7, true, false}},
        LoadCase{"CrEndings",
                 "Polling Interval= 3\rContiguous Beams= 7\rAutomatic beam fail reset= 1\r",
                 {3, 7, false, true}},
        LoadCase{"CrEndingsLastWithoutCr", "Polling Interval= 3\rLive Update= 1", {3, 1, true, false}},
        LoadCase{"CrCrLfIsOneEnding", "Polling Interval= 3\r\r\nContiguous Beams= 7\r\r\n", {3, 7, false, false}},
        LoadCase{"MixedEndings",
                 "Polling Interval= 3\r\nContiguous Beams= 7\rLive Update= 1\nAutomatic= 1\r",
                 {3, 7, true, true}},
        // A comment ends at its lone CR: the key after it counts.
        LoadCase{"CommentEndsAtCr", "; Polling Interval= 9\rPolling Interval= 4\r", {4, 1, false, false}},
        LoadCase{"BlankCrLinesSkipped", "\r\r\rContiguous Beams= 5\r\r", {1, 5, false, false}},
        LoadCase{"NulAndBinaryBytes", "\0\xff\r\nContiguous Beams= 4\0 5\r\n"s, {1, 4, false, false}},
        LoadCase{"MegabyteLine", std::string(1 << 20, 'x') + "\r\nPolling Interval= 8\r\n", {8, 1, false, false}}),
    [](const ::testing::TestParamInfo<LoadCase>& row) { return std::string(row.param.name); });

// The configurator edits the file the monitor reads: whatever line endings
// it was saved with, both programs read the same number for every key.
TEST(MonitorSettingsTest, ReadsTheSameValuesAsTheConfiguratorWhateverTheLineEndings) {
  // Exactly the four keys the monitor reads, each with the value written after "=" including its
  // leading space.
  const char* const keys[] = {"Polling Interval", "Contiguous Beams", "Live Update", "Automatic beam fail reset"};
  const char* const values[] = {" 5", " 3", " 1", " 1"};
  // CR CR LF is included because it must count as one line ending for both readers, not as an
  // extra empty line.
  for (const char* ending : {"\n", "\r\n", "\r", "\r\r\n"}) {
    // Names the ending under test in any failure message from this pass of the loop.
    SCOPED_TRACE(::testing::PrintToString(std::string(ending)));
    std::string content;
    for (std::size_t i = 0; i < 4; ++i) content += std::string(keys[i]) + "=" + values[i] + ending;
    SimFileSystem files;
    files.Put("bbmcfg.txt", content);
    CMonitorSettings settings(files);
    ASSERT_TRUE(settings.Load());
    // Flags become 0 or 1 so all four readings compare as int32 with ParseDecimal of the
    // configurator's text.
    const std::int32_t read[] = {settings.GetPollingInterval(), settings.GetContiguousBeams(),
                                 settings.GetLiveUpdate() ? 1 : 0, settings.GetAutomaticReset() ? 1 : 0};
    CKeyValueFile configuratorFile(files);
    for (std::size_t i = 0; i < 4; ++i) {
      std::string value;
      // ASSERT ends the test if the configurator finds no value, since comparing an empty string
      // would only add noise.
      ASSERT_EQ(configuratorFile.GetValue("bbmcfg.txt", keys[i], value), CKeyValueFile::Found::VALUE) << keys[i];
      // Both programs must agree with each other, and with the written number; 5, 3, 1, 1 all lie
      // within the limits, so no clamping hides a difference.
      EXPECT_EQ(ParseDecimal(value), read[i]) << keys[i];
      EXPECT_EQ(read[i], ParseDecimal(values[i])) << keys[i];
    }
  }
}

// No file is put and Load is never called: these are the constructor's values.
TEST(MonitorSettingsTest, DefaultsBeforeLoad) {
  SimFileSystem files;
  CMonitorSettings settings(files);
  EXPECT_EQ(settings.GetPollingInterval(), 1);
  EXPECT_EQ(settings.GetContiguousBeams(), 1);
  EXPECT_FALSE(settings.GetLiveUpdate());
  EXPECT_FALSE(settings.GetAutomaticReset());
}

// Two ways to fail: a settings object whose file system has no bbmcfg.txt keeps its defaults, and
// a later Load whose open fails keeps the polling value 4 from the first, successful Load.
TEST(MonitorSettingsTest, MissingFileKeepsValuesAndFails) {
  SimFileSystem files;
  files.Put("bbmcfg.txt", "Polling Interval= 4\r\n");
  CMonitorSettings settings(files);
  ASSERT_TRUE(settings.Load());
  SimFileSystem empty;
  CMonitorSettings fresh(empty);
  EXPECT_FALSE(fresh.Load());
  EXPECT_EQ(fresh.GetPollingInterval(), 1);
  // A second Load that cannot open the file keeps what the first read.
  files.FailCall(FileOp::OPEN_READ);
  EXPECT_FALSE(settings.Load());
  EXPECT_EQ(settings.GetPollingInterval(), 4);
}

// The first line is 21 bytes, well before the read failure at byte 5000, so polling becomes 4; the
// 10000 semicolons push the Contiguous line past that point, so it stays 1 and Load reports false,
// yet still closes its handle.
TEST(MonitorSettingsTest, ReadErrorMidwayKeepsWhatWasRead) {
  SimFileSystem files;
  std::string first = "Polling Interval= 4\r\n";
  files.Put("bbmcfg.txt", first + std::string(10000, ';') + "\r\nContiguous Beams= 6\r\n");
  files.FailReadsFrom("bbmcfg.txt", 5000);
  CMonitorSettings settings(files);
  EXPECT_FALSE(settings.Load());
  EXPECT_EQ(settings.GetPollingInterval(), 4);
  EXPECT_EQ(settings.GetContiguousBeams(), 1);
  EXPECT_EQ(files.OpenHandles(), 0u);
}

// Load does not merge: Live Update, set by the first file, is back to off after a second file that
// does not name it.
TEST(MonitorSettingsTest, ReloadStartsFromDefaults) {
  SimFileSystem files;
  files.Put("bbmcfg.txt", "Live Update= 1\r\n");
  CMonitorSettings settings(files);
  ASSERT_TRUE(settings.Load());
  ASSERT_TRUE(settings.GetLiveUpdate());
  files.Put("bbmcfg.txt", "Polling Interval= 2\r\n");
  ASSERT_TRUE(settings.Load());
  EXPECT_FALSE(settings.GetLiveUpdate());
  EXPECT_EQ(settings.GetPollingInterval(), 2);
}

// Rules shown: leading whitespace (space, \t, \n, \v, \f, \r) and one sign are skipped; conversion
// stops at the first non-digit; no digits gives 0; 2147483648 saturates to 2147483647 and
// -2147483649 to INT32_MIN.
TEST(ParseDecimalTest, ConvertsLikeStrtolWithin32Bits) {
  struct {
    const char* text;
    std::int32_t value;
  } cases[] = {{"42", 42},
               {"  -17x", -17},
               {"+3", 3},
               {"", 0},
               {"-", 0},
               {"abc", 0},
               {"2147483647", 2147483647},
               {"2147483648", 2147483647},
               {"-2147483648", INT32_MIN},
               {"-2147483649", INT32_MIN},
               {"\v\f\r\n\t 9", 9},
               {"0009", 9}};
  // The input text is streamed with each failure so the failing row is named.
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace suite
