// Scripted version port for host tests.
#pragma once

#include "platform/VersionSource.h"

namespace suite {

// Reports the version a test sets (5.1, Windows XP, unless told otherwise).
class SimVersionSource : public IVersionSource {
 public:
  bool GetVersionNumbers(std::uint32_t* majorOut, std::uint32_t* minorOut) override {
    ++calls;
    *majorOut = fails ? 0 : major;
    *minorOut = fails ? 0 : minor;
    return !fails;
  }

  // Test side.
  std::uint32_t major = 5;
  std::uint32_t minor = 1;
  bool fails = false;
  int calls = 0;
};

}  // namespace suite
