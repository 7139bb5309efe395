// The loader's list of touch screens.
#include "loader/TouchScreenList.h"

#include "loader/HidInstances.h"

namespace suite {
namespace loader {

CTouchScreenList::CTouchScreenList(IRegistry& registry, IFileSystem& files, IVersionSource& version)
    : CTouchScreenSearch(registry), m_files(files), m_osVersion(version), m_listFile(files) {
  int os = m_osVersion.GetOsVersion();
  m_bSupportedOs = os == COsVersion::OS_WINDOWS_2000 || os == COsVersion::OS_WINDOWS_XP;
  // Opened for appending, as "a+" does: an existing file is kept as it is,
  // a missing one is created empty; nothing is written to it. The handle is
  // shared, so the second list of the program opens the file too. A file
  // that cannot be had (one this account may not read, say) is ignored: it
  // is never created anew over what it holds.
  m_listFile.Reset(m_files.OpenAppend(LIST_FILE_NAME).Value());
}

CTouchScreenList::~CTouchScreenList() {
  Clear();
  m_listFile.Reset();
}

bool CTouchScreenList::Add(const std::string& path, const std::string& bus) {
  return Store(path, bus, MAX_LOADER_SCREENS);
}

int CTouchScreenList::EnumerateIfSupported() { return m_bSupportedOs ? Enumerate() : 0; }

bool CTouchScreenList::UpdateHidScreens(IDriverValueWait& wait) { return UpdateHidInstances(m_registry, wait); }

bool CTouchScreenList::AddFound(const std::string& path, const char* bus) { return Add(path, bus); }

}  // namespace loader
}  // namespace suite
