// The sim registry behaves like the Windows registry where callers rely on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimClock.h"
#include "platform/sim/SimRegistry.h"

namespace suite {
namespace {

const char* const kEnumUsb = "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41";

std::vector<std::string> ListSubKeys(SimRegistry& registry, OsHandle key, std::size_t bufferSize = 255) {
  std::vector<std::string> names;
  std::string name;
  for (std::uint32_t index = 0; registry.EnumSubKey(key, index, bufferSize, &name) == reg::kSuccess; ++index) {
    names.push_back(name);
  }
  return names;
}

TEST(SimRegistryTest, NamesIgnoreCaseAndKeepTheirSpelling) {
  SimRegistry registry;
  registry.CreateKey(std::string(kEnumUsb) + "\\Inst&One\\Control");
  registry.PutDword(std::string(kEnumUsb) + "\\Inst&One\\Device Parameters", "BeepFlag", 7);
  struct Case {
    const char* path;
    long result;
  } cases[] = {
      {"SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41", reg::kSuccess},
      {"system\\currentcontrolset\\enum\\usb\\VID_7F3D&PID_0A41", reg::kSuccess},
      {"SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41\\INST&ONE\\control", reg::kSuccess},
      {"SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a42", reg::kFileNotFound},
      {"SYSTEM\\\\CurrentControlSet", reg::kFileNotFound},  // an empty name between backslashes
      {"\\SYSTEM", reg::kFileNotFound},
  };
  for (const Case& c : cases) {
    OsHandle key = 1234;
    EXPECT_EQ(registry.OpenKey(c.path, reg::kKeyRead, &key), c.result) << c.path;
    if (c.result == reg::kSuccess) {
      EXPECT_NE(key, kNoHandle) << c.path;
      EXPECT_EQ(registry.CloseKey(key), reg::kSuccess);
    } else {
      EXPECT_EQ(key, kNoHandle) << c.path;
    }
  }
  OsHandle key = kNoHandle;
  ASSERT_EQ(registry.OpenKey("SYSTEM\\CURRENTCONTROLSET\\ENUM\\USB\\VID_7F3D&PID_0A41", reg::kKeyRead, &key),
            reg::kSuccess);
  EXPECT_EQ(ListSubKeys(registry, key), std::vector<std::string>{"Inst&One"});
  OsHandle parameters = kNoHandle;
  ASSERT_EQ(registry.OpenSubKey(key, "inst&one\\DEVICE PARAMETERS", reg::kKeyRead, &parameters), reg::kSuccess);
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  EXPECT_EQ(registry.QueryValue(parameters, "beepflag", &type, &data), reg::kSuccess);
  EXPECT_EQ(type, reg::kTypeDword);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{7, 0, 0, 0}));
  registry.CloseKey(parameters);
  registry.CloseKey(key);
}

TEST(SimRegistryTest, SubkeysListInNameOrderIgnoringCaseUntilNoMoreItems) {
  SimRegistry registry;
  for (const char* name : {"b2", "A1", "c0", "B1"}) registry.CreateKey(std::string("E\\") + name);
  OsHandle key = kNoHandle;
  ASSERT_EQ(registry.OpenKey("e", reg::kKeyRead, &key), reg::kSuccess);
  EXPECT_EQ(ListSubKeys(registry, key), (std::vector<std::string>{"A1", "B1", "b2", "c0"}));
  std::string name = "untouched";
  EXPECT_EQ(registry.EnumSubKey(key, 4, 255, &name), reg::kNoMoreItems);
  EXPECT_EQ(registry.EnumSubKey(key, 1000, 255, &name), reg::kNoMoreItems);
  EXPECT_EQ(name, "untouched");
  registry.CloseKey(key);
}

TEST(SimRegistryTest, ANameFitsTheEnumerationBufferOnlyWithItsTerminatingZero) {
  struct Case {
    std::size_t nameLength;
    std::size_t bufferSize;
    long result;
  } cases[] = {{254, 255, reg::kSuccess}, {255, 255, reg::kMoreData}, {300, 255, reg::kMoreData},
               {1, 2, reg::kSuccess},     {1, 1, reg::kMoreData},     {1, 0, reg::kMoreData}};
  for (const Case& c : cases) {
    SimRegistry registry;
    std::string instance(c.nameLength, 'x');
    registry.CreateKey("E\\" + instance);
    OsHandle key = kNoHandle;
    ASSERT_EQ(registry.OpenKey("E", reg::kKeyRead, &key), reg::kSuccess);
    std::string name = "untouched";
    EXPECT_EQ(registry.EnumSubKey(key, 0, c.bufferSize, &name), c.result) << c.nameLength << "/" << c.bufferSize;
    EXPECT_EQ(name, c.result == reg::kSuccess ? instance : "untouched");
    registry.CloseKey(key);
  }
}

TEST(SimRegistryTest, HandlesAreSmallNumbersReusedAfterClose) {
  SimRegistry registry;
  registry.CreateKey("A\\B");
  OsHandle a = kNoHandle, b = kNoHandle, again = kNoHandle;
  ASSERT_EQ(registry.OpenKey("A", reg::kKeyRead, &a), reg::kSuccess);
  ASSERT_EQ(registry.OpenSubKey(a, "B", reg::kKeyAllAccess, &b), reg::kSuccess);
  EXPECT_NE(a, b);
  EXPECT_LT(a, 0x1000u);
  ASSERT_EQ(registry.OpenHandles().size(), 2u);
  EXPECT_EQ(registry.OpenHandles()[1].path, "A\\B");
  EXPECT_EQ(registry.OpenHandles()[1].access, reg::kKeyAllAccess);
  EXPECT_EQ(registry.CloseKey(a), reg::kSuccess);
  // A second close of a number that is free again fails...
  EXPECT_EQ(registry.CloseKey(a), reg::kInvalidHandle);
  // ...but once reused, a stale close would close someone else's key.
  ASSERT_EQ(registry.OpenKey("A", reg::kKeyRead, &again), reg::kSuccess);
  EXPECT_EQ(again, a);
  EXPECT_EQ(registry.CloseKey(b), reg::kSuccess);
  EXPECT_EQ(registry.CloseKey(again), reg::kSuccess);
  EXPECT_TRUE(registry.OpenHandles().empty());
  std::string name;
  EXPECT_EQ(registry.EnumSubKey(a, 0, 255, &name), reg::kInvalidHandle);
}

TEST(SimRegistryTest, AHandleAllowsWhatItsAccessAsked) {
  SimRegistry registry;
  registry.PutDword("K", "V", 1);
  registry.CreateKey("K\\Sub");
  struct Case {
    std::uint32_t access;
    long enumResult, queryResult, setResult;
  } cases[] = {
      {reg::kKeyRead, reg::kSuccess, reg::kSuccess, reg::kAccessDenied},
      {reg::kKeyReadWrite, reg::kSuccess, reg::kSuccess, reg::kSuccess},
      {reg::kKeyAllAccess, reg::kSuccess, reg::kSuccess, reg::kSuccess},
      {reg::kKeySetValue, reg::kAccessDenied, reg::kAccessDenied, reg::kSuccess},
      {reg::kKeyQueryValue, reg::kAccessDenied, reg::kSuccess, reg::kAccessDenied},
  };
  for (const Case& c : cases) {
    OsHandle key = kNoHandle;
    ASSERT_EQ(registry.OpenKey("K", c.access, &key), reg::kSuccess);
    std::string name;
    EXPECT_EQ(registry.EnumSubKey(key, 0, 255, &name), c.enumResult) << std::hex << c.access;
    EXPECT_EQ(registry.QueryValue(key, "V", nullptr, nullptr), c.queryResult) << std::hex << c.access;
    EXPECT_EQ(registry.SetValue(key, "W", reg::kTypeDword, DwordBytes(2)), c.setResult) << std::hex << c.access;
    registry.CloseKey(key);
  }
}

TEST(SimRegistryTest, ADeniedMaskFailsTheOpenThatAsksForIt) {
  SimRegistry registry;
  registry.CreateKey("K\\Device Parameters");
  registry.DenyAccess("k\\device parameters", reg::kKeySetValue);
  OsHandle key = 99;
  EXPECT_EQ(registry.OpenKey("K\\Device Parameters", reg::kKeyAllAccess, &key), reg::kAccessDenied);
  EXPECT_EQ(key, kNoHandle);
  EXPECT_EQ(registry.OpenKey("K\\Device Parameters", reg::kKeyReadWrite, &key), reg::kAccessDenied);
  ASSERT_EQ(registry.OpenKey("K\\Device Parameters", reg::kKeyRead, &key), reg::kSuccess);
  registry.CloseKey(key);
  EXPECT_TRUE(registry.OpenHandles().empty());
}

TEST(SimRegistryTest, ValuesKeepTypeAndBytesAndAreReplacedInPlace) {
  SimRegistry registry;
  registry.CreateKey("K");
  OsHandle key = kNoHandle;
  ASSERT_EQ(registry.OpenKey("K", reg::kKeyReadWrite, &key), reg::kSuccess);
  std::vector<std::uint8_t> bounds(24, 0);
  bounds[0] = 0xAD;
  EXPECT_EQ(registry.SetValue(key, "FullScreenBounds", reg::kTypeBinary, bounds), reg::kSuccess);
  EXPECT_EQ(registry.SetValue(key, "Z_ScrDx", reg::kTypeDword, DwordBytes(0x10001014u)), reg::kSuccess);
  EXPECT_EQ(registry.SetValue(key, "name", reg::kTypeSz, StringBytes("abc")), reg::kSuccess);
  EXPECT_EQ(registry.SetValue(key, "FULLSCREENBOUNDS", reg::kTypeDword, DwordBytes(1)), reg::kSuccess);
  EXPECT_EQ(registry.ValueNames("K"), (std::vector<std::string>{"FullScreenBounds", "Z_ScrDx", "name"}));
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  ASSERT_EQ(registry.QueryValue(key, "z_scrdx", &type, &data), reg::kSuccess);
  EXPECT_EQ(type, reg::kTypeDword);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{0x14, 0x10, 0x00, 0x10}));
  ASSERT_EQ(registry.QueryValue(key, "name", &type, nullptr), reg::kSuccess);  // presence only
  EXPECT_EQ(type, reg::kTypeSz);
  EXPECT_EQ(registry.GetValue("K", "name")->data, (std::vector<std::uint8_t>{'a', 'b', 'c', 0}));
  EXPECT_EQ(registry.GetValue("K", "FullScreenBounds")->type, reg::kTypeDword);
  EXPECT_EQ(registry.QueryValue(key, "Missing", &type, &data), reg::kFileNotFound);
  EXPECT_TRUE(data.empty());
  ASSERT_EQ(registry.Writes().size(), 4u);
  EXPECT_EQ(registry.Writes()[1].path, "K");
  EXPECT_EQ(registry.Writes()[1].name, "Z_ScrDx");
  registry.CloseKey(key);
}

TEST(SimRegistryTest, TheNthCallOfAnOperationFailsWithTheGivenCode) {
  struct Case {
    RegistryOp op;
    int nth;
    long code;
  } cases[] = {
      {RegistryOp::kOpenKey, 2, reg::kAccessDenied},   {RegistryOp::kOpenSubKey, 1, reg::kFileNotFound},
      {RegistryOp::kEnumSubKey, 2, reg::kMoreData},    {RegistryOp::kQueryValue, 1, reg::kAccessDenied},
      {RegistryOp::kSetValue, 2, reg::kAccessDenied},  {RegistryOp::kCloseKey, 1, reg::kInvalidHandle},
  };
  for (const Case& c : cases) {
    SimRegistry registry;
    registry.PutDword("K\\A", "V", 1);
    registry.CreateKey("K\\B");
    registry.FailCall(c.op, c.nth, c.code);
    std::vector<long> results;
    for (int round = 0; round < 3; ++round) {
      OsHandle key = kNoHandle, sub = kNoHandle;
      std::string name;
      long open = registry.OpenKey("K", reg::kKeyAllAccess, &key);
      long openSub = registry.OpenSubKey(key, "A", reg::kKeyAllAccess, &sub);
      long list = registry.EnumSubKey(key, 1, 255, &name);
      long query = registry.QueryValue(sub, "V", nullptr, nullptr);
      long set = registry.SetValue(sub, "W", reg::kTypeDword, DwordBytes(static_cast<std::uint32_t>(round)));
      long closeSub = registry.CloseKey(sub);
      long close = registry.CloseKey(key);
      long byOp[] = {open, openSub, list, query, set, closeSub};
      // Only the chosen call of the chosen operation fails.
      EXPECT_EQ(byOp[static_cast<int>(c.op)], round + 1 == c.nth ? c.code : reg::kSuccess)
          << static_cast<int>(c.op) << " round " << round;
      (void)close;
    }
    EXPECT_EQ(registry.Calls(c.op), 3 + (c.op == RegistryOp::kCloseKey ? 3 : 0));
    // A failing close still closes; a failed open leaves nothing open.
    EXPECT_TRUE(registry.OpenHandles().empty()) << static_cast<int>(c.op);
  }
}

TEST(SimRegistryTest, KeysAndValuesAppearAtTheirVirtualTime) {
  SimClock clock(5000);
  SimRegistry registry;
  const std::string parameters = std::string(kEnumUsb) + "\\1\\Device Parameters";
  registry.CreateKeyAt(clock, 5300, parameters);
  registry.PutValueAt(clock, 5750, parameters, "QuickTouchDx", reg::kTypeDword, DwordBytes(0));
  OsHandle key = kNoHandle;
  while (registry.OpenKey(parameters, reg::kKeyReadWrite, &key) != reg::kSuccess) clock.Sleep(100);
  EXPECT_EQ(clock.GetTickCount(), 5300u);
  while (registry.QueryValue(key, "QuickTouchDx", nullptr, nullptr) != reg::kSuccess) clock.Sleep(100);
  EXPECT_EQ(clock.GetTickCount(), 5800u);
  registry.CloseKey(key);
}

TEST(SimRegistryTest, AKeyDeletedWhileOpenAnswersKeyDeleted) {
  SimRegistry registry;
  registry.PutDword("E\\Inst\\Control", "V", 1);
  OsHandle control = kNoHandle;
  ASSERT_EQ(registry.OpenKey("E\\Inst\\Control", reg::kKeyRead, &control), reg::kSuccess);
  EXPECT_TRUE(registry.DeleteKey("e\\inst"));
  EXPECT_FALSE(registry.KeyExists("E\\Inst\\Control"));
  EXPECT_TRUE(registry.KeyExists("E"));
  EXPECT_EQ(registry.QueryValue(control, "V", nullptr, nullptr), reg::kKeyDeleted);
  EXPECT_EQ(registry.CloseKey(control), reg::kSuccess);
  EXPECT_FALSE(registry.DeleteKey("E\\Inst"));
}

}  // namespace
}  // namespace suite
