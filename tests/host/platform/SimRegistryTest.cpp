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
  const OsResult<KeyHandle> a = registry.OpenKey("A", reg::READ);
  ASSERT_TRUE(a);
  const OsResult<KeyHandle> b = registry.OpenSubKey(a.Value(), "B", reg::ALL_ACCESS);
  ASSERT_TRUE(b);
  EXPECT_LT(a.Value().Value(), 0x1000u);
  ASSERT_EQ(registry.OpenHandles().size(), 2u);
  EXPECT_EQ(registry.OpenHandles()[1].path, "A\\B");
  EXPECT_EQ(registry.OpenHandles()[1].access, reg::ALL_ACCESS);
  EXPECT_TRUE(registry.CloseKey(a.Value()));
  EXPECT_TRUE(registry.CloseKey(b.Value()));
  EXPECT_TRUE(registry.OpenHandles().empty());
}

TEST(SimRegistryTest, ADeniedMaskFailsTheOpenThatAsksForIt) {
  SimRegistry registry;
  registry.CreateKey("K\\Device Parameters");
  registry.DenyAccess("k\\device parameters", reg::SET_VALUE);
  const OsResult<KeyHandle> all = registry.OpenKey("K\\Device Parameters", reg::ALL_ACCESS);
  EXPECT_EQ(all.Error(), os_error::ACCESS_DENIED);
  EXPECT_EQ(all.Value(), NO_HANDLE);
  EXPECT_EQ(registry.OpenKey("K\\Device Parameters", reg::READ_WRITE).Error(), os_error::ACCESS_DENIED);
  const OsResult<KeyHandle> read = registry.OpenKey("K\\Device Parameters", reg::READ);
  ASSERT_TRUE(read);
  EXPECT_TRUE(registry.CloseKey(read.Value()));
  EXPECT_TRUE(registry.OpenHandles().empty());
}

// The sim keeps a value's first spelling and its place among the key's
// values, and records every write; the bytes and types are the port's
// contract (tests/contract).
TEST(SimRegistryTest, ValuesAreListedInWritingOrderAndEveryWriteIsRecorded) {
  SimRegistry registry;
  registry.CreateKey("K");
  ScopedKey key(registry, registry.OpenKey("K", reg::READ_WRITE));
  ASSERT_TRUE(key);
  EXPECT_TRUE(registry.SetValue(key.Get(), "FullScreenBounds", reg::TYPE_BINARY, std::vector<std::uint8_t>(24, 0)));
  EXPECT_TRUE(registry.SetValue(key.Get(), "Z_ScrDx", reg::TYPE_DWORD, DwordBytes(0x10001014u)));
  EXPECT_TRUE(registry.SetValue(key.Get(), "name", reg::TYPE_SZ, StringBytes("abc")));
  EXPECT_TRUE(registry.SetValue(key.Get(), "FULLSCREENBOUNDS", reg::TYPE_DWORD, DwordBytes(1)));
  EXPECT_EQ(registry.ValueNames("K"), (std::vector<std::string>{"FullScreenBounds", "Z_ScrDx", "name"}));
  EXPECT_EQ(registry.GetValue("K", "name")->data, (std::vector<std::uint8_t>{'a', 'b', 'c', 0}));
  EXPECT_EQ(registry.GetValue("K", "FullScreenBounds")->type, reg::TYPE_DWORD);
  ASSERT_EQ(registry.Writes().size(), 4u);
  EXPECT_EQ(registry.Writes()[1].path, "K");
  EXPECT_EQ(registry.Writes()[1].name, "Z_ScrDx");
}

TEST(SimRegistryTest, TheNthCallOfAnOperationFailsWithTheGivenCode) {
  struct Case {
    RegistryOp op;
    int nth;
    OsError code;
  } cases[] = {
      {RegistryOp::OPEN_KEY, 2, os_error::ACCESS_DENIED},  {RegistryOp::OPEN_SUB_KEY, 1, os_error::FILE_NOT_FOUND},
      {RegistryOp::ENUM_SUB_KEY, 2, os_error::MORE_DATA},  {RegistryOp::QUERY_VALUE, 1, os_error::ACCESS_DENIED},
      {RegistryOp::SET_VALUE, 2, os_error::ACCESS_DENIED}, {RegistryOp::CLOSE_KEY, 1, os_error::INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    SimRegistry registry;
    registry.PutDword("K\\A", "V", 1);
    registry.CreateKey("K\\B");
    registry.FailCall(c.op, c.nth, c.code);
    for (int round = 0; round < 3; ++round) {
      const OsResult<KeyHandle> open = registry.OpenKey("K", reg::ALL_ACCESS);
      const KeyHandle key = open.Value();
      const OsResult<KeyHandle> openSub = registry.OpenSubKey(key, "A", reg::ALL_ACCESS);
      const KeyHandle sub = openSub.Value();
      const OsError list = registry.EnumSubKey(key, 1, 255).Error();
      const OsError query = registry.QueryValue(sub, "V").Error();
      const OsError set =
          registry.SetValue(sub, "W", reg::TYPE_DWORD, DwordBytes(static_cast<std::uint32_t>(round))).Error();
      const OsError closeSub = registry.CloseKey(sub).Error();
      static_cast<void>(registry.CloseKey(key));
      const OsError byOp[] = {open.Error(), openSub.Error(), list, query, set, closeSub};
      // Only the chosen call of the chosen operation fails.
      EXPECT_EQ(byOp[static_cast<int>(c.op)], round + 1 == c.nth ? c.code : os_error::NONE)
          << static_cast<int>(c.op) << " round " << round;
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
  ScopedKey key(registry);
  while (!OpenScopedKey(registry, parameters, reg::READ_WRITE, key)) clock.Sleep(100);
  EXPECT_EQ(clock.GetTickCount(), 5300u);
  while (!registry.QueryValueType(key.Get(), "QuickTouchDx")) clock.Sleep(100);
  EXPECT_EQ(clock.GetTickCount(), 5800u);
  EXPECT_EQ(registry.QueryValueType(key.Get(), "QuickTouchDx").Value(), reg::TYPE_DWORD);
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
