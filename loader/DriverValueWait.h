// Waiting for a registry value that the touch driver writes later: what
// the loader's list needs to update the HID instances of the USB controller.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Handle.h"

namespace suite {

class IDriverValueWait {
 public:
  virtual ~IDriverValueWait() = default;

  // Polls the open key every 100 ms until it holds a value of this name.
  // False when the driver has not written it within the wait's bound, or
  // the key cannot be read; the caller then skips keyPath, and the waiter
  // has noted for the technician why.
  virtual bool AwaitValue(KeyHandle key, const std::string& keyPath, const char* valueName) = 0;
  // A plain pause, in milliseconds.
  virtual void Pause(std::uint32_t milliseconds) = 0;
};

}  // namespace suite
