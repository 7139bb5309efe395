// The sim ports a dialog of the suite runs on in a host test: files, the
// virtual clock, the desktop, the processes, the platform bundle over them
// and the dialog host. Fixtures derive from it, so the ports are built
// before the fixture's own members (the dialog under test) and outlive them.
#pragma once

#include "platform/Platform.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"

namespace suite {
namespace hosttest {

struct DialogWorld {
  SimFileSystem files;
  SimClock clock;
  SimDesktop desktop;
  SimProcesses processes{files};
  Platform platform{files, clock, desktop};
  SimDialogHost host{clock, desktop};
};

}  // namespace hosttest
}  // namespace suite
