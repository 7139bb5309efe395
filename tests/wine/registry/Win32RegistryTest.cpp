// The registry port's contract cases against the real registry under
// HKEY_LOCAL_MACHINE, through the Win32 port.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Win32Registry.h"
#include "tests/contract/RegistryContract.h"
#include "tests/wine/support/ScratchKeys.h"

namespace suite {
namespace contract {
namespace {

// Gives the RegistryContract typed tests a fresh root key under HKEY_LOCAL_MACHINE for each
// instance. Port() hands out the port under test, while the helpers set up and inspect keys
// through the Win32 API directly.
class Win32RegistryWorld {
 public:
  Win32RegistryWorld() {
    // The process id and this counter together keep every root distinct; the third world in
    // process 1234 gets a root ending in Registry1234_3.
    static int s_nWorld = 0;
    m_strRoot = "SOFTWARE\\QuelvarSuiteTests\\Registry" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(++s_nWorld);
    // If the root could not be made, each setup helper returns false from then on.
    m_bReady = m_scratch.Create(m_strRoot);
  }
  IRegistry& Port() { return m_registry; }
  std::string Root() { return m_strRoot; }
  bool CreateKey(const std::string& path) { return m_bReady && m_scratch.Create(path); }
  bool CreateChild(const std::string& parent, const std::string& name) {
    return m_bReady && m_scratch.CreateChild(parent, name);
  }
  bool PutValue(const std::string& path, const std::string& name, std::uint32_t type,
                const std::vector<std::uint8_t>& data) {
    return m_bReady && m_scratch.Put(path, name, type, data.data(), static_cast<DWORD>(data.size()));
  }
  // This helper does not check m_bReady, and *type is written whether or not the read succeeds.
  bool ReadValue(const std::string& path, const std::string& name, std::uint32_t* type,
                 std::vector<std::uint8_t>* data) {
    DWORD systemType = 0;
    bool read = wine::CScratchKeys::Read(path, name, &systemType, data);
    *type = systemType;
    return read;
  }
  // Returns names in the order RegEnumValueA yields them. A key that cannot be opened gives an
  // empty list. Enumeration stops at the first error code, which includes a name too long for the
  // 256-byte buffer.
  std::vector<std::string> ValueNames(const std::string& path) {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return names;
    char name[256];
    for (DWORD index = 0;; ++index) {
      DWORD size = sizeof name;
      if (RegEnumValueA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      // On success, size holds the name's length without its terminator.
      names.push_back(std::string(name, size));
    }
    RegCloseKey(key);
    return names;
  }
  // Not limited by m_bReady; it deletes any path under HKEY_LOCAL_MACHINE.
  bool DeleteKey(const std::string& path) { return wine::CScratchKeys::DeleteTree(HKEY_LOCAL_MACHINE, path); }

 private:
  Win32Registry m_registry;
  wine::CScratchKeys m_scratch;
  std::string m_strRoot;
  bool m_bReady = false;
};
// Runs the whole contract suite with this world as its type, under the prefix Win32.
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, RegistryContract, Win32RegistryWorld);

}  // namespace
}  // namespace contract
}  // namespace suite
