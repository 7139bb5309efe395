// The Win32 registry port against the real registry under HKEY_LOCAL_MACHINE.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Win32Registry.h"
#include "tests/wine/support/ScratchKeys.h"

namespace suite {
namespace {

class Win32RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strRoot = "SOFTWARE\\QuelvarSuiteTests\\Registry" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(m_scratch.Create(m_strRoot));
  }
  std::string Path(const std::string& below) const { return m_strRoot + "\\" + below; }

  Win32Registry m_registry;
  wine::CScratchKeys m_scratch;
  std::string m_strRoot;
};

TEST_F(Win32RegistryTest, AMissingKeyIsNotFoundAndGivesNoHandle) {
  OsHandle key = 1234;
  EXPECT_EQ(m_registry.OpenKey(Path("Absent"), reg::kKeyRead, &key), reg::kFileNotFound);
  EXPECT_EQ(key, kNoHandle);
  OsHandle root = kNoHandle;
  ASSERT_EQ(m_registry.OpenKey(m_strRoot, reg::kKeyRead, &root), reg::kSuccess);
  key = 1234;
  EXPECT_EQ(m_registry.OpenSubKey(root, "Absent\\Control", reg::kKeyRead, &key), reg::kFileNotFound);
  EXPECT_EQ(key, kNoHandle);
  EXPECT_EQ(m_registry.CloseKey(root), reg::kSuccess);
}

TEST_F(Win32RegistryTest, SubkeysListInNameOrderWithTheirSpellingUntilNoMoreItems) {
  for (const char* name : {"b2", "A1", "c0"}) ASSERT_TRUE(m_scratch.Create(Path(std::string("E\\") + name)));
  ASSERT_TRUE(m_scratch.Create(Path("E\\A1\\Control")));
  OsHandle key = kNoHandle;
  // Names ignore case.
  ASSERT_EQ(m_registry.OpenKey(Path("e"), reg::kKeyRead, &key), reg::kSuccess);
  std::vector<std::string> names;
  std::string name;
  long result = reg::kSuccess;
  std::uint32_t index = 0;
  for (; (result = m_registry.EnumSubKey(key, index, 255, &name)) == reg::kSuccess; ++index) names.push_back(name);
  EXPECT_EQ(result, reg::kNoMoreItems);
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(names, (std::vector<std::string>{"A1", "b2", "c0"}));
  OsHandle control = kNoHandle;
  EXPECT_EQ(m_registry.OpenSubKey(key, "a1\\CONTROL", reg::kKeyRead, &control), reg::kSuccess);
  EXPECT_NE(control, kNoHandle);
  EXPECT_EQ(m_registry.CloseKey(control), reg::kSuccess);
  EXPECT_EQ(m_registry.CloseKey(key), reg::kSuccess);
}

TEST_F(Win32RegistryTest, ANameFitsTheBufferOnlyWithItsTerminatingZero) {
  struct Case {
    std::size_t nameLength;
    std::size_t bufferSize;
    long result;
  } cases[] = {{2, 3, reg::kSuccess}, {2, 2, reg::kMoreData}, {2, 1, reg::kMoreData},
               {254, 255, reg::kSuccess}, {255, 255, reg::kMoreData}, {256, 255, reg::kMoreData}};
  for (const Case& c : cases) {
    std::string parent = Path("Len" + std::to_string(c.nameLength));
    std::string instance(c.nameLength, 'n');
    ASSERT_TRUE(m_scratch.CreateChild(parent, instance)) << c.nameLength;
    OsHandle key = kNoHandle;
    ASSERT_EQ(m_registry.OpenKey(parent, reg::kKeyRead, &key), reg::kSuccess);
    std::string name = "untouched";
    EXPECT_EQ(m_registry.EnumSubKey(key, 0, c.bufferSize, &name), c.result) << c.nameLength << "/" << c.bufferSize;
    EXPECT_EQ(name, c.result == reg::kSuccess ? instance : "untouched");
    m_registry.CloseKey(key);
  }
}

TEST_F(Win32RegistryTest, ValuesKeepTheirTypeAndBytes) {
  OsHandle key = kNoHandle;
  ASSERT_EQ(m_registry.OpenKey(m_strRoot, reg::kKeyReadWrite, &key), reg::kSuccess);
  std::vector<std::uint8_t> bounds(24, 0);
  bounds[0] = 0xAD;
  bounds[1] = 0xFF;
  bounds[4] = 0x51;
  struct Case {
    const char* name;
    std::uint32_t type;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"Z_ScrDx", reg::kTypeDword, DwordBytes(0x10001414u)},
               {"FullScreenBounds", reg::kTypeBinary, bounds},
               {"ClippingBounds", reg::kTypeBinary, std::vector<std::uint8_t>(1536, 0)},
               {"Text", reg::kTypeSz, StringBytes("RS-232")},
               {"Empty", reg::kTypeBinary, {}}};
  for (const Case& c : cases) {
    ASSERT_EQ(m_registry.SetValue(key, c.name, c.type, c.bytes), reg::kSuccess) << c.name;
    DWORD type = 0;
    std::vector<std::uint8_t> stored;
    ASSERT_TRUE(wine::CScratchKeys::Read(m_strRoot, c.name, &type, &stored)) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(stored, c.bytes) << c.name;
    std::uint32_t portType = 0;
    std::vector<std::uint8_t> read{1, 2, 3};
    EXPECT_EQ(m_registry.QueryValue(key, c.name, &portType, &read), reg::kSuccess) << c.name;
    EXPECT_EQ(portType, c.type) << c.name;
    EXPECT_EQ(read, c.bytes) << c.name;
    // Presence alone, names ignoring case.
    std::string upper = c.name;
    for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(m_registry.QueryValue(key, upper, nullptr, nullptr), reg::kSuccess) << c.name;
  }
  std::vector<std::uint8_t> read{1};
  EXPECT_EQ(m_registry.QueryValue(key, "Missing", nullptr, &read), reg::kFileNotFound);
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(m_registry.CloseKey(key), reg::kSuccess);
}

TEST_F(Win32RegistryTest, AReadOnlyKeyRefusesWritesAndAClosedKeyIsGone) {
  ASSERT_TRUE(m_scratch.PutDword(m_strRoot, "BeepFlag", 5));
  OsHandle key = kNoHandle;
  ASSERT_EQ(m_registry.OpenKey(m_strRoot, reg::kKeyRead, &key), reg::kSuccess);
  EXPECT_EQ(m_registry.SetValue(key, "BeepFlag", reg::kTypeDword, DwordBytes(0)), reg::kAccessDenied);
  std::vector<std::uint8_t> data;
  EXPECT_EQ(m_registry.QueryValue(key, "BeepFlag", nullptr, &data), reg::kSuccess);
  EXPECT_EQ(data, DwordBytes(5));
  EXPECT_EQ(m_registry.CloseKey(key), reg::kSuccess);
  EXPECT_EQ(m_registry.CloseKey(key), reg::kInvalidHandle);
}

}  // namespace
}  // namespace suite
