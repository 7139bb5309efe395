// In-memory registry port (HKEY_LOCAL_MACHINE) with fault injection.
#include "platform/sim/SimRegistry.h"

#include <algorithm>
#include <utility>

#include "platform/AsciiCase.h"
#include "platform/sim/SimClock.h"

namespace suite {

namespace {
// Windows orders and matches names by their upper-case form.
struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    // Compares character by character in upper case, and a prefix sorts first: "Ab" comes before
    // "aBc". As the map comparator it makes subkey lookup and listing order ignore case.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return AsciiUpper(x) < AsciiUpper(y); });
  }
};

bool SameName(const std::string& a, const std::string& b) {
  NameLess less;
  // Equal when neither sorts before the other, so "Run" and "RUN" name the same entry.
  return !less(a, b) && !less(b, a);
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  // An empty path has no parts, so walking it stays on the starting key.
  if (path.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find('\\', start);
    // "a\\\\b" gives a, "" and b, and a trailing backslash gives a final empty part; callers
    // decide what empty parts mean.
    parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

std::string Join(const std::string& base, const std::string& path) {
  // Either side empty gives the other unchanged, so joining to the root's "" path adds no
  // backslash.
  if (base.empty()) return path;
  if (path.empty()) return base;
  return base + "\\" + path;
}
}  // namespace

// Keys are shared, so an open handle keeps its key alive after DeleteKey removes it from the tree
// and can still see its deleted flag.
struct SimRegistry::Key {
  std::string name;
  // Stored under the spelling first created; a later spelling in another case finds the same
  // child, and EnumSubKey indexes this map's order.
  std::map<std::string, std::shared_ptr<Key>, NameLess> subkeys;
  std::vector<std::pair<std::string, Value>> values;  // in the order first written
  // Access bits that Open refuses for this key, set through DenyAccess.
  std::uint32_t denied = 0;
  bool deleted = false;

  std::pair<std::string, Value>* FindValue(const std::string& valueName) {
    // A linear search in write order that returns the first name matching without regard to case.
    for (auto& entry : values) {
      if (SameName(entry.first, valueName)) return &entry;
    }
    return nullptr;
  }
  // The whole subtree is marked, so handles to any key below a deleted one answer KEY_DELETED as
  // well.
  void MarkDeleted() {
    deleted = true;
    for (auto& entry : subkeys) entry.second->MarkDeleted();
  }
};

// The root is an unnamed key standing for HKEY_LOCAL_MACHINE itself; OpenKey("") opens it.
SimRegistry::SimRegistry() : m_pRoot(std::make_shared<Key>()) {}

SimRegistry::~SimRegistry() = default;

void SimRegistry::FailCall(RegistryOp op, int nth, OsError code) {
  m_faults.FailCall(op, nth, static_cast<long>(code));
}

std::shared_ptr<SimRegistry::Key> SimRegistry::Find(const std::shared_ptr<Key>& from,
                                                    const std::string& path) const {
  std::shared_ptr<Key> key = from;
  // Returns null as soon as one part is missing, and skips empty parts, so "A\\\\B" finds A\B.
  for (const std::string& part : Split(path)) {
    if (part.empty()) continue;  // two backslashes in a row are one, as on Windows
    auto it = key->subkeys.find(part);
    if (it == key->subkeys.end()) return nullptr;
    key = it->second;
  }
  return key;
}

std::shared_ptr<SimRegistry::Key> SimRegistry::Create(const std::string& path) {
  std::shared_ptr<Key> key = m_pRoot;
  for (const std::string& part : Split(path)) {
    if (part.empty()) continue;
    auto it = key->subkeys.find(part);
    // Only missing keys are created, named as this path spells them; an existing Software is
    // reused for SOFTWARE\X, and only X is added.
    if (it == key->subkeys.end()) {
      auto child = std::make_shared<Key>();
      child->name = part;
      it = key->subkeys.emplace(part, child).first;
    }
    key = it->second;
  }
  return key;
}

OsResult<KeyHandle> SimRegistry::Open(const std::shared_ptr<Key>& from, const std::string& basePath,
                                      const std::string& path, std::uint32_t access) {
  // A path that starts with a backslash is refused, as Windows refuses it.
  if (!path.empty() && path[0] == '\\') return OsStatus::Failed(os_error::BAD_PATHNAME);
  std::shared_ptr<Key> found = Find(from, path);
  if (!found) return OsStatus::Failed(os_error::FILE_NOT_FOUND);
  // Any overlap refuses the open: a key denied KEY_SET_VALUE still opens for KEY_QUERY_VALUE
  // alone.
  if ((found->denied & access) != 0) return OsStatus::Failed(os_error::ACCESS_DENIED);
  // The lowest free number, as a closed handle's value comes back at once.
  std::uintptr_t value = 4;
  while (m_handles.count(KeyHandle(value)) != 0) value += 4;
  // With 4 and 8 open and 4 then closed, the search stops at 4, so the next open gets 4 again.
  const KeyHandle handle(value);
  // The stored path is what Writes and OpenHandles report.
  m_handles[handle] = Handle{found, Join(basePath, path), access};
  return handle;
}

OsStatus SimRegistry::Lookup(KeyHandle handle, Handle** open) {
  auto it = m_handles.find(handle);
  if (it == m_handles.end()) return OsStatus::Failed(os_error::INVALID_HANDLE);
  // The returned pointer points into m_handles and stays valid only until a handle is added or
  // erased.
  if (it->second.key->deleted) return OsStatus::Failed(os_error::KEY_DELETED);
  *open = &it->second;
  return OsStatus();
}

OsResult<KeyHandle> SimRegistry::OpenKey(const std::string& path, std::uint32_t access) {
  // The scheduled fault is taken before anything else, so a failing call opens nothing even on a
  // valid path.
  if (OsStatus fault = Fails(RegistryOp::OPEN_KEY); !fault) return fault;
  return Open(m_pRoot, "", path, access);
}

OsResult<KeyHandle> SimRegistry::OpenSubKey(KeyHandle parent, const std::string& name, std::uint32_t access) {
  if (OsStatus fault = Fails(RegistryOp::OPEN_SUB_KEY); !fault) return fault;
  Handle* open = nullptr;
  if (OsStatus looked = Lookup(parent, &open); !looked) return looked;
  // The parent handle needs no particular access bit, and the child's path is joined onto the
  // parent's path.
  std::shared_ptr<Key> from = open->key;
  return Open(from, open->path, name, access);
}

OsResult<std::string> SimRegistry::EnumSubKey(KeyHandle key, std::uint32_t index, std::size_t bufferSize) {
  if (OsStatus fault = Fails(RegistryOp::ENUM_SUB_KEY); !fault) return fault;
  Handle* open = nullptr;
  if (OsStatus looked = Lookup(key, &open); !looked) return looked;
  if ((open->access & reg::ENUMERATE_SUB_KEYS) == 0) return OsStatus::Failed(os_error::ACCESS_DENIED);
  // The index counts into the case-ignoring name order, so adding a key can shift the names at
  // later indexes.
  if (index >= open->key->subkeys.size()) return OsStatus::Failed(os_error::NO_MORE_ITEMS);
  auto it = open->key->subkeys.begin();
  std::advance(it, index);
  // The buffer holds the name and its terminating zero.
  if (it->second->name.size() >= bufferSize) return OsStatus::Failed(os_error::MORE_DATA);
  return it->second->name;
}

// Shared by QueryValueType and QueryValue, so each of them uses up one QUERY_VALUE step of the
// schedule.
OsResult<const RegistryValue*> SimRegistry::LookupValue(KeyHandle key, const std::string& name) {
  if (OsStatus fault = Fails(RegistryOp::QUERY_VALUE); !fault) return fault;
  Handle* open = nullptr;
  if (OsStatus looked = Lookup(key, &open); !looked) return looked;
  if ((open->access & reg::QUERY_VALUE) == 0) return OsStatus::Failed(os_error::ACCESS_DENIED);
  auto* value = open->key->FindValue(name);
  if (value == nullptr) return OsStatus::Failed(os_error::FILE_NOT_FOUND);
  return &value->second;
}

OsResult<std::uint32_t> SimRegistry::QueryValueType(KeyHandle key, const std::string& name) {
  OsResult<const RegistryValue*> found = LookupValue(key, name);
  if (!found) return found.Status();
  return found.Value()->type;
}

OsResult<RegistryValue> SimRegistry::QueryValue(KeyHandle key, const std::string& name) {
  OsResult<const RegistryValue*> found = LookupValue(key, name);
  if (!found) return found.Status();
  // Returns a copy, so later writes to the key do not change a value already read.
  return *found.Value();
}

OsStatus SimRegistry::SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                               const std::vector<std::uint8_t>& data) {
  if (OsStatus fault = Fails(RegistryOp::SET_VALUE); !fault) return fault;
  Handle* open = nullptr;
  if (OsStatus looked = Lookup(key, &open); !looked) return looked;
  if ((open->access & reg::SET_VALUE) == 0) return OsStatus::Failed(os_error::ACCESS_DENIED);
  auto* value = open->key->FindValue(name);
  if (value == nullptr) {
    // A new name is appended, which keeps ValueNames in first-write order.
    open->key->values.emplace_back(name, Value{type, data});
  } else {
    // An existing value keeps its position and its first spelling; only type and data are
    // replaced.
    value->second = Value{type, data};
  }
  // Logged only after every check has passed, under the handle's path and the name as passed.
  m_writes.push_back(Write{open->path, name, Value{type, data}});
  return OsStatus();
}

OsStatus SimRegistry::CloseKey(KeyHandle key) {
  const OsStatus fault = Fails(RegistryOp::CLOSE_KEY);
  // The handle is erased even when a fault is scheduled; an unknown handle answers INVALID_HANDLE
  // in place of the scheduled code.
  if (m_handles.erase(key) == 0) return OsStatus::Failed(os_error::INVALID_HANDLE);
  return fault;
}

void SimRegistry::CreateKey(const std::string& path) { Create(path); }

void SimRegistry::PutValue(const std::string& path, const std::string& name, std::uint32_t type,
                           std::vector<std::uint8_t> data) {
  // This test-side write skips handles, access masks and faults, and it is not logged in Writes.
  std::shared_ptr<Key> key = Create(path);
  auto* value = key->FindValue(name);
  if (value == nullptr) {
    key->values.emplace_back(name, Value{type, std::move(data)});
  } else {
    value->second = Value{type, std::move(data)};
  }
}

void SimRegistry::CreateKeyAt(SimClock& clock, std::uint32_t tick, const std::string& path) {
  // The lambda captures this, so the registry must still exist when the clock reaches tick.
  clock.At(tick, [this, path] { CreateKey(path); });
}

void SimRegistry::PutValueAt(SimClock& clock, std::uint32_t tick, const std::string& path, const std::string& name,
                             std::uint32_t type, std::vector<std::uint8_t> data) {
  clock.At(tick, [this, path, name, type, data] { PutValue(path, name, type, data); });
}

bool SimRegistry::DeleteKey(const std::string& path) {
  std::vector<std::string> parts = Split(path);
  // An empty path has no parts and returns false, so the root cannot be deleted.
  if (parts.empty()) return false;
  std::string last = parts.back();
  parts.pop_back();
  std::string parentPath;
  for (const std::string& part : parts) parentPath = Join(parentPath, part);
  std::shared_ptr<Key> parent = Find(m_pRoot, parentPath);
  if (!parent) return false;
  auto it = parent->subkeys.find(last);
  // A trailing backslash leaves an empty last part, which matches no subkey, so the call returns
  // false.
  if (it == parent->subkeys.end()) return false;
  // Marked before the erase so that handles still open on the key or below it answer KEY_DELETED;
  // their shared pointers keep the nodes alive.
  it->second->MarkDeleted();
  parent->subkeys.erase(it);
  return true;
}

bool SimRegistry::DeleteValue(const std::string& path, const std::string& name) {
  std::shared_ptr<Key> key = Find(m_pRoot, path);
  if (!key) return false;
  auto& values = key->values;
  auto it =
      std::find_if(values.begin(), values.end(), [&](const auto& entry) { return SameName(entry.first, name); });
  if (it == values.end()) return false;
  values.erase(it);
  return true;
}

// True for "", which finds the root.
bool SimRegistry::KeyExists(const std::string& path) const { return Find(m_pRoot, path) != nullptr; }

std::optional<SimRegistry::Value> SimRegistry::GetValue(const std::string& path, const std::string& name) const {
  std::shared_ptr<Key> key = Find(m_pRoot, path);
  if (!key) return std::nullopt;
  auto* value = key->FindValue(name);
  if (value == nullptr) return std::nullopt;
  return value->second;
}

std::vector<std::string> SimRegistry::ValueNames(const std::string& path) const {
  std::vector<std::string> names;
  std::shared_ptr<Key> key = Find(m_pRoot, path);
  if (key) {
    for (const auto& entry : key->values) names.push_back(entry.first);
  }
  return names;
}

std::vector<std::string> SimRegistry::SubKeyNames(const std::string& path) const {
  std::vector<std::string> names;
  std::shared_ptr<Key> key = Find(m_pRoot, path);
  if (key) {
    // Names keep the spelling they were created with and follow the case-ignoring order.
    for (const auto& entry : key->subkeys) names.push_back(entry.second->name);
  }
  return names;
}

// Creates the key when it is missing; bits only accumulate and are never cleared.
void SimRegistry::DenyAccess(const std::string& path, std::uint32_t mask) { Create(path)->denied |= mask; }

std::vector<SimRegistry::OpenKeyInfo> SimRegistry::OpenHandles() const {
  std::vector<OpenKeyInfo> open;
  // One entry per handle still open, in the map's order of handles.
  for (const auto& entry : m_handles)
    open.push_back(OpenKeyInfo{entry.first, entry.second.path, entry.second.access});
  return open;
}

}  // namespace suite
