// What a controller link and the finder reach the system through.
#pragma once

#include "controller/ControllerHold.h"
#include "controller/TouchDriver.h"
#include "platform/Clock.h"
#include "platform/DesktopWindows.h"
#include "platform/Lock.h"
#include "platform/SerialPorts.h"

namespace suite {

// The program owns every object named here (the touch driver module is the
// one process-wide driver state) and outlives the links and finders that
// keep this bundle.
struct ControllerPorts {
  ISerialPorts& serialPorts;
  IDesktopWindows& desktopWindows;
  IClock& clock;
  ILockFactory& locks;
  CTouchDriver& touchDriver;
  // Where every link notes what its open changed, for the next holder of
  // the controller; nullptr: nothing is kept.
  CControllerHold* hold;
};

}  // namespace suite
