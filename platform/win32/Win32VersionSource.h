// Version port on GetVersionExA.
#pragma once

#include "platform/VersionSource.h"

namespace suite {

class Win32VersionSource : public IVersionSource {
 public:
  bool GetVersionNumbers(std::uint32_t* major, std::uint32_t* minor) override;
};

}  // namespace suite
