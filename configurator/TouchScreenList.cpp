// The configurator's list of touch screens.
#include "configurator/TouchScreenList.h"

namespace suite {
namespace configurator {

CTouchScreenList::CTouchScreenList(IRegistry& registry) : CTouchScreenSearch(registry) {}

CTouchScreenList::~CTouchScreenList() { Clear(); }

bool CTouchScreenList::Add(const std::string& path) { return Store(path, std::string(), MAX_SCREENS); }

bool CTouchScreenList::AddFound(const std::string& path, const char*) { return Add(path); }

}  // namespace configurator
}  // namespace suite
