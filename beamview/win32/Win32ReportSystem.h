// The report's facts of the till, from the system.
#pragma once

#include "beamview/ReportSystem.h"

namespace suite {

class Win32ReportSystem final : public IReportSystem {
 public:
  // GetLocalTime.
  std::string GetDateTime() override;
  // GetComputerNameA.
  std::string GetMachineName() override;
  // GetVersionExA: major.minor.build and the service pack text.
  std::string GetWindowsVersion() override;
};

}  // namespace suite
