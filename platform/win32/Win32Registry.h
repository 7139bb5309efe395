// Registry port on the advapi32 registry calls, under HKEY_LOCAL_MACHINE.
#pragma once

#include "platform/Registry.h"

namespace suite {

class Win32Registry : public IRegistry {
 public:
  long OpenKey(const std::string& path, std::uint32_t access, OsHandle* key) override;
  long OpenSubKey(OsHandle parent, const std::string& name, std::uint32_t access, OsHandle* key) override;
  long EnumSubKey(OsHandle key, std::uint32_t index, std::size_t bufferSize, std::string* name) override;
  long QueryValue(OsHandle key, const std::string& name, std::uint32_t* type,
                  std::vector<std::uint8_t>* data) override;
  long SetValue(OsHandle key, const std::string& name, std::uint32_t type,
                const std::vector<std::uint8_t>& data) override;
  long CloseKey(OsHandle key) override;
};

}  // namespace suite
