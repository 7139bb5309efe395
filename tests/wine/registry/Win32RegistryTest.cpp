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
  EXPECT_EQ(m_registry.OpenKey(Path("Absent"), reg::READ, &key), reg::FILE_NOT_FOUND);
  EXPECT_EQ(key, NO_HANDLE);
  OsHandle root = NO_HANDLE;
  ASSERT_EQ(m_registry.OpenKey(m_strRoot, reg::READ, &root), reg::SUCCESS);
  key = 1234;
  EXPECT_EQ(m_registry.OpenSubKey(root, "Absent\\Control", reg::READ, &key), reg::FILE_NOT_FOUND);
  EXPECT_EQ(key, NO_HANDLE);
  EXPECT_EQ(m_registry.CloseKey(root), reg::SUCCESS);
}

TEST_F(Win32RegistryTest, SubkeysListInNameOrderWithTheirSpellingUntilNoMoreItems) {
  for (const char* name : {"b2", "A1", "c0"}) ASSERT_TRUE(m_scratch.Create(Path(std::string("E\\") + name)));
  ASSERT_TRUE(m_scratch.Create(Path("E\\A1\\Control")));
  OsHandle key = NO_HANDLE;
  // Names ignore case.
  ASSERT_EQ(m_registry.OpenKey(Path("e"), reg::READ, &key), reg::SUCCESS);
  std::vector<std::string> names;
  std::string name;
  long result = reg::SUCCESS;
  std::uint32_t index = 0;
  for (; (result = m_registry.EnumSubKey(key, index, 255, &name)) == reg::SUCCESS; ++index) names.push_back(name);
  EXPECT_EQ(result, reg::NO_MORE_ITEMS);
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(names, (std::vector<std::string>{"A1", "b2", "c0"}));
  OsHandle control = NO_HANDLE;
  EXPECT_EQ(m_registry.OpenSubKey(key, "a1\\CONTROL", reg::READ, &control), reg::SUCCESS);
  EXPECT_NE(control, NO_HANDLE);
  EXPECT_EQ(m_registry.CloseKey(control), reg::SUCCESS);
  EXPECT_EQ(m_registry.CloseKey(key), reg::SUCCESS);
}

TEST_F(Win32RegistryTest, ANameFitsTheBufferOnlyWithItsTerminatingZero) {
  struct Case {
    std::size_t nameLength;
    std::size_t bufferSize;
    long result;
  } cases[] = {{2, 3, reg::SUCCESS},     {2, 2, reg::MORE_DATA},     {2, 1, reg::MORE_DATA},
               {254, 255, reg::SUCCESS}, {255, 255, reg::MORE_DATA}, {256, 255, reg::MORE_DATA}};
  for (const Case& c : cases) {
    std::string parent = Path("Len" + std::to_string(c.nameLength));
    std::string instance(c.nameLength, 'n');
    ASSERT_TRUE(m_scratch.CreateChild(parent, instance)) << c.nameLength;
    OsHandle key = NO_HANDLE;
    ASSERT_EQ(m_registry.OpenKey(parent, reg::READ, &key), reg::SUCCESS);
    std::string name = "untouched";
    EXPECT_EQ(m_registry.EnumSubKey(key, 0, c.bufferSize, &name), c.result) << c.nameLength << "/" << c.bufferSize;
    EXPECT_EQ(name, c.result == reg::SUCCESS ? instance : "untouched");
    m_registry.CloseKey(key);
  }
}

TEST_F(Win32RegistryTest, ValuesKeepTheirTypeAndBytes) {
  OsHandle key = NO_HANDLE;
  ASSERT_EQ(m_registry.OpenKey(m_strRoot, reg::READ_WRITE, &key), reg::SUCCESS);
  std::vector<std::uint8_t> bounds(24, 0);
  bounds[0] = 0xAD;
  bounds[1] = 0xFF;
  bounds[4] = 0x51;
  struct Case {
    const char* name;
    std::uint32_t type;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"Z_ScrDx", reg::TYPE_DWORD, DwordBytes(0x10001414u)},
               {"FullScreenBounds", reg::TYPE_BINARY, bounds},
               {"ClippingBounds", reg::TYPE_BINARY, std::vector<std::uint8_t>(1536, 0)},
               {"Text", reg::TYPE_SZ, StringBytes("RS-232")},
               {"Empty", reg::TYPE_BINARY, {}}};
  for (const Case& c : cases) {
    ASSERT_EQ(m_registry.SetValue(key, c.name, c.type, c.bytes), reg::SUCCESS) << c.name;
    DWORD type = 0;
    std::vector<std::uint8_t> stored;
    ASSERT_TRUE(wine::CScratchKeys::Read(m_strRoot, c.name, &type, &stored)) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(stored, c.bytes) << c.name;
    std::uint32_t portType = 0;
    std::vector<std::uint8_t> read{1, 2, 3};
    EXPECT_EQ(m_registry.QueryValue(key, c.name, &portType, &read), reg::SUCCESS) << c.name;
    EXPECT_EQ(portType, c.type) << c.name;
    EXPECT_EQ(read, c.bytes) << c.name;
    // Presence alone, names ignoring case.
    std::string upper = c.name;
    for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(m_registry.QueryValue(key, upper, nullptr, nullptr), reg::SUCCESS) << c.name;
  }
  std::vector<std::uint8_t> read{1};
  EXPECT_EQ(m_registry.QueryValue(key, "Missing", nullptr, &read), reg::FILE_NOT_FOUND);
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(m_registry.CloseKey(key), reg::SUCCESS);
}

TEST_F(Win32RegistryTest, AReadOnlyKeyRefusesWritesAndAClosedKeyIsGone) {
  ASSERT_TRUE(m_scratch.PutDword(m_strRoot, "BeepFlag", 5));
  OsHandle key = NO_HANDLE;
  ASSERT_EQ(m_registry.OpenKey(m_strRoot, reg::READ, &key), reg::SUCCESS);
  EXPECT_EQ(m_registry.SetValue(key, "BeepFlag", reg::TYPE_DWORD, DwordBytes(0)), reg::ACCESS_DENIED);
  std::vector<std::uint8_t> data;
  EXPECT_EQ(m_registry.QueryValue(key, "BeepFlag", nullptr, &data), reg::SUCCESS);
  EXPECT_EQ(data, DwordBytes(5));
  EXPECT_EQ(m_registry.CloseKey(key), reg::SUCCESS);
  EXPECT_EQ(m_registry.CloseKey(key), reg::INVALID_HANDLE);
}

}  // namespace
}  // namespace suite
