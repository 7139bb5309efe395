// Keys and values put into the real registry under HKEY_LOCAL_MACHINE for a
// Wine test, and removed again: what the test created, nothing more.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace suite {
namespace wine {

class CScratchKeys {
 public:
  CScratchKeys() = default;
  CScratchKeys(const CScratchKeys&) = delete;
  CScratchKeys& operator=(const CScratchKeys&) = delete;
  ~CScratchKeys() {
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it) DeleteTree(HKEY_LOCAL_MACHINE, *it);
  }

  // Creates the key and the missing keys above it; remembers the topmost
  // key it had to create so that the destructor removes that tree.
  bool Create(const std::string& path) {
    std::string sofar;
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find('\\', start);
      if (end == std::string::npos) end = path.size();
      sofar = path.substr(0, end);
      HKEY key = nullptr;
      DWORD disposition = 0;
      if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, sofar.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          &disposition) != ERROR_SUCCESS) {
        return false;
      }
      RegCloseKey(key);
      if (disposition == REG_CREATED_NEW_KEY) {
        m_created.push_back(sofar);
        return RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                               nullptr) == ERROR_SUCCESS &&
               RegCloseKey(key) == ERROR_SUCCESS;
      }
      start = end + 1;
    }
    return true;
  }

  // Creates one subkey below a key, named relative to it: the ANSI calls
  // of Wine refuse whole paths longer than 260 characters, so a very long
  // name is only reachable this way.
  bool CreateChild(const std::string& parent, const std::string& name) {
    if (!Create(parent)) return false;
    HKEY key = nullptr, child = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, parent.c_str(), 0, KEY_CREATE_SUB_KEY, &key) != ERROR_SUCCESS)
      return false;
    LONG result = RegCreateKeyExA(key, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr);
    if (result == ERROR_SUCCESS) RegCloseKey(child);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
  }

  bool Put(const std::string& path, const std::string& name, DWORD type, const void* data, DWORD size) {
    if (!Create(path)) return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
    LONG result = RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
  }
  bool PutDword(const std::string& path, const std::string& name, DWORD value) {
    return Put(path, name, REG_DWORD, &value, sizeof value);
  }

  // Removes a key with everything below it (RegDeleteTree is not on XP).
  static bool DeleteTree(HKEY parent, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    std::vector<std::string> children;
    char name[1024];
    for (DWORD index = 0;; ++index) {
      DWORD size = sizeof name;
      LONG result = RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
      if (result == ERROR_NO_MORE_ITEMS) break;
      if (result == ERROR_SUCCESS) children.push_back(std::string(name, size));
    }
    for (const std::string& child : children) DeleteTree(key, child);
    RegCloseKey(key);
    return RegDeleteKeyA(parent, path.c_str()) == ERROR_SUCCESS;
  }

  // Reads a value with the system's own calls, past the port under test.
  static bool Read(const std::string& path, const std::string& name, DWORD* type,
                   std::vector<std::uint8_t>* data) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    LONG result = RegQueryValueExA(key, name.c_str(), nullptr, type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
      data->assign(size, 0);
      result = RegQueryValueExA(key, name.c_str(), nullptr, type, data->data(), &size);
      data->resize(size);
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
  }
  static bool Exists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }

 private:
  std::vector<std::string> m_created;
};

}  // namespace wine
}  // namespace suite
