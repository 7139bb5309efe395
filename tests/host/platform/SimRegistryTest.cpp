// The sim registry behaves like the Windows registry where callers rely on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimClock.h"
#include "platform/sim/SimRegistry.h"

namespace suite {
namespace {

const char* const ENUM_USB = "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41";

std::vector<std::string> ListSubKeys(SimRegistry& registry, OsHandle key, std::size_t bufferSize = 255) {
  std::vector<std::string> names;
  std::string name;
  for (std::uint32_t index = 0; registry.EnumSubKey(key, index, bufferSize, &name) == reg::SUCCESS; ++index) {
    names.push_back(name);
  }
  return names;
}

TEST(SimRegistryTest, NamesIgnoreCaseAndKeepTheirSpelling) {
  SimRegistry registry;
  registry.CreateKey(std::string(ENUM_USB) + "\\Inst&One\\Control");
  registry.PutDword(std::string(ENUM_USB) + "\\Inst&One\\Device Parameters", "BeepFlag", 7);
  struct Case {
    const char* path;
    long result;
  } cases[] = {
      {"SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41", reg::SUCCESS},
      {"system\\currentcontrolset\\enum\\usb\\VID_7F3D&PID_0A41", reg::SUCCESS},
      {"SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41\\INST&ONE\\control", reg::SUCCESS},
      {"SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a42", reg::FILE_NOT_FOUND},
      {"SYSTEM\\\\CurrentControlSet", reg::FILE_NOT_FOUND},  // an empty name between backslashes
      {"\\SYSTEM", reg::FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    OsHandle key = 1234;
    EXPECT_EQ(registry.OpenKey(c.path, reg::READ, &key), c.result) << c.path;
    if (c.result == reg::SUCCESS) {
      EXPECT_NE(key, NO_HANDLE) << c.path;
      EXPECT_EQ(registry.CloseKey(key), reg::SUCCESS);
    } else {
      EXPECT_EQ(key, NO_HANDLE) << c.path;
    }
  }
  OsHandle key = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey("SYSTEM\\CURRENTCONTROLSET\\ENUM\\USB\\VID_7F3D&PID_0A41", reg::READ, &key),
            reg::SUCCESS);
  EXPECT_EQ(ListSubKeys(registry, key), std::vector<std::string>{"Inst&One"});
  OsHandle parameters = NO_HANDLE;
  ASSERT_EQ(registry.OpenSubKey(key, "inst&one\\DEVICE PARAMETERS", reg::READ, &parameters), reg::SUCCESS);
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  EXPECT_EQ(registry.QueryValue(parameters, "beepflag", &type, &data), reg::SUCCESS);
  EXPECT_EQ(type, reg::TYPE_DWORD);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{7, 0, 0, 0}));
  registry.CloseKey(parameters);
  registry.CloseKey(key);
}

TEST(SimRegistryTest, SubkeysListInNameOrderIgnoringCaseUntilNoMoreItems) {
  SimRegistry registry;
  for (const char* name : {"b2", "A1", "c0", "B1"}) registry.CreateKey(std::string("E\\") + name);
  OsHandle key = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey("e", reg::READ, &key), reg::SUCCESS);
  EXPECT_EQ(ListSubKeys(registry, key), (std::vector<std::string>{"A1", "B1", "b2", "c0"}));
  std::string name = "untouched";
  EXPECT_EQ(registry.EnumSubKey(key, 4, 255, &name), reg::NO_MORE_ITEMS);
  EXPECT_EQ(registry.EnumSubKey(key, 1000, 255, &name), reg::NO_MORE_ITEMS);
  EXPECT_EQ(name, "untouched");
  registry.CloseKey(key);
}

TEST(SimRegistryTest, ANameFitsTheEnumerationBufferOnlyWithItsTerminatingZero) {
  struct Case {
    std::size_t nameLength;
    std::size_t bufferSize;
    long result;
  } cases[] = {{254, 255, reg::SUCCESS}, {255, 255, reg::MORE_DATA}, {300, 255, reg::MORE_DATA},
               {1, 2, reg::SUCCESS},     {1, 1, reg::MORE_DATA},     {1, 0, reg::MORE_DATA}};
  for (const Case& c : cases) {
    SimRegistry registry;
    std::string instance(c.nameLength, 'x');
    registry.CreateKey("E\\" + instance);
    OsHandle key = NO_HANDLE;
    ASSERT_EQ(registry.OpenKey("E", reg::READ, &key), reg::SUCCESS);
    std::string name = "untouched";
    EXPECT_EQ(registry.EnumSubKey(key, 0, c.bufferSize, &name), c.result) << c.nameLength << "/" << c.bufferSize;
    EXPECT_EQ(name, c.result == reg::SUCCESS ? instance : "untouched");
    registry.CloseKey(key);
  }
}

TEST(SimRegistryTest, HandlesAreSmallNumbersReusedAfterClose) {
  SimRegistry registry;
  registry.CreateKey("A\\B");
  OsHandle a = NO_HANDLE, b = NO_HANDLE, again = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey("A", reg::READ, &a), reg::SUCCESS);
  ASSERT_EQ(registry.OpenSubKey(a, "B", reg::ALL_ACCESS, &b), reg::SUCCESS);
  EXPECT_NE(a, b);
  EXPECT_LT(a, 0x1000u);
  ASSERT_EQ(registry.OpenHandles().size(), 2u);
  EXPECT_EQ(registry.OpenHandles()[1].path, "A\\B");
  EXPECT_EQ(registry.OpenHandles()[1].access, reg::ALL_ACCESS);
  EXPECT_EQ(registry.CloseKey(a), reg::SUCCESS);
  // A second close of a number that is free again fails...
  EXPECT_EQ(registry.CloseKey(a), reg::INVALID_HANDLE);
  // ...but once reused, a stale close would close someone else's key.
  ASSERT_EQ(registry.OpenKey("A", reg::READ, &again), reg::SUCCESS);
  EXPECT_EQ(again, a);
  EXPECT_EQ(registry.CloseKey(b), reg::SUCCESS);
  EXPECT_EQ(registry.CloseKey(again), reg::SUCCESS);
  EXPECT_TRUE(registry.OpenHandles().empty());
  std::string name;
  EXPECT_EQ(registry.EnumSubKey(a, 0, 255, &name), reg::INVALID_HANDLE);
}

TEST(SimRegistryTest, AHandleAllowsWhatItsAccessAsked) {
  SimRegistry registry;
  registry.PutDword("K", "V", 1);
  registry.CreateKey("K\\Sub");
  struct Case {
    std::uint32_t access;
    long enumResult, queryResult, setResult;
  } cases[] = {
      {reg::READ, reg::SUCCESS, reg::SUCCESS, reg::ACCESS_DENIED},
      {reg::READ_WRITE, reg::SUCCESS, reg::SUCCESS, reg::SUCCESS},
      {reg::ALL_ACCESS, reg::SUCCESS, reg::SUCCESS, reg::SUCCESS},
      {reg::SET_VALUE, reg::ACCESS_DENIED, reg::ACCESS_DENIED, reg::SUCCESS},
      {reg::QUERY_VALUE, reg::ACCESS_DENIED, reg::SUCCESS, reg::ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    OsHandle key = NO_HANDLE;
    ASSERT_EQ(registry.OpenKey("K", c.access, &key), reg::SUCCESS);
    std::string name;
    EXPECT_EQ(registry.EnumSubKey(key, 0, 255, &name), c.enumResult) << std::hex << c.access;
    EXPECT_EQ(registry.QueryValue(key, "V", nullptr, nullptr), c.queryResult) << std::hex << c.access;
    EXPECT_EQ(registry.SetValue(key, "W", reg::TYPE_DWORD, DwordBytes(2)), c.setResult) << std::hex << c.access;
    registry.CloseKey(key);
  }
}

TEST(SimRegistryTest, ADeniedMaskFailsTheOpenThatAsksForIt) {
  SimRegistry registry;
  registry.CreateKey("K\\Device Parameters");
  registry.DenyAccess("k\\device parameters", reg::SET_VALUE);
  OsHandle key = 99;
  EXPECT_EQ(registry.OpenKey("K\\Device Parameters", reg::ALL_ACCESS, &key), reg::ACCESS_DENIED);
  EXPECT_EQ(key, NO_HANDLE);
  EXPECT_EQ(registry.OpenKey("K\\Device Parameters", reg::READ_WRITE, &key), reg::ACCESS_DENIED);
  ASSERT_EQ(registry.OpenKey("K\\Device Parameters", reg::READ, &key), reg::SUCCESS);
  registry.CloseKey(key);
  EXPECT_TRUE(registry.OpenHandles().empty());
}

TEST(SimRegistryTest, ValuesKeepTypeAndBytesAndAreReplacedInPlace) {
  SimRegistry registry;
  registry.CreateKey("K");
  OsHandle key = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey("K", reg::READ_WRITE, &key), reg::SUCCESS);
  std::vector<std::uint8_t> bounds(24, 0);
  bounds[0] = 0xAD;
  EXPECT_EQ(registry.SetValue(key, "FullScreenBounds", reg::TYPE_BINARY, bounds), reg::SUCCESS);
  EXPECT_EQ(registry.SetValue(key, "Z_ScrDx", reg::TYPE_DWORD, DwordBytes(0x10001014u)), reg::SUCCESS);
  EXPECT_EQ(registry.SetValue(key, "name", reg::TYPE_SZ, StringBytes("abc")), reg::SUCCESS);
  EXPECT_EQ(registry.SetValue(key, "FULLSCREENBOUNDS", reg::TYPE_DWORD, DwordBytes(1)), reg::SUCCESS);
  EXPECT_EQ(registry.ValueNames("K"), (std::vector<std::string>{"FullScreenBounds", "Z_ScrDx", "name"}));
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  ASSERT_EQ(registry.QueryValue(key, "z_scrdx", &type, &data), reg::SUCCESS);
  EXPECT_EQ(type, reg::TYPE_DWORD);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{0x14, 0x10, 0x00, 0x10}));
  ASSERT_EQ(registry.QueryValue(key, "name", &type, nullptr), reg::SUCCESS);  // presence only
  EXPECT_EQ(type, reg::TYPE_SZ);
  EXPECT_EQ(registry.GetValue("K", "name")->data, (std::vector<std::uint8_t>{'a', 'b', 'c', 0}));
  EXPECT_EQ(registry.GetValue("K", "FullScreenBounds")->type, reg::TYPE_DWORD);
  EXPECT_EQ(registry.QueryValue(key, "Missing", &type, &data), reg::FILE_NOT_FOUND);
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
      {RegistryOp::OPEN_KEY, 2, reg::ACCESS_DENIED},  {RegistryOp::OPEN_SUB_KEY, 1, reg::FILE_NOT_FOUND},
      {RegistryOp::ENUM_SUB_KEY, 2, reg::MORE_DATA},  {RegistryOp::QUERY_VALUE, 1, reg::ACCESS_DENIED},
      {RegistryOp::SET_VALUE, 2, reg::ACCESS_DENIED}, {RegistryOp::CLOSE_KEY, 1, reg::INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    SimRegistry registry;
    registry.PutDword("K\\A", "V", 1);
    registry.CreateKey("K\\B");
    registry.FailCall(c.op, c.nth, c.code);
    std::vector<long> results;
    for (int round = 0; round < 3; ++round) {
      OsHandle key = NO_HANDLE, sub = NO_HANDLE;
      std::string name;
      long open = registry.OpenKey("K", reg::ALL_ACCESS, &key);
      long openSub = registry.OpenSubKey(key, "A", reg::ALL_ACCESS, &sub);
      long list = registry.EnumSubKey(key, 1, 255, &name);
      long query = registry.QueryValue(sub, "V", nullptr, nullptr);
      long set = registry.SetValue(sub, "W", reg::TYPE_DWORD, DwordBytes(static_cast<std::uint32_t>(round)));
      long closeSub = registry.CloseKey(sub);
      long close = registry.CloseKey(key);
      long byOp[] = {open, openSub, list, query, set, closeSub};
      // Only the chosen call of the chosen operation fails.
      EXPECT_EQ(byOp[static_cast<int>(c.op)], round + 1 == c.nth ? c.code : reg::SUCCESS)
          << static_cast<int>(c.op) << " round " << round;
      (void)close;
    }
    EXPECT_EQ(registry.Calls(c.op), 3 + (c.op == RegistryOp::CLOSE_KEY ? 3 : 0));
    // A failing close still closes; a failed open leaves nothing open.
    EXPECT_TRUE(registry.OpenHandles().empty()) << static_cast<int>(c.op);
  }
}

TEST(SimRegistryTest, KeysAndValuesAppearAtTheirVirtualTime) {
  SimClock clock(5000);
  SimRegistry registry;
  const std::string parameters = std::string(ENUM_USB) + "\\1\\Device Parameters";
  registry.CreateKeyAt(clock, 5300, parameters);
  registry.PutValueAt(clock, 5750, parameters, "QuickTouchDx", reg::TYPE_DWORD, DwordBytes(0));
  OsHandle key = NO_HANDLE;
  while (registry.OpenKey(parameters, reg::READ_WRITE, &key) != reg::SUCCESS) clock.Sleep(100);
  EXPECT_EQ(clock.GetTickCount(), 5300u);
  while (registry.QueryValue(key, "QuickTouchDx", nullptr, nullptr) != reg::SUCCESS) clock.Sleep(100);
  EXPECT_EQ(clock.GetTickCount(), 5800u);
  registry.CloseKey(key);
}

TEST(SimRegistryTest, AKeyDeletedWhileOpenAnswersKeyDeleted) {
  SimRegistry registry;
  registry.PutDword("E\\Inst\\Control", "V", 1);
  OsHandle control = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey("E\\Inst\\Control", reg::READ, &control), reg::SUCCESS);
  EXPECT_TRUE(registry.DeleteKey("e\\inst"));
  EXPECT_FALSE(registry.KeyExists("E\\Inst\\Control"));
  EXPECT_TRUE(registry.KeyExists("E"));
  EXPECT_EQ(registry.QueryValue(control, "V", nullptr, nullptr), reg::KEY_DELETED);
  EXPECT_EQ(registry.CloseKey(control), reg::SUCCESS);
  EXPECT_FALSE(registry.DeleteKey("E\\Inst"));
}

}  // namespace
}  // namespace suite
