// Lock port on a Win32 critical section.
#pragma once

#include <memory>

#include "platform/Lock.h"

namespace suite {

class Win32LockFactory : public ILockFactory {
 public:
  std::unique_ptr<ILock> CreateLock() override;
};

}  // namespace suite
