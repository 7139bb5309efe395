// Registry port on the advapi32 registry calls, under HKEY_LOCAL_MACHINE.
#pragma once

#include "platform/Registry.h"

namespace suite {

// Holds no state. Each key handle from OpenKey or OpenSubKey is owned by the caller until
// CloseKey.
class Win32Registry : public IRegistry {
 public:
  OsResult<KeyHandle> OpenKey(const std::string& path, std::uint32_t access) override;
  OsResult<KeyHandle> OpenSubKey(KeyHandle parent, const std::string& name, std::uint32_t access) override;
  // Returns the name at index. bufferSize caps the name's length at 0xFFFF characters, and an
  // index past the last key fails with the registry's error.
  OsResult<std::string> EnumSubKey(KeyHandle key, std::uint32_t index, std::size_t bufferSize) override;
  OsResult<std::uint32_t> QueryValueType(KeyHandle key, const std::string& name) override;
  OsResult<RegistryValue> QueryValue(KeyHandle key, const std::string& name) override;
  OsStatus SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                    const std::vector<std::uint8_t>& data) override;
  OsStatus CloseKey(KeyHandle key) override;
};

}  // namespace suite
