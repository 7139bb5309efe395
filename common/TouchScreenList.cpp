// The touch screens installed and present, found in the registry.
#include "common/TouchScreenList.h"

#include "common/HidInstances.h"

namespace suite {

CTouchScreenSearch::CTouchScreenSearch(IRegistry& registry) : m_registry(registry) {}

CTouchScreenSearch::~CTouchScreenSearch() = default;

int CTouchScreenSearch::Enumerate() {
  Clear();
  for (const TouchScreenEnumerator& enumerator : TOUCH_SCREEN_ENUMERATORS) SearchEnumerator(enumerator);
  return m_nScreens;
}

void CTouchScreenSearch::SearchEnumerator(const TouchScreenEnumerator& enumerator) {
  OsHandle enumKey = NO_HANDLE;
  if (m_registry.OpenKey(enumerator.key, reg::READ, &enumKey) != reg::SUCCESS) return;
  int failedInARow = 0;
  for (std::uint32_t index = 0;; ++index) {
    std::string name;
    long result = m_registry.EnumSubKey(enumKey, index, NAME_BUFFER_CHARS, &name);
    if (result == reg::NO_MORE_ITEMS) break;
    if (result != reg::SUCCESS) {
      if (++failedInARow >= MAX_FAILED_READS_IN_A_ROW) break;
      continue;
    }
    failedInARow = 0;
    OsHandle control = NO_HANDLE;
    if (m_registry.OpenSubKey(enumKey, name + "\\Control", reg::READ, &control) != reg::SUCCESS) continue;
    AddFound(std::string(enumerator.key) + "\\" + name, enumerator.bus);
    m_registry.CloseKey(control);
  }
  m_registry.CloseKey(enumKey);
}

void CTouchScreenSearch::Clear() {
  for (TouchScreenEntry& entry : m_screens) {
    std::string().swap(entry.path);
    std::string().swap(entry.bus);
  }
  m_nScreens = 0;
}

bool CTouchScreenSearch::Store(const std::string& path, const std::string& bus, int limit) {
  if (m_nScreens >= limit || m_nScreens >= MAX_SCREENS) return false;
  m_screens[m_nScreens].path = path;
  m_screens[m_nScreens].bus = bus;
  ++m_nScreens;
  return true;
}

namespace configurator {

CTouchScreenList::CTouchScreenList(IRegistry& registry) : CTouchScreenSearch(registry) {}

CTouchScreenList::~CTouchScreenList() { Clear(); }

bool CTouchScreenList::Add(const std::string& path) { return Store(path, std::string(), MAX_SCREENS); }

bool CTouchScreenList::AddFound(const std::string& path, const char*) { return Add(path); }

}  // namespace configurator

namespace loader {

CTouchScreenList::CTouchScreenList(IRegistry& registry, IFileSystem& files, IVersionSource& version)
    : CTouchScreenSearch(registry), m_osVersion(version), m_files(files) {
  int os = m_osVersion.GetOsVersion();
  m_bSupportedOs = os == COsVersion::OS_WINDOWS_2000 || os == COsVersion::OS_WINDOWS_XP;
  // Opened for appending, as "a+" does: an existing file is kept as it is,
  // a missing one is created empty; nothing is written to it. The handle is
  // shared, so the second list of the program opens the file too. A file
  // that cannot be had (one this account may not read, say) is ignored: it
  // is never created anew over what it holds.
  m_listFile = m_files.OpenAppend(LIST_FILE_NAME);
}

CTouchScreenList::~CTouchScreenList() {
  Clear();
  if (m_listFile != NO_HANDLE) m_files.Close(m_listFile);
}

bool CTouchScreenList::Add(const std::string& path, const std::string& bus) {
  return Store(path, bus, MAX_LOADER_SCREENS);
}

int CTouchScreenList::EnumerateIfSupported() { return m_bSupportedOs ? Enumerate() : 0; }

bool CTouchScreenList::UpdateHidScreens(IDriverValueWait& wait) { return UpdateHidInstances(m_registry, wait); }

bool CTouchScreenList::AddFound(const std::string& path, const char* bus) { return Add(path, bus); }

}  // namespace loader
}  // namespace suite
