// Reading a touch screen's monitor number from its parameters key: what
// the stored value gives (or why it gives none), the access the key is
// opened with, and the key closed again on every path.
#include "common/TouchScreenMonitor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/SimRegistry.h"

namespace suite {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string SCREEN = "SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL\\1&2a&0&0001";
const std::string PARAMETERS = SCREEN + "\\Device Parameters";

struct StoredCase {
  const char* name;
  bool key;    // the parameters key exists
  bool value;  // "WindowsMonitorNumber" exists under it
  std::uint32_t type;
  Bytes data;
  int number;
  OsError error;     // why there is no number; os_error::NONE: read
  const char* text;  // as the beam report shows it
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredValueTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValueTest, GivesTheFirstByteOfAReadableValue) {
  const StoredCase& c = GetParam();
  SimRegistry registry;
  registry.CreateKey(SCREEN + "\\Control");
  if (c.key) registry.CreateKey(PARAMETERS);
  if (c.value) registry.PutValue(PARAMETERS, "WindowsMonitorNumber", c.type, c.data);
  for (std::uint32_t access : {reg::READ, reg::ALL_ACCESS}) {
    const OsResult<int> number = ReadMonitorNumber(registry, SCREEN, access);
    EXPECT_EQ(number.Value(), c.number) << std::hex << access;
    EXPECT_EQ(number.Error(), c.error) << std::hex << access;
    EXPECT_EQ(MonitorNumberText(number), c.text) << std::hex << access;
    EXPECT_TRUE(registry.OpenHandles().empty());
  }
  EXPECT_TRUE(registry.Writes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredValueTest,
    ::testing::Values(
        StoredCase{"NoParametersKey", false, false, 0, {}, 0, os_error::FILE_NOT_FOUND, "N/A (not set)"},
        StoredCase{"NoValue", true, false, 0, {}, 0, os_error::FILE_NOT_FOUND, "N/A (not set)"},
        StoredCase{"Dword", true, true, reg::TYPE_DWORD, DwordBytes(2), 2, os_error::NONE, "2"},
        StoredCase{"DwordGivesItsLowByte", true, true, reg::TYPE_DWORD, DwordBytes(0x103), 3, os_error::NONE, "3"},
        StoredCase{"StoredZeroIsNoNumber", true, true, reg::TYPE_DWORD, DwordBytes(0), 0, os_error::NONE, "N/A"},
        StoredCase{"AnyTypeGivesItsFirstByte", true, true, reg::TYPE_BINARY, {4, 9}, 4, os_error::NONE, "4"},
        StoredCase{"TextGivesItsFirstCharactersCode", true, true, reg::TYPE_SZ, {'2', 0}, '2', os_error::NONE, "50"},
        StoredCase{"TenBytesAreRead", true, true, reg::TYPE_BINARY, Bytes(10, 5), 5, os_error::NONE, "5"},
        StoredCase{"ElevenBytesAreTooLong", true, true, reg::TYPE_BINARY, Bytes(11, 5), 0, os_error::MORE_DATA,
                   "N/A (not a monitor number)"},
        StoredCase{"EmptyValue", true, true, reg::TYPE_BINARY, {}, 0, os_error::NONE, "N/A"}),
    [](const ::testing::TestParamInfo<StoredCase>& row) { return std::string(row.param.name); });

// The key is opened with the access asked for, and only then read: a key
// that allows reading alone gives its number to a reader, not to a caller
// that asks for all access.
TEST(TouchScreenMonitorTest, TheKeyIsOpenedWithTheAccessAskedFor) {
  struct Case {
    const char* name;
    std::uint32_t denied;
    std::uint32_t access;
    int number;
    const char* text;
  };
  for (const Case& c : {Case{"read-only key, read", reg::SET_VALUE, reg::READ, 2, "2"},
                        Case{"read-only key, all access", reg::SET_VALUE, reg::ALL_ACCESS, 0, "N/A (access denied)"},
                        Case{"unreadable key, read", reg::QUERY_VALUE, reg::READ, 0, "N/A (access denied)"}}) {
    SimRegistry registry;
    registry.PutValue(PARAMETERS, "WindowsMonitorNumber", reg::TYPE_DWORD, DwordBytes(2));
    registry.DenyAccess(PARAMETERS, c.denied);
    const OsResult<int> number = ReadMonitorNumber(registry, SCREEN, c.access);
    EXPECT_EQ(number.Value(), c.number) << c.name;
    EXPECT_EQ(MonitorNumberText(number), c.text) << c.name;
    EXPECT_EQ(registry.Calls(RegistryOp::OPEN_KEY), 1) << c.name;
    EXPECT_EQ(registry.Calls(RegistryOp::CLOSE_KEY), c.number != 0 ? 1 : 0) << c.name;
    EXPECT_TRUE(registry.OpenHandles().empty()) << c.name;
  }
}

TEST(TouchScreenMonitorTest, AValueThatCannotBeReadIsNoNumberAndTheKeyIsClosed) {
  SimRegistry registry;
  registry.PutValue(PARAMETERS, "WindowsMonitorNumber", reg::TYPE_DWORD, DwordBytes(2));
  registry.FailCall(RegistryOp::QUERY_VALUE, 1, os_error::KEY_DELETED);
  const OsResult<int> failed = ReadMonitorNumber(registry, SCREEN, reg::READ);
  EXPECT_EQ(failed.Value(), 0);
  EXPECT_EQ(MonitorNumberText(failed), "N/A (error 1018)");
  EXPECT_EQ(registry.Calls(RegistryOp::CLOSE_KEY), 1);
  EXPECT_TRUE(registry.OpenHandles().empty());
  // The next read finds the number.
  EXPECT_EQ(ReadMonitorNumber(registry, SCREEN, reg::READ).Value(), 2);
}

}  // namespace
}  // namespace suite
