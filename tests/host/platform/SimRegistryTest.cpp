// The sim registry's own controls: what it records, the faults it plans and
// the keys it makes appear in virtual time. What it shares with the Windows
// registry is the port's contract (tests/contract).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimClock.h"
#include "platform/sim/SimRegistry.h"

namespace suite {
namespace {

const char* const ENUM_USB = "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41";

// The sim lists its open keys (with the path and the access asked), which
// tests use to find keys left open. Closing twice and the reuse of a closed
// handle are the port's contract (tests/contract).
TEST(SimRegistryTest, OpenKeysAreListedWithPathAndAccessUntilClosed) {
  SimRegistry registry;
  registry.CreateKey("A\\B");
  KeyHandle a = NO_HANDLE, b = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey("A", reg::READ, &a), reg::SUCCESS);
  ASSERT_EQ(registry.OpenSubKey(a, "B", reg::ALL_ACCESS, &b), reg::SUCCESS);
  EXPECT_LT(a.Value(), 0x1000u);
  ASSERT_EQ(registry.OpenHandles().size(), 2u);
  EXPECT_EQ(registry.OpenHandles()[1].path, "A\\B");
  EXPECT_EQ(registry.OpenHandles()[1].access, reg::ALL_ACCESS);
  EXPECT_EQ(registry.CloseKey(a), reg::SUCCESS);
  EXPECT_EQ(registry.CloseKey(b), reg::SUCCESS);
  EXPECT_TRUE(registry.OpenHandles().empty());
}

TEST(SimRegistryTest, ADeniedMaskFailsTheOpenThatAsksForIt) {
  SimRegistry registry;
  registry.CreateKey("K\\Device Parameters");
  registry.DenyAccess("k\\device parameters", reg::SET_VALUE);
  KeyHandle key{99};
  EXPECT_EQ(registry.OpenKey("K\\Device Parameters", reg::ALL_ACCESS, &key), reg::ACCESS_DENIED);
  EXPECT_EQ(key, NO_HANDLE);
  EXPECT_EQ(registry.OpenKey("K\\Device Parameters", reg::READ_WRITE, &key), reg::ACCESS_DENIED);
  ASSERT_EQ(registry.OpenKey("K\\Device Parameters", reg::READ, &key), reg::SUCCESS);
  registry.CloseKey(key);
  EXPECT_TRUE(registry.OpenHandles().empty());
}

// The sim keeps a value's first spelling and its place among the key's
// values, and records every write; the bytes and types are the port's
// contract (tests/contract).
TEST(SimRegistryTest, ValuesAreListedInWritingOrderAndEveryWriteIsRecorded) {
  SimRegistry registry;
  registry.CreateKey("K");
  KeyHandle key = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey("K", reg::READ_WRITE, &key), reg::SUCCESS);
  EXPECT_EQ(registry.SetValue(key, "FullScreenBounds", reg::TYPE_BINARY, std::vector<std::uint8_t>(24, 0)),
            reg::SUCCESS);
  EXPECT_EQ(registry.SetValue(key, "Z_ScrDx", reg::TYPE_DWORD, DwordBytes(0x10001014u)), reg::SUCCESS);
  EXPECT_EQ(registry.SetValue(key, "name", reg::TYPE_SZ, StringBytes("abc")), reg::SUCCESS);
  EXPECT_EQ(registry.SetValue(key, "FULLSCREENBOUNDS", reg::TYPE_DWORD, DwordBytes(1)), reg::SUCCESS);
  EXPECT_EQ(registry.ValueNames("K"), (std::vector<std::string>{"FullScreenBounds", "Z_ScrDx", "name"}));
  EXPECT_EQ(registry.GetValue("K", "name")->data, (std::vector<std::uint8_t>{'a', 'b', 'c', 0}));
  EXPECT_EQ(registry.GetValue("K", "FullScreenBounds")->type, reg::TYPE_DWORD);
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
      KeyHandle key = NO_HANDLE, sub = NO_HANDLE;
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
  KeyHandle key = NO_HANDLE;
  while (registry.OpenKey(parameters, reg::READ_WRITE, &key) != reg::SUCCESS) clock.Sleep(100);
  EXPECT_EQ(clock.GetTickCount(), 5300u);
  while (registry.QueryValue(key, "QuickTouchDx", nullptr, nullptr) != reg::SUCCESS) clock.Sleep(100);
  EXPECT_EQ(clock.GetTickCount(), 5800u);
  registry.CloseKey(key);
}

TEST(SimRegistryTest, DeletingAKeyTakesEverythingBelowIt) {
  SimRegistry registry;
  registry.PutDword("E\\Inst\\Control", "V", 1);
  EXPECT_TRUE(registry.DeleteKey("e\\inst"));
  EXPECT_FALSE(registry.KeyExists("E\\Inst\\Control"));
  EXPECT_FALSE(registry.KeyExists("E\\Inst"));
  EXPECT_TRUE(registry.KeyExists("E"));
  EXPECT_FALSE(registry.DeleteKey("E\\Inst"));
}

}  // namespace
}  // namespace suite
