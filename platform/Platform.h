// The bundle of ports that a program hands to the objects it builds.
#pragma once

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemInfo.h"

namespace suite {

// One world: the real Windows one in a program, an in-memory one in a host
// test. Objects keep references to the ports they use; nothing is global.
struct Platform {
  IFileSystem& files;
  IClock& clock;
  IMessageBoxes& messageBoxes;
  ISystemInfo& systemInfo;
};

}  // namespace suite
