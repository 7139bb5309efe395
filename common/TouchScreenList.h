// The list of touch screens by key path alone: the screens installed and
// present, up to 20, found by the shared search. The configurator's
// dual-monitor dialog and beamview's report read it.
#pragma once

#include <string>

#include "common/TouchScreenSearch.h"
#include "platform/Registry.h"

namespace suite {

// Key paths alone (no bus tags), up to 20, no version gate, no side file.
// The loader's build of the list (loader::CTouchScreenList) adds them.
class CTouchScreenList : public CTouchScreenSearch {
 public:
  explicit CTouchScreenList(IRegistry& registry);
  ~CTouchScreenList() override;

  // Stores a copy of path in the next of the 20 entries; false when all 20
  // are filled.
  bool Add(const std::string& path);

 protected:
  bool AddFound(const std::string& path, const char* bus) override;
};

}  // namespace suite
