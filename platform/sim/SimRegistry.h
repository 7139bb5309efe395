// In-memory registry port (HKEY_LOCAL_MACHINE) with fault injection, for host tests.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/sim/FaultSchedule.h"

namespace suite {

class SimClock;

enum class RegistryOp { OPEN_KEY, OPEN_SUB_KEY, ENUM_SUB_KEY, QUERY_VALUE, SET_VALUE, CLOSE_KEY, COUNT };

// A tree of keys holding typed values, as Windows keeps it:
// - key and value names compare without regard to case and keep the case
//   they were created with; subkeys are listed in name order, ignoring case;
// - paths are names joined by backslashes; "" opens the key itself; an
//   empty name between two backslashes is skipped, and a path that starts
//   with one is refused (ERROR_BAD_PATHNAME);
// - handles are small numbers, and a closed handle's number is handed out
//   again by the next open;
// - a handle allows what its access mask asks for: listing subkeys needs
//   KEY_ENUMERATE_SUB_KEYS, reading KEY_QUERY_VALUE, writing KEY_SET_VALUE;
// - a key deleted while open answers ERROR_KEY_DELETED through its handles.
class SimRegistry : public IRegistry {
 public:
  using Value = RegistryValue;
  struct OpenKeyInfo {
    KeyHandle handle;
    std::string path;  // as the caller spelled it, joined to its parent's
    std::uint32_t access;
  };
  struct Write {
    std::string path;
    std::string name;
    Value value;
  };

  SimRegistry();
  ~SimRegistry() override;

  OsResult<KeyHandle> OpenKey(const std::string& path, std::uint32_t access) override;
  OsResult<KeyHandle> OpenSubKey(KeyHandle parent, const std::string& name, std::uint32_t access) override;
  OsResult<std::string> EnumSubKey(KeyHandle key, std::uint32_t index, std::size_t bufferSize) override;
  OsResult<std::uint32_t> QueryValueType(KeyHandle key, const std::string& name) override;
  OsResult<RegistryValue> QueryValue(KeyHandle key, const std::string& name) override;
  OsStatus SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                    const std::vector<std::uint8_t>& data) override;
  OsStatus CloseKey(KeyHandle key) override;

  // Test side. Paths are full paths under HKEY_LOCAL_MACHINE.
  // Creates the key and every missing key above it.
  void CreateKey(const std::string& path);
  // Creates the key if needed and stores the value.
  void PutValue(const std::string& path, const std::string& name, std::uint32_t type,
                std::vector<std::uint8_t> data);
  void PutDword(const std::string& path, const std::string& name, std::uint32_t value) {
    PutValue(path, name, reg::TYPE_DWORD, DwordBytes(value));
  }
  void PutString(const std::string& path, const std::string& name, const std::string& text) {
    PutValue(path, name, reg::TYPE_SZ, StringBytes(text));
  }
  // The key (or value) appears when the clock reaches tick, as when the
  // driver writes it while a program waits for it.
  void CreateKeyAt(SimClock& clock, std::uint32_t tick, const std::string& path);
  void PutValueAt(SimClock& clock, std::uint32_t tick, const std::string& path, const std::string& name,
                  std::uint32_t type, std::vector<std::uint8_t> data);
  // Removes the key with everything below it; false when it does not exist.
  bool DeleteKey(const std::string& path);
  bool DeleteValue(const std::string& path, const std::string& name);

  bool KeyExists(const std::string& path) const;
  std::optional<Value> GetValue(const std::string& path, const std::string& name) const;
  // The key's value names in the order they were first written.
  std::vector<std::string> ValueNames(const std::string& path) const;
  std::vector<std::string> SubKeyNames(const std::string& path) const;

  // Opening this key with an access mask that holds any of these bits
  // fails with ERROR_ACCESS_DENIED.
  void DenyAccess(const std::string& path, std::uint32_t mask);
  // The nth call of op from now on (1 = the next one) fails with code and
  // does nothing else, except that a failing CloseKey still closes the key.
  // QueryValueType and QueryValue both count as QUERY_VALUE.
  void FailCall(RegistryOp op, int nth = 1, OsError code = os_error::ACCESS_DENIED);
  int Calls(RegistryOp op) const { return m_faults.Calls(op); }
  // Every call, counted by RegistryOp; a fault planned without a code fails
  // with ERROR_ACCESS_DENIED.
  FaultSchedule& Faults() { return m_faults; }
  std::vector<OpenKeyInfo> OpenHandles() const;
  // Every successful SetValue, in order.
  const std::vector<Write>& Writes() const { return m_writes; }

 private:
  struct Key;
  struct Handle {
    std::shared_ptr<Key> key;
    std::string path;
    std::uint32_t access;
  };

  OsStatus Fails(RegistryOp op) { return m_faults.NextStatus(op, os_error::ACCESS_DENIED); }
  std::shared_ptr<Key> Find(const std::shared_ptr<Key>& from, const std::string& path) const;
  std::shared_ptr<Key> Create(const std::string& path);
  OsResult<KeyHandle> Open(const std::shared_ptr<Key>& from, const std::string& basePath, const std::string& path,
                           std::uint32_t access);
  // The open, undeleted key of a handle, or the failure of a call on it.
  OsStatus Lookup(KeyHandle handle, Handle** open);
  // The value a handle allowing QUERY_VALUE finds, or the failure.
  OsResult<const RegistryValue*> LookupValue(KeyHandle key, const std::string& name);

  std::shared_ptr<Key> m_pRoot;
  std::map<KeyHandle, Handle> m_handles;
  FaultSchedule m_faults;
  std::vector<Write> m_writes;
};

}  // namespace suite
