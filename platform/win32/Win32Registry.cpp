// Registry port on the advapi32 registry calls, under HKEY_LOCAL_MACHINE.
#include "platform/win32/Win32Registry.h"

#include <windows.h>

#include "platform/win32/Win32Handle.h"

namespace suite {

// These masks equal the Win32 ones, so a caller's access value is passed to RegOpenKeyExA
// unchanged.
static_assert(reg::QUERY_VALUE == KEY_QUERY_VALUE && reg::SET_VALUE == KEY_SET_VALUE &&
                  reg::CREATE_SUB_KEY == KEY_CREATE_SUB_KEY && reg::ENUMERATE_SUB_KEYS == KEY_ENUMERATE_SUB_KEYS &&
                  reg::READ == KEY_READ && reg::ALL_ACCESS == KEY_ALL_ACCESS &&
                  reg::READ_WRITE == (KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY),
              "registry access masks");
// The type codes pass through unchanged, both into RegSetValueExA and out of QueryValueType and
// QueryValue.
static_assert(reg::TYPE_SZ == REG_SZ && reg::TYPE_BINARY == REG_BINARY && reg::TYPE_DWORD == REG_DWORD,
              "registry value types");

namespace {
// The registry calls return their error code rather than setting the last error.
OsStatus Status(LONG result) {
  // Any code other than ERROR_SUCCESS becomes the failure's error. ERROR_MORE_DATA and
  // ERROR_NO_MORE_ITEMS come back this way too.
  return result == ERROR_SUCCESS ? OsStatus() : OsStatus::Failed(static_cast<OsError>(result));
}

// A key handle is returned only on success, and the caller then owns it until CloseKey.
OsResult<KeyHandle> Open(HKEY parent, const std::string& name, std::uint32_t access) {
  HKEY opened = nullptr;
  const LONG result = RegOpenKeyExA(parent, name.c_str(), 0, access, &opened);
  if (result != ERROR_SUCCESS) return Status(result);
  return FromHkey(opened);
}
}  // namespace

// The path is relative to HKEY_LOCAL_MACHINE, for example "SOFTWARE\\X".
OsResult<KeyHandle> Win32Registry::OpenKey(const std::string& path, std::uint32_t access) {
  return Open(HKEY_LOCAL_MACHINE, path, access);
}

// The parent comes from OpenKey or OpenSubKey and stays open; the new key must be closed on its
// own.
OsResult<KeyHandle> Win32Registry::OpenSubKey(KeyHandle parent, const std::string& name, std::uint32_t access) {
  return Open(ToHkey(parent), name, access);
}

OsResult<std::string> Win32Registry::EnumSubKey(KeyHandle key, std::uint32_t index, std::size_t bufferSize) {
  // The capacity in characters is capped at 0xFFFF. The buffer gets one extra zeroed byte, so 256
  // gives 257 bytes.
  DWORD size = bufferSize > 0xFFFFu ? 0xFFFFu : static_cast<DWORD>(bufferSize);
  std::vector<char> buffer(size + 1u, '\0');
  const LONG result = RegEnumKeyExA(ToHkey(key), index, buffer.data(), &size, nullptr, nullptr, nullptr, nullptr);
  if (result != ERROR_SUCCESS) return Status(result);
  // On success size holds the name's length without the NUL, so a 10-character name gives size 10
  // and a 10-byte string. The second bound keeps the copy inside the buffer.
  return std::string(buffer.data(), size < buffer.size() ? size : buffer.size() - 1);
}

OsResult<std::uint32_t> Win32Registry::QueryValueType(KeyHandle key, const std::string& name) {
  DWORD valueType = 0;
  const LONG result = RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, &valueType, nullptr, nullptr);
  if (result != ERROR_SUCCESS) return Status(result);
  return static_cast<std::uint32_t>(valueType);
}

OsResult<RegistryValue> Win32Registry::QueryValue(KeyHandle key, const std::string& name) {
  RegistryValue value;
  DWORD valueType = 0;
  DWORD size = 0;
  // The first call passes no buffer, so it only learns the type and the byte size.
  LONG result = RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, &valueType, nullptr, &size);
  // The value may grow between the two calls: ask again with the new size.
  for (int attempt = 0; result == ERROR_SUCCESS; ++attempt) {
    value.data.assign(size, 0);
    DWORD got = size;
    // A zero-sized value passes no buffer and yields empty data.
    result = RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, &valueType, size ? value.data.data() : nullptr,
                              &got);
    // Attempts 0 to 2 retry with the size the call reported. A fourth ERROR_MORE_DATA ends the
    // loop, so at most four reads follow the size query.
    if (result == ERROR_MORE_DATA && attempt < 3) {
      size = got;
      result = ERROR_SUCCESS;
      continue;
    }
    // A value that shrank between calls is trimmed: with size 8 and got 6, six bytes are kept.
    if (result == ERROR_SUCCESS) value.data.resize(got < size ? got : size);
    break;
  }
  if (result != ERROR_SUCCESS) return Status(result);
  value.type = valueType;
  return value;
}

OsStatus Win32Registry::SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                                 const std::vector<std::uint8_t>& data) {
  // Empty data is written as a null pointer with length 0.
  return Status(RegSetValueExA(ToHkey(key), name.c_str(), 0, type, data.empty() ? nullptr : data.data(),
                               static_cast<DWORD>(data.size())));
}

OsStatus Win32Registry::CloseKey(KeyHandle key) { return Status(RegCloseKey(ToHkey(key))); }

}  // namespace suite
