// Registry port: keys and values under HKEY_LOCAL_MACHINE, where the touch
// driver lists its screens and reads each screen's settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/LittleEndian.h"
#include "platform/OsResult.h"
#include "platform/ScopedHandle.h"

namespace suite {

// Result codes, access masks and value types, with the values Windows gives
// them (k-names: <windows.h> defines the capital ones as macros). The Win32
// build checks each against <windows.h>. The registry calls return their
// error code (a LONG) rather than setting the last error; the codes are the
// system's own, defined once in OsResult.h.
namespace reg {
constexpr long SUCCESS = os_error::NONE;
constexpr long FILE_NOT_FOUND = os_error::FILE_NOT_FOUND;
constexpr long ACCESS_DENIED = os_error::ACCESS_DENIED;
constexpr long INVALID_HANDLE = os_error::INVALID_HANDLE;
constexpr long BAD_PATHNAME = os_error::BAD_PATHNAME;
constexpr long MORE_DATA = os_error::MORE_DATA;
constexpr long NO_MORE_ITEMS = os_error::NO_MORE_ITEMS;
constexpr long KEY_DELETED = os_error::KEY_DELETED;

constexpr std::uint32_t QUERY_VALUE = 0x0001;         // KEY_QUERY_VALUE
constexpr std::uint32_t SET_VALUE = 0x0002;           // KEY_SET_VALUE
constexpr std::uint32_t CREATE_SUB_KEY = 0x0004;      // KEY_CREATE_SUB_KEY
constexpr std::uint32_t ENUMERATE_SUB_KEYS = 0x0008;  // KEY_ENUMERATE_SUB_KEYS
constexpr std::uint32_t READ = 0x20019;               // KEY_READ
constexpr std::uint32_t ALL_ACCESS = 0xF003F;         // KEY_ALL_ACCESS
// KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY: what the loader opens a
// screen's settings key with.
constexpr std::uint32_t READ_WRITE = 0x2001F;

constexpr std::uint32_t TYPE_SZ = 1;      // REG_SZ
constexpr std::uint32_t TYPE_BINARY = 3;  // REG_BINARY
constexpr std::uint32_t TYPE_DWORD = 4;   // REG_DWORD (little-endian)

// The longest key name the registry holds, in characters.
constexpr std::size_t MAX_KEY_NAME_CHARS = 255;
}  // namespace reg

class IRegistry {
 public:
  virtual ~IRegistry() = default;

  // RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access). On success *key
  // holds the open key; otherwise *key is NO_HANDLE. Returns the system's
  // result code (reg::SUCCESS on success).
  virtual long OpenKey(const std::string& path, std::uint32_t access, KeyHandle* key) = 0;
  // RegOpenKeyExA on a subkey (or a path below it) of an open key.
  virtual long OpenSubKey(KeyHandle parent, const std::string& name, std::uint32_t access, KeyHandle* key) = 0;
  // RegEnumKeyExA(key, index, buffer of bufferSize characters, ...): the
  // name of the subkey at index. bufferSize counts the terminating zero, so
  // a name fits when it is shorter than bufferSize. reg::NO_MORE_ITEMS past
  // the last one; reg::MORE_DATA when the name does not fit (name untouched).
  virtual long EnumSubKey(KeyHandle key, std::uint32_t index, std::size_t bufferSize, std::string* name) = 0;
  // RegQueryValueExA. type may be null. With data null only the presence
  // (and the type) is asked for; otherwise the value's bytes are returned
  // whole (the size is asked first, then the bytes).
  virtual long QueryValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                          std::vector<std::uint8_t>* data) = 0;
  // RegSetValueExA with these bytes (a REG_SZ value carries its zero).
  virtual long SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                        const std::vector<std::uint8_t>& data) = 0;
  // RegCloseKey.
  virtual long CloseKey(KeyHandle key) = 0;
};

// An open key, closed when its owner goes. Taken right after the open,
// whatever it answered: a failed open leaves NO_HANDLE, which it never closes.
inline void CloseOwned(IRegistry& registry, KeyHandle key) { registry.CloseKey(key); }
using ScopedKey = ScopedHandle<IRegistry, KeyHandle>;

// OpenKey and OpenSubKey into a scoped owner, which then holds the key (none
// after a failure). The registry's result code.
inline long OpenScopedKey(IRegistry& registry, const std::string& path, std::uint32_t access, ScopedKey& key) {
  KeyHandle opened = NO_HANDLE;
  const long result = registry.OpenKey(path, access, &opened);
  key.Reset(opened);
  return result;
}
inline long OpenScopedSubKey(IRegistry& registry, KeyHandle parent, const std::string& name, std::uint32_t access,
                             ScopedKey& key) {
  KeyHandle opened = NO_HANDLE;
  const long result = registry.OpenSubKey(parent, name, access, &opened);
  key.Reset(opened);
  return result;
}

// The four little-endian bytes of a REG_DWORD value.
inline std::vector<std::uint8_t> DwordBytes(std::uint32_t value) {
  std::vector<std::uint8_t> bytes(4);
  PutLe32(bytes.data(), 0, value);
  return bytes;
}

// The bytes of a REG_SZ value: the text and its terminating zero.
inline std::vector<std::uint8_t> StringBytes(const std::string& text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

}  // namespace suite
