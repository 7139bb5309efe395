// Registry port on the advapi32 registry calls, under HKEY_LOCAL_MACHINE.
#pragma once

#include "platform/Registry.h"

namespace suite {

class Win32Registry : public IRegistry {
 public:
  long OpenKey(const std::string& path, std::uint32_t access, KeyHandle* key) override;
  long OpenSubKey(KeyHandle parent, const std::string& name, std::uint32_t access, KeyHandle* key) override;
  long EnumSubKey(KeyHandle key, std::uint32_t index, std::size_t bufferSize, std::string* name) override;
  long QueryValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                  std::vector<std::uint8_t>* data) override;
  long SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                const std::vector<std::uint8_t>& data) override;
  long CloseKey(KeyHandle key) override;
};

}  // namespace suite
