// The Windows version class.
#include "common/OsVersion.h"

namespace suite {

// Holds the version source by reference, so the source must outlive this object.
COsVersion::COsVersion(IVersionSource& source) : m_source(source) {}

COsVersion::~COsVersion() = default;

int COsVersion::GetOsVersion() {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  // A failed query returns OS_OTHER at once; the zeroed numbers are never classified.
  if (!m_source.GetVersionNumbers(&major, &minor)) return OS_OTHER;
  return Classify(major, minor);
}

int COsVersion::Classify(std::uint32_t major, std::uint32_t minor) {
  // Among major version 4 only minor 0 counts; 4.10 gives OS_OTHER.
  if (major == 4) return minor == 0 ? OS_VERSION_4_0 : OS_OTHER;
  if (major == 5) {
    if (minor == 0) return OS_WINDOWS_2000;
    if (minor == 1) return OS_WINDOWS_XP;
  }
  return OS_OTHER;
}

}  // namespace suite
