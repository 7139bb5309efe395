// Version port: the Windows version numbers the system reports.
#pragma once

#include <cstdint>

namespace suite {

class IVersionSource {
 public:
  virtual ~IVersionSource() = default;

  // GetVersionExA with an OSVERSIONINFOA whose size field is its own size
  // (148 bytes). True with the major and minor version on success; false,
  // with both 0, when the call fails.
  virtual bool GetVersionNumbers(std::uint32_t* major, std::uint32_t* minor) = 0;
};

}  // namespace suite
