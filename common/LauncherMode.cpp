// The launcher's command line.
#include "common/LauncherMode.h"

#include "common/ProcessFinder.h"

namespace suite {

std::string LauncherCommand(LauncherMode mode) { return std::string(LAUNCHER_EXE) + " " + LauncherDigit(mode); }

}  // namespace suite
