// The Windows version class: which of the versions the suite knows runs.
#pragma once

#include <cstdint>

#include "platform/VersionSource.h"

namespace suite {

class COsVersion {
 public:
  // Results of GetOsVersion.
  static constexpr int OS_OTHER = 0;         // anything the suite does not run on
  static constexpr int OS_VERSION_4_0 = 1;   // Windows 95 or NT 4.0
  static constexpr int OS_WINDOWS_2000 = 2;  // 5.0
  static constexpr int OS_WINDOWS_XP = 3;    // 5.1

  explicit COsVersion(IVersionSource& source);
  ~COsVersion();

  // Asks the system for its version and classifies it (Classify). A failed
  // query gives OS_OTHER.
  int GetOsVersion();

  // 4.0 gives OS_VERSION_4_0, 5.0 OS_WINDOWS_2000, 5.1 OS_WINDOWS_XP, every
  // other pair OS_OTHER. The platform id is not looked at, so 4.0 is the
  // same on Windows 95 and on NT 4.0.
  static int Classify(std::uint32_t major, std::uint32_t minor);

  // Where the version comes from, for the checks that need its numbers.
  IVersionSource& Source() const { return m_source; }

 private:
  IVersionSource& m_source;
};

}  // namespace suite
