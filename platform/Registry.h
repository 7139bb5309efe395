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

// Access masks and value types, with the values Windows gives them
// (k-names: <windows.h> defines the capital ones as macros). The Win32
// build checks each against <windows.h>. The registry calls give back the
// system's error codes (os_error in OsResult.h).
namespace reg {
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

// A value as the registry holds it: its type and its bytes.
struct RegistryValue {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};

class IRegistry {
 public:
  virtual ~IRegistry() = default;

  // RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access): the open key.
  virtual OsResult<KeyHandle> OpenKey(const std::string& path, std::uint32_t access) = 0;
  // RegOpenKeyExA on a subkey (or a path below it) of an open key.
  virtual OsResult<KeyHandle> OpenSubKey(KeyHandle parent, const std::string& name, std::uint32_t access) = 0;
  // RegEnumKeyExA(key, index, buffer of bufferSize characters, ...): the
  // name of the subkey at index. bufferSize counts the terminating zero, so
  // a name fits when it is shorter than bufferSize. os_error::NO_MORE_ITEMS
  // past the last one; os_error::MORE_DATA when the name does not fit.
  virtual OsResult<std::string> EnumSubKey(KeyHandle key, std::uint32_t index, std::size_t bufferSize) = 0;
  // RegQueryValueExA without a buffer: whether the value is there, and its
  // type.
  virtual OsResult<std::uint32_t> QueryValueType(KeyHandle key, const std::string& name) = 0;
  // RegQueryValueExA: the value whole (its size is asked first, then its
  // bytes).
  virtual OsResult<RegistryValue> QueryValue(KeyHandle key, const std::string& name) = 0;
  // RegSetValueExA with these bytes (a REG_SZ value carries its zero).
  virtual OsStatus SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                            const std::vector<std::uint8_t>& data) = 0;
  // RegCloseKey.
  virtual OsStatus CloseKey(KeyHandle key) = 0;
};

// An open key, closed when its owner goes. Taken right after the open,
// whatever it answered: a failed open leaves NO_HANDLE, which it never closes.
inline void CloseOwned(IRegistry& registry, KeyHandle key) { static_cast<void>(registry.CloseKey(key)); }
using ScopedKey = ScopedHandle<IRegistry, KeyHandle>;

// OpenKey and OpenSubKey into a scoped owner, which then holds the key (none
// after a failure), for a caller that needs the failure's code too.
inline OsStatus OpenScopedKey(IRegistry& registry, const std::string& path, std::uint32_t access, ScopedKey& key) {
  const OsResult<KeyHandle> opened = registry.OpenKey(path, access);
  key.Reset(opened.Value());
  return opened.Status();
}
inline OsStatus OpenScopedSubKey(IRegistry& registry, KeyHandle parent, const std::string& name,
                                 std::uint32_t access, ScopedKey& key) {
  const OsResult<KeyHandle> opened = registry.OpenSubKey(parent, name, access);
  key.Reset(opened.Value());
  return opened.Status();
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
