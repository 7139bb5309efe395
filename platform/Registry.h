// Registry port: keys and values under HKEY_LOCAL_MACHINE, where the touch
// driver lists its screens and reads each screen's settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Handle.h"

namespace suite {

// Result codes, access masks and value types, with the values Windows gives
// them (k-names: <windows.h> defines the capital ones as macros). The Win32
// build checks each against <windows.h>.
namespace reg {
constexpr long kSuccess = 0;                 // ERROR_SUCCESS
constexpr long kFileNotFound = 2;          // ERROR_FILE_NOT_FOUND
constexpr long kAccessDenied = 5;           // ERROR_ACCESS_DENIED
constexpr long kInvalidHandle = 6;          // ERROR_INVALID_HANDLE
constexpr long kMoreData = 234;             // ERROR_MORE_DATA
constexpr long kNoMoreItems = 259;         // ERROR_NO_MORE_ITEMS

constexpr std::uint32_t kKeyRead = 0x20019;
constexpr std::uint32_t kKeySetValue = 0x0002;
constexpr std::uint32_t kKeyCreateSubKey = 0x0004;
// KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY: what the loader opens a
// screen's settings key with.
constexpr std::uint32_t kKeyReadWrite = 0x2001F;

constexpr std::uint32_t kTypeSz = 1;      // REG_SZ
constexpr std::uint32_t kTypeBinary = 3;  // REG_BINARY
constexpr std::uint32_t kTypeDword = 4;   // REG_DWORD (little-endian)
}  // namespace reg

class IRegistry {
 public:
  virtual ~IRegistry() = default;

  // RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access). On success *key
  // holds the open key; otherwise *key is kNoHandle. Returns the system's
  // result code (reg::kSuccess on success).
  virtual long OpenKey(const std::string& path, std::uint32_t access, OsHandle* key) = 0;
  // RegOpenKeyExA on a subkey of an open key.
  virtual long OpenSubKey(OsHandle parent, const std::string& name, std::uint32_t access,
                          OsHandle* key) = 0;
  // RegEnumKeyExA(key, index, buffer of bufferSize characters, ...): the
  // name of the subkey at index. reg::kNoMoreItems past the last one;
  // reg::kMoreData when the name does not fit the buffer (name untouched).
  virtual long EnumSubKey(OsHandle key, std::uint32_t index, std::size_t bufferSize,
                          std::string* name) = 0;
  // RegQueryValueExA. With data null only the presence (and type and size)
  // is asked for; otherwise the value's bytes are returned whole.
  virtual long QueryValue(OsHandle key, const std::string& name, std::uint32_t* type,
                          std::vector<std::uint8_t>* data) = 0;
  // RegSetValueExA with these bytes.
  virtual long SetValue(OsHandle key, const std::string& name, std::uint32_t type,
                        const std::vector<std::uint8_t>& data) = 0;
  // RegCloseKey.
  virtual long CloseKey(OsHandle key) = 0;
};

}  // namespace suite
