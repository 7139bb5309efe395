// What the registry port promises, as one table of cases run against the
// sim registry on the host and the Win32 registry under Wine: the host tests
// lean on every one of these, so each must hold on Windows too.
//
// A world for these cases offers:
//   IRegistry& Port();
//   std::string Root();  // an empty scratch key under HKEY_LOCAL_MACHINE
//   bool CreateKey(const std::string& path);  // with the keys above it
//   bool CreateChild(const std::string& parent, const std::string& name);
//   bool PutValue(const std::string& path, const std::string& name, std::uint32_t type,
//                 const std::vector<std::uint8_t>& data);
//   bool ReadValue(const std::string& path, const std::string& name, std::uint32_t* type,
//                  std::vector<std::uint8_t>* data);
//   std::vector<std::string> ValueNames(const std::string& path);  // in the order stored
//   bool DeleteKey(const std::string& path);  // with everything below it
// each past the port under test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace suite {
namespace contract {

template <typename World>
class RegistryContract : public ::testing::Test {
 protected:
  std::string Path(const std::string& below) { return world.Root() + "\\" + below; }
  std::vector<std::string> ListSubKeys(KeyHandle key, long* end = nullptr) {
    std::vector<std::string> names;
    std::string name;
    long result = reg::SUCCESS;
    for (std::uint32_t index = 0; (result = world.Port().EnumSubKey(key, index, 255, &name)) == reg::SUCCESS;
         ++index) {
      names.push_back(name);
    }
    if (end != nullptr) *end = result;
    return names;
  }

  World world;
};

TYPED_TEST_SUITE_P(RegistryContract);

TYPED_TEST_P(RegistryContract, NamesIgnoreCaseAndAMissingKeyGivesNoHandle) {
  IRegistry& registry = this->world.Port();
  const std::string usb = "Enum\\USB\\Vid_7f3d&Pid_0a41";
  ASSERT_TRUE(this->world.CreateKey(this->Path(usb + "\\Inst&One\\Control")));
  ASSERT_TRUE(this->world.PutValue(this->Path(usb + "\\Inst&One\\Device Parameters"), "BeepFlag", reg::TYPE_DWORD,
                                   DwordBytes(7)));
  struct Case {
    std::string below;
    long result;
  } cases[] = {
      {"Enum\\USB\\Vid_7f3d&Pid_0a41", reg::SUCCESS},
      {"enum\\usb\\VID_7F3D&PID_0A41", reg::SUCCESS},
      {"Enum\\USB\\Vid_7f3d&Pid_0a41\\INST&ONE\\control", reg::SUCCESS},
      {"Enum\\USB\\Vid_7f3d&Pid_0a42", reg::FILE_NOT_FOUND},
      {"Enum\\USB\\Vid_7f3d&Pid_0a41\\Absent\\Control", reg::FILE_NOT_FOUND},
      // An empty name between two backslashes is skipped: Windows opens
      // the key (the sim once refused it and now does the same).
      {"Enum\\\\USB", reg::SUCCESS},
  };
  for (const Case& c : cases) {
    KeyHandle key{1234};
    EXPECT_EQ(registry.OpenKey(this->Path(c.below), reg::READ, &key), c.result) << c.below;
    if (c.result == reg::SUCCESS) {
      EXPECT_NE(key, NO_HANDLE) << c.below;
      EXPECT_EQ(registry.CloseKey(key), reg::SUCCESS);
    } else {
      EXPECT_EQ(key, NO_HANDLE) << c.below;
    }
  }
  // A path that starts with a backslash is refused as a bad path (the sim
  // once answered FILE_NOT_FOUND; Windows answers ERROR_BAD_PATHNAME).
  KeyHandle rooted{1234};
  EXPECT_EQ(registry.OpenKey("\\" + this->world.Root(), reg::READ, &rooted), reg::BAD_PATHNAME);
  EXPECT_EQ(rooted, NO_HANDLE);
  KeyHandle key = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey(this->Path("ENUM\\USB\\VID_7F3D&PID_0A41"), reg::READ, &key), reg::SUCCESS);
  EXPECT_EQ(this->ListSubKeys(key), std::vector<std::string>{"Inst&One"});
  KeyHandle missing{1234};
  EXPECT_EQ(registry.OpenSubKey(key, "Absent\\Control", reg::READ, &missing), reg::FILE_NOT_FOUND);
  EXPECT_EQ(missing, NO_HANDLE);
  KeyHandle parameters = NO_HANDLE;
  ASSERT_EQ(registry.OpenSubKey(key, "inst&one\\DEVICE PARAMETERS", reg::READ, &parameters), reg::SUCCESS);
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  EXPECT_EQ(registry.QueryValue(parameters, "beepflag", &type, &data), reg::SUCCESS);
  EXPECT_EQ(type, reg::TYPE_DWORD);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{7, 0, 0, 0}));
  EXPECT_EQ(registry.CloseKey(parameters), reg::SUCCESS);
  EXPECT_EQ(registry.CloseKey(key), reg::SUCCESS);
}

TYPED_TEST_P(RegistryContract, SubkeysListInNameOrderIgnoringCaseUntilNoMoreItems) {
  IRegistry& registry = this->world.Port();
  for (const char* name : {"b2", "A1", "c0", "B1"}) ASSERT_TRUE(this->world.CreateKey(this->Path("E\\") + name));
  KeyHandle key = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey(this->Path("e"), reg::READ, &key), reg::SUCCESS);
  long end = reg::SUCCESS;
  EXPECT_EQ(this->ListSubKeys(key, &end), (std::vector<std::string>{"A1", "B1", "b2", "c0"}));
  EXPECT_EQ(end, reg::NO_MORE_ITEMS);
  std::string name = "untouched";
  EXPECT_EQ(registry.EnumSubKey(key, 4, 255, &name), reg::NO_MORE_ITEMS);
  EXPECT_EQ(registry.EnumSubKey(key, 1000, 255, &name), reg::NO_MORE_ITEMS);
  EXPECT_EQ(name, "untouched");
  EXPECT_EQ(registry.CloseKey(key), reg::SUCCESS);
}

TYPED_TEST_P(RegistryContract, ANameFitsTheEnumerationBufferOnlyWithItsTerminatingZero) {
  IRegistry& registry = this->world.Port();
  struct Case {
    std::size_t nameLength;
    std::size_t bufferSize;
    long result;
  } cases[] = {{2, 3, reg::SUCCESS},      {2, 2, reg::MORE_DATA},     {2, 1, reg::MORE_DATA},
               {1, 2, reg::SUCCESS},      {1, 1, reg::MORE_DATA},     {1, 0, reg::MORE_DATA},
               {254, 255, reg::SUCCESS},  {255, 255, reg::MORE_DATA}, {256, 255, reg::MORE_DATA},
               {300, 255, reg::MORE_DATA}};
  int round = 0;
  for (const Case& c : cases) {
    // Created relative to its parent: the ANSI calls of Wine refuse whole
    // paths longer than 260 characters.
    std::string parent = this->Path("Len" + std::to_string(round++));
    std::string instance(c.nameLength, 'n');
    bool created = this->world.CreateChild(parent, instance);
    // A name of 300 characters is longer than Windows lets a key have:
    // only the sim holds one, and it must not fit either.
    if (!created && c.nameLength > 256) continue;
    ASSERT_TRUE(created) << c.nameLength;
    KeyHandle key = NO_HANDLE;
    ASSERT_EQ(registry.OpenKey(parent, reg::READ, &key), reg::SUCCESS);
    std::string name = "untouched";
    EXPECT_EQ(registry.EnumSubKey(key, 0, c.bufferSize, &name), c.result) << c.nameLength << "/" << c.bufferSize;
    EXPECT_EQ(name, c.result == reg::SUCCESS ? instance : "untouched");
    EXPECT_EQ(registry.CloseKey(key), reg::SUCCESS);
  }
}

// A handle closed twice is refused the second time; and the value of a
// closed handle is handed out again, so a stale close would close another
// caller's key: callers forget a key's handle when they close it.
TYPED_TEST_P(RegistryContract, AClosedHandleIsRefusedAndItsValueComesBack) {
  IRegistry& registry = this->world.Port();
  ASSERT_TRUE(this->world.CreateKey(this->Path("A\\B")));
  KeyHandle a = NO_HANDLE, b = NO_HANDLE, again = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey(this->Path("A"), reg::READ, &a), reg::SUCCESS);
  ASSERT_EQ(registry.OpenSubKey(a, "B", reg::ALL_ACCESS, &b), reg::SUCCESS);
  EXPECT_NE(a, b);
  EXPECT_EQ(registry.CloseKey(a), reg::SUCCESS);
  EXPECT_EQ(registry.CloseKey(a), reg::INVALID_HANDLE);
  std::string name;
  EXPECT_EQ(registry.EnumSubKey(a, 0, 255, &name), reg::INVALID_HANDLE);
  KeyHandle below{1234};
  EXPECT_EQ(registry.OpenSubKey(a, "B", reg::READ, &below), reg::INVALID_HANDLE);
  EXPECT_EQ(below, NO_HANDLE);
  ASSERT_EQ(registry.OpenKey(this->Path("A"), reg::READ, &again), reg::SUCCESS);
  EXPECT_EQ(again, a);
  EXPECT_EQ(registry.CloseKey(b), reg::SUCCESS);
  EXPECT_EQ(registry.CloseKey(again), reg::SUCCESS);
}

TYPED_TEST_P(RegistryContract, AHandleAllowsWhatItsAccessAsked) {
  IRegistry& registry = this->world.Port();
  ASSERT_TRUE(this->world.PutValue(this->Path("K"), "V", reg::TYPE_DWORD, DwordBytes(1)));
  ASSERT_TRUE(this->world.CreateKey(this->Path("K\\Sub")));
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
    KeyHandle key = NO_HANDLE;
    ASSERT_EQ(registry.OpenKey(this->Path("K"), c.access, &key), reg::SUCCESS);
    std::string name;
    EXPECT_EQ(registry.EnumSubKey(key, 0, 255, &name), c.enumResult) << std::hex << c.access;
    EXPECT_EQ(registry.QueryValue(key, "V", nullptr, nullptr), c.queryResult) << std::hex << c.access;
    EXPECT_EQ(registry.SetValue(key, "W", reg::TYPE_DWORD, DwordBytes(2)), c.setResult) << std::hex << c.access;
    EXPECT_EQ(registry.CloseKey(key), reg::SUCCESS);
  }
  // A read-only handle still reads what it could not write over.
  KeyHandle key = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey(this->Path("K"), reg::READ, &key), reg::SUCCESS);
  std::vector<std::uint8_t> data;
  EXPECT_EQ(registry.QueryValue(key, "V", nullptr, &data), reg::SUCCESS);
  EXPECT_EQ(data, DwordBytes(1));
  EXPECT_EQ(registry.CloseKey(key), reg::SUCCESS);
}

TYPED_TEST_P(RegistryContract, ValuesKeepTheirTypeAndBytesAndAreReplacedInPlace) {
  IRegistry& registry = this->world.Port();
  const std::string root = this->world.Root();
  KeyHandle key = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey(root, reg::READ_WRITE, &key), reg::SUCCESS);
  std::vector<std::uint8_t> bounds(24, 0);
  bounds[0] = 0xAD;
  bounds[1] = 0xFF;
  bounds[4] = 0x51;
  struct Case {
    const char* name;
    std::uint32_t type;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"FullScreenBounds", reg::TYPE_BINARY, bounds},
               {"Z_ScrDx", reg::TYPE_DWORD, DwordBytes(0x10001414u)},
               {"ClippingBounds", reg::TYPE_BINARY, std::vector<std::uint8_t>(1536, 0)},
               {"Text", reg::TYPE_SZ, StringBytes("RS-232")},
               {"Empty", reg::TYPE_BINARY, {}}};
  for (const Case& c : cases) {
    ASSERT_EQ(registry.SetValue(key, c.name, c.type, c.bytes), reg::SUCCESS) << c.name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> stored;
    ASSERT_TRUE(this->world.ReadValue(root, c.name, &type, &stored)) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(stored, c.bytes) << c.name;
    std::uint32_t portType = 0;
    std::vector<std::uint8_t> read{1, 2, 3};
    EXPECT_EQ(registry.QueryValue(key, c.name, &portType, &read), reg::SUCCESS) << c.name;
    EXPECT_EQ(portType, c.type) << c.name;
    EXPECT_EQ(read, c.bytes) << c.name;
    // Presence (and type) alone, the name in other letters.
    std::string upper = c.name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    portType = 0;
    EXPECT_EQ(registry.QueryValue(key, upper, &portType, nullptr), reg::SUCCESS) << c.name;
    EXPECT_EQ(portType, c.type) << c.name;
  }
  // Written again under another spelling and type: the value keeps its
  // place and its first spelling, and takes the new type and bytes.
  ASSERT_EQ(registry.SetValue(key, "FULLSCREENBOUNDS", reg::TYPE_DWORD, DwordBytes(1)), reg::SUCCESS);
  // (The order values are listed in is the store's own: the port never
  // lists values, and Wine keeps them in name order.)
  std::vector<std::string> names = this->world.ValueNames(root);
  EXPECT_EQ(names.size(), 5u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "FullScreenBounds"), 1);
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  ASSERT_TRUE(this->world.ReadValue(root, "FullScreenBounds", &type, &data));
  EXPECT_EQ(type, reg::TYPE_DWORD);
  EXPECT_EQ(data, DwordBytes(1));
  data = {1};
  EXPECT_EQ(registry.QueryValue(key, "Missing", &type, &data), reg::FILE_NOT_FOUND);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(registry.CloseKey(key), reg::SUCCESS);
}

TYPED_TEST_P(RegistryContract, AKeyDeletedWhileOpenAnswersKeyDeleted) {
  IRegistry& registry = this->world.Port();
  ASSERT_TRUE(this->world.PutValue(this->Path("E\\Inst\\Control"), "V", reg::TYPE_DWORD, DwordBytes(1)));
  KeyHandle control = NO_HANDLE;
  ASSERT_EQ(registry.OpenKey(this->Path("E\\Inst\\Control"), reg::READ, &control), reg::SUCCESS);
  ASSERT_TRUE(this->world.DeleteKey(this->Path("e\\inst")));
  KeyHandle gone{1234};
  EXPECT_EQ(registry.OpenKey(this->Path("E\\Inst\\Control"), reg::READ, &gone), reg::FILE_NOT_FOUND);
  EXPECT_EQ(gone, NO_HANDLE);
  KeyHandle parent = NO_HANDLE;
  EXPECT_EQ(registry.OpenKey(this->Path("E"), reg::READ, &parent), reg::SUCCESS);
  EXPECT_EQ(registry.CloseKey(parent), reg::SUCCESS);
  EXPECT_EQ(registry.QueryValue(control, "V", nullptr, nullptr), reg::KEY_DELETED);
  EXPECT_EQ(registry.CloseKey(control), reg::SUCCESS);
}

REGISTER_TYPED_TEST_SUITE_P(RegistryContract, NamesIgnoreCaseAndAMissingKeyGivesNoHandle,
                            SubkeysListInNameOrderIgnoringCaseUntilNoMoreItems,
                            ANameFitsTheEnumerationBufferOnlyWithItsTerminatingZero,
                            AClosedHandleIsRefusedAndItsValueComesBack, AHandleAllowsWhatItsAccessAsked,
                            ValuesKeepTheirTypeAndBytesAndAreReplacedInPlace,
                            AKeyDeletedWhileOpenAnswersKeyDeleted);

}  // namespace contract
}  // namespace suite
