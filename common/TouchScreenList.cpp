// The list of touch screens by key path alone.
#include "common/TouchScreenList.h"

namespace suite {

CTouchScreenList::CTouchScreenList(IRegistry& registry) : CTouchScreenSearch(registry) {}

CTouchScreenList::~CTouchScreenList() { Clear(); }

bool CTouchScreenList::Add(const std::string& path) { return Store(path, std::string(), MAX_SCREENS); }

bool CTouchScreenList::AddFound(const std::string& path, const char*) { return Add(path); }

}  // namespace suite
