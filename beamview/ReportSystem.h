// What the report tells of the till that no port of the suite offers: the
// date and time, the computer's name, the Windows version. beamview's
// win32/ answers from the system; the host tests answer what they like.
#pragma once

#include <string>

namespace suite {

class IReportSystem {
 public:
  virtual ~IReportSystem() = default;
  // The local date and time, "2026-12-17 14:03:22".
  virtual std::string GetDateTime() = 0;
  virtual std::string GetMachineName() = 0;
  // The version numbers, build and service pack, "5.1.2600 Service Pack 3".
  virtual std::string GetWindowsVersion() = 0;
};

}  // namespace suite
