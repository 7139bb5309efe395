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

// The port's answers as error codes (os_error::NONE on success), the value
// put where the case looks for it: a key or a name only on success, so that
// a failure that still hands out a handle or a name shows.
inline OsError Opened(const OsResult<KeyHandle>& opened, KeyHandle* key) {
  *key = opened.Value();
  return opened.Error();
}
inline OsError Listed(const OsResult<std::string>& listed, std::string* name) {
  if (listed) *name = listed.Value();
  return listed.Error();
}
inline OsError Typed(const OsResult<std::uint32_t>& typed, std::uint32_t* type) {
  *type = typed.Value();
  return typed.Error();
}
inline OsError Read(const OsResult<RegistryValue>& read, std::uint32_t* type, std::vector<std::uint8_t>* data) {
  if (type != nullptr) *type = read.Value().type;
  *data = read.Value().data;
  return read.Error();
}

template <typename World>
class RegistryContract : public ::testing::Test {
 protected:
  std::string Path(const std::string& below) { return world.Root() + "\\" + below; }
  std::vector<std::string> ListSubKeys(KeyHandle key, OsError* end = nullptr) {
    std::vector<std::string> names;
    std::string name;
    OsError result = os_error::NONE;
    for (std::uint32_t index = 0; (result = Listed(world.Port().EnumSubKey(key, index, 255), &name)) == os_error::NONE;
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
    OsError result;
  } cases[] = {
      {"Enum\\USB\\Vid_7f3d&Pid_0a41", os_error::NONE},
      {"enum\\usb\\VID_7F3D&PID_0A41", os_error::NONE},
      {"Enum\\USB\\Vid_7f3d&Pid_0a41\\INST&ONE\\control", os_error::NONE},
      {"Enum\\USB\\Vid_7f3d&Pid_0a42", os_error::FILE_NOT_FOUND},
      {"Enum\\USB\\Vid_7f3d&Pid_0a41\\Absent\\Control", os_error::FILE_NOT_FOUND},
      // An empty name between two backslashes is skipped: Windows opens
      // the key.
      {"Enum\\\\USB", os_error::NONE},
  };
  for (const Case& c : cases) {
    KeyHandle key{1234};
    EXPECT_EQ(Opened(registry.OpenKey(this->Path(c.below), reg::READ), &key), c.result) << c.below;
    if (c.result == os_error::NONE) {
      EXPECT_NE(key, NO_HANDLE) << c.below;
      EXPECT_EQ(registry.CloseKey(key).Error(), os_error::NONE);
    } else {
      EXPECT_EQ(key, NO_HANDLE) << c.below;
    }
  }
  // A path that starts with a backslash is refused as a bad path
  // (ERROR_BAD_PATHNAME, not ERROR_FILE_NOT_FOUND).
  KeyHandle rooted{1234};
  EXPECT_EQ(Opened(registry.OpenKey("\\" + this->world.Root(), reg::READ), &rooted), os_error::BAD_PATHNAME);
  EXPECT_EQ(rooted, NO_HANDLE);
  KeyHandle key = NO_HANDLE;
  ASSERT_EQ(Opened(registry.OpenKey(this->Path("ENUM\\USB\\VID_7F3D&PID_0A41"), reg::READ), &key), os_error::NONE);
  EXPECT_EQ(this->ListSubKeys(key), std::vector<std::string>{"Inst&One"});
  KeyHandle missing{1234};
  EXPECT_EQ(Opened(registry.OpenSubKey(key, "Absent\\Control", reg::READ), &missing), os_error::FILE_NOT_FOUND);
  EXPECT_EQ(missing, NO_HANDLE);
  KeyHandle parameters = NO_HANDLE;
  ASSERT_EQ(Opened(registry.OpenSubKey(key, "inst&one\\DEVICE PARAMETERS", reg::READ), &parameters), os_error::NONE);
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
  EXPECT_EQ(Read(registry.QueryValue(parameters, "beepflag"), &type, &data), os_error::NONE);
  EXPECT_EQ(type, reg::TYPE_DWORD);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{7, 0, 0, 0}));
  EXPECT_EQ(registry.CloseKey(parameters).Error(), os_error::NONE);
  EXPECT_EQ(registry.CloseKey(key).Error(), os_error::NONE);
}

TYPED_TEST_P(RegistryContract, SubkeysListInNameOrderIgnoringCaseUntilNoMoreItems) {
  IRegistry& registry = this->world.Port();
  for (const char* name : {"b2", "A1", "c0", "B1"}) ASSERT_TRUE(this->world.CreateKey(this->Path("E\\") + name));
  KeyHandle key = NO_HANDLE;
  ASSERT_EQ(Opened(registry.OpenKey(this->Path("e"), reg::READ), &key), os_error::NONE);
  OsError end = os_error::NONE;
  EXPECT_EQ(this->ListSubKeys(key, &end), (std::vector<std::string>{"A1", "B1", "b2", "c0"}));
  EXPECT_EQ(end, os_error::NO_MORE_ITEMS);
  std::string name = "untouched";
  EXPECT_EQ(Listed(registry.EnumSubKey(key, 4, 255), &name), os_error::NO_MORE_ITEMS);
  EXPECT_EQ(Listed(registry.EnumSubKey(key, 1000, 255), &name), os_error::NO_MORE_ITEMS);
  EXPECT_EQ(name, "untouched");
  EXPECT_EQ(registry.CloseKey(key).Error(), os_error::NONE);
}

TYPED_TEST_P(RegistryContract, ANameFitsTheEnumerationBufferOnlyWithItsTerminatingZero) {
  IRegistry& registry = this->world.Port();
  struct Case {
    std::size_t nameLength;
    std::size_t bufferSize;
    OsError result;
  } cases[] = {{2, 3, os_error::NONE},      {2, 2, os_error::MORE_DATA},     {2, 1, os_error::MORE_DATA},
               {1, 2, os_error::NONE},      {1, 1, os_error::MORE_DATA},     {1, 0, os_error::MORE_DATA},
               {254, 255, os_error::NONE},  {255, 255, os_error::MORE_DATA}, {256, 255, os_error::MORE_DATA},
               {300, 255, os_error::MORE_DATA}};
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
    ASSERT_EQ(Opened(registry.OpenKey(parent, reg::READ), &key), os_error::NONE);
    std::string name = "untouched";
    EXPECT_EQ(Listed(registry.EnumSubKey(key, 0, c.bufferSize), &name), c.result) << c.nameLength << "/" << c.bufferSize;
    EXPECT_EQ(name, c.result == os_error::NONE ? instance : "untouched");
    EXPECT_EQ(registry.CloseKey(key).Error(), os_error::NONE);
  }
}

// A handle closed twice is refused the second time; and the value of a
// closed handle is handed out again, so a stale close would close another
// caller's key: callers forget a key's handle when they close it.
TYPED_TEST_P(RegistryContract, AClosedHandleIsRefusedAndItsValueComesBack) {
  IRegistry& registry = this->world.Port();
  ASSERT_TRUE(this->world.CreateKey(this->Path("A\\B")));
  KeyHandle a = NO_HANDLE, b = NO_HANDLE, again = NO_HANDLE;
  ASSERT_EQ(Opened(registry.OpenKey(this->Path("A"), reg::READ), &a), os_error::NONE);
  ASSERT_EQ(Opened(registry.OpenSubKey(a, "B", reg::ALL_ACCESS), &b), os_error::NONE);
  EXPECT_NE(a, b);
  EXPECT_EQ(registry.CloseKey(a).Error(), os_error::NONE);
  EXPECT_EQ(registry.CloseKey(a).Error(), os_error::INVALID_HANDLE);
  std::string name;
  EXPECT_EQ(Listed(registry.EnumSubKey(a, 0, 255), &name), os_error::INVALID_HANDLE);
  KeyHandle below{1234};
  EXPECT_EQ(Opened(registry.OpenSubKey(a, "B", reg::READ), &below), os_error::INVALID_HANDLE);
  EXPECT_EQ(below, NO_HANDLE);
  ASSERT_EQ(Opened(registry.OpenKey(this->Path("A"), reg::READ), &again), os_error::NONE);
  EXPECT_EQ(again, a);
  EXPECT_EQ(registry.CloseKey(b).Error(), os_error::NONE);
  EXPECT_EQ(registry.CloseKey(again).Error(), os_error::NONE);
}

TYPED_TEST_P(RegistryContract, AHandleAllowsWhatItsAccessAsked) {
  IRegistry& registry = this->world.Port();
  ASSERT_TRUE(this->world.PutValue(this->Path("K"), "V", reg::TYPE_DWORD, DwordBytes(1)));
  ASSERT_TRUE(this->world.CreateKey(this->Path("K\\Sub")));
  struct Case {
    std::uint32_t access;
    OsError enumResult, queryResult, setResult;
  } cases[] = {
      {reg::READ, os_error::NONE, os_error::NONE, os_error::ACCESS_DENIED},
      {reg::READ_WRITE, os_error::NONE, os_error::NONE, os_error::NONE},
      {reg::ALL_ACCESS, os_error::NONE, os_error::NONE, os_error::NONE},
      {reg::SET_VALUE, os_error::ACCESS_DENIED, os_error::ACCESS_DENIED, os_error::NONE},
      {reg::QUERY_VALUE, os_error::ACCESS_DENIED, os_error::NONE, os_error::ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    KeyHandle key = NO_HANDLE;
    ASSERT_EQ(Opened(registry.OpenKey(this->Path("K"), c.access), &key), os_error::NONE);
    std::string name;
    EXPECT_EQ(Listed(registry.EnumSubKey(key, 0, 255), &name), c.enumResult) << std::hex << c.access;
    EXPECT_EQ(registry.QueryValueType(key, "V").Error(), c.queryResult) << std::hex << c.access;
    EXPECT_EQ(registry.SetValue(key, "W", reg::TYPE_DWORD, DwordBytes(2)).Error(), c.setResult) << std::hex << c.access;
    EXPECT_EQ(registry.CloseKey(key).Error(), os_error::NONE);
  }
  // A read-only handle still reads what it could not write over.
  KeyHandle key = NO_HANDLE;
  ASSERT_EQ(Opened(registry.OpenKey(this->Path("K"), reg::READ), &key), os_error::NONE);
  std::vector<std::uint8_t> data;
  EXPECT_EQ(Read(registry.QueryValue(key, "V"), nullptr, &data), os_error::NONE);
  EXPECT_EQ(data, DwordBytes(1));
  EXPECT_EQ(registry.CloseKey(key).Error(), os_error::NONE);
}

TYPED_TEST_P(RegistryContract, ValuesKeepTheirTypeAndBytesAndAreReplacedInPlace) {
  IRegistry& registry = this->world.Port();
  const std::string root = this->world.Root();
  KeyHandle key = NO_HANDLE;
  ASSERT_EQ(Opened(registry.OpenKey(root, reg::READ_WRITE), &key), os_error::NONE);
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
    ASSERT_EQ(registry.SetValue(key, c.name, c.type, c.bytes).Error(), os_error::NONE) << c.name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> stored;
    ASSERT_TRUE(this->world.ReadValue(root, c.name, &type, &stored)) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(stored, c.bytes) << c.name;
    std::uint32_t portType = 0;
    std::vector<std::uint8_t> read{1, 2, 3};
    EXPECT_EQ(Read(registry.QueryValue(key, c.name), &portType, &read), os_error::NONE) << c.name;
    EXPECT_EQ(portType, c.type) << c.name;
    EXPECT_EQ(read, c.bytes) << c.name;
    // Presence (and type) alone, the name in other letters.
    std::string upper = c.name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    portType = 0;
    EXPECT_EQ(Typed(registry.QueryValueType(key, upper), &portType), os_error::NONE) << c.name;
    EXPECT_EQ(portType, c.type) << c.name;
  }
  // Written again under another spelling and type: the value keeps its
  // place and its first spelling, and takes the new type and bytes.
  ASSERT_EQ(registry.SetValue(key, "FULLSCREENBOUNDS", reg::TYPE_DWORD, DwordBytes(1)).Error(), os_error::NONE);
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
  EXPECT_EQ(Read(registry.QueryValue(key, "Missing"), &type, &data), os_error::FILE_NOT_FOUND);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(type, 0u);
  EXPECT_EQ(registry.CloseKey(key).Error(), os_error::NONE);
}

TYPED_TEST_P(RegistryContract, AKeyDeletedWhileOpenAnswersKeyDeleted) {
  IRegistry& registry = this->world.Port();
  ASSERT_TRUE(this->world.PutValue(this->Path("E\\Inst\\Control"), "V", reg::TYPE_DWORD, DwordBytes(1)));
  KeyHandle control = NO_HANDLE;
  ASSERT_EQ(Opened(registry.OpenKey(this->Path("E\\Inst\\Control"), reg::READ), &control), os_error::NONE);
  ASSERT_TRUE(this->world.DeleteKey(this->Path("e\\inst")));
  KeyHandle gone{1234};
  EXPECT_EQ(Opened(registry.OpenKey(this->Path("E\\Inst\\Control"), reg::READ), &gone), os_error::FILE_NOT_FOUND);
  EXPECT_EQ(gone, NO_HANDLE);
  KeyHandle parent = NO_HANDLE;
  EXPECT_EQ(Opened(registry.OpenKey(this->Path("E"), reg::READ), &parent), os_error::NONE);
  EXPECT_EQ(registry.CloseKey(parent).Error(), os_error::NONE);
  EXPECT_EQ(registry.QueryValueType(control, "V").Error(), os_error::KEY_DELETED);
  EXPECT_EQ(registry.CloseKey(control).Error(), os_error::NONE);
}

REGISTER_TYPED_TEST_SUITE_P(RegistryContract, NamesIgnoreCaseAndAMissingKeyGivesNoHandle,
                            SubkeysListInNameOrderIgnoringCaseUntilNoMoreItems,
                            ANameFitsTheEnumerationBufferOnlyWithItsTerminatingZero,
                            AClosedHandleIsRefusedAndItsValueComesBack, AHandleAllowsWhatItsAccessAsked,
                            ValuesKeepTheirTypeAndBytesAndAreReplacedInPlace,
                            AKeyDeletedWhileOpenAnswersKeyDeleted);

}  // namespace contract
}  // namespace suite
