// The search for the touch screens installed and present in the registry.
#include "common/TouchScreenSearch.h"

namespace suite {

CTouchScreenSearch::CTouchScreenSearch(IRegistry& registry) : m_registry(registry) {}

CTouchScreenSearch::~CTouchScreenSearch() = default;

// Clearing first makes each call count from zero, and the count returned covers every enumerator
// searched in this call.
int CTouchScreenSearch::Enumerate() {
  Clear();
  for (const TouchScreenEnumerator& enumerator : TOUCH_SCREEN_ENUMERATORS) SearchEnumerator(enumerator);
  return m_nScreens;
}

void CTouchScreenSearch::SearchEnumerator(const TouchScreenEnumerator& enumerator) {
  ScopedKey enumKey(m_registry);
  // An enumerator key that does not open is skipped and the others are still searched.
  if (!OpenScopedKey(m_registry, enumerator.key, reg::READ, enumKey)) return;
  int failedInARow = 0;
  for (std::uint32_t index = 0;; ++index) {
    const OsResult<std::string> listed = m_registry.EnumSubKey(enumKey.Get(), index, NAME_BUFFER_CHARS);
    // Other failed reads are passed over, and only MAX_FAILED_READS_IN_A_ROW of them in a row end
    // the list, so a key that keeps failing cannot loop for ever.
    if (listed.Error() == os_error::NO_MORE_ITEMS) break;
    if (!listed) {
      if (++failedInARow >= MAX_FAILED_READS_IN_A_ROW) break;
      continue;
    }
    failedInARow = 0;
    const std::string& name = listed.Value();
    ScopedKey control(m_registry, m_registry.OpenSubKey(enumKey.Get(), name + "\\Control", reg::READ));
    // A subkey whose "Control" key does not open is not reported.
    if (!control) continue;
    AddFound(std::string(enumerator.key) + "\\" + name, enumerator.bus);
  }
}

void CTouchScreenSearch::Clear() {
  for (TouchScreenEntry& entry : m_screens) {
    // Swapping with an empty string gives up the storage, not just the text.
    std::string().swap(entry.path);
    std::string().swap(entry.bus);
  }
  m_nScreens = 0;
}

const TouchScreenEntry& CTouchScreenSearch::Entry(int index) const {
  static const TouchScreenEntry NONE;
  // An index past the stored ones but below MAX_SCREENS gives a cleared entry.
  if (index < 0 || index >= MAX_SCREENS) return NONE;
  return m_screens[static_cast<std::size_t>(index)];
}

bool CTouchScreenSearch::Store(const std::string& path, const std::string& bus, int limit) {
  // Both bounds are checked, so a limit above MAX_SCREENS cannot write past the array.
  if (m_nScreens >= limit || m_nScreens >= MAX_SCREENS) return false;
  TouchScreenEntry& entry = m_screens[static_cast<std::size_t>(m_nScreens)];
  entry.path = path;
  entry.bus = bus;
  ++m_nScreens;
  return true;
}

}  // namespace suite
