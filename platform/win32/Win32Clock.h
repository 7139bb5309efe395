// Clock port on GetTickCount and Sleep.
#pragma once

#include "platform/Clock.h"

namespace suite {

class Win32Clock : public IClock {
 public:
  std::uint32_t GetTickCount() override;
  void Sleep(std::uint32_t milliseconds) override;
};

}  // namespace suite
