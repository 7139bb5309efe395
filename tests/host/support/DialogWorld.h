// The sim ports a dialog of the suite runs on in a host test: files, the
// virtual clock, the desktop, the processes, the platform bundle over them,
// the dialog host and the Windows version. Fixtures derive from it, so the ports are built
// before the fixture's own members (the dialog under test) and outlive them.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "platform/sim/SimVersionSource.h"

namespace suite {
namespace hosttest {

struct DialogWorld {
  SimFileSystem files;
  SimClock clock;
  SimDesktop desktop;
  SimProcesses processes{files};
  Platform platform{files, clock, desktop, desktop};
  SimDialogHost host{clock, desktop};
  SimVersionSource version;  // 5.1, Windows XP

  // The texts of the boxes shown, in order.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const SimDesktop::Box& box : desktop.boxes) texts.push_back(box.text);
    return texts;
  }
  // The command lines of the programs started, in order ("" for a start by
  // file name).
  std::vector<std::string> CommandLines() const {
    std::vector<std::string> lines;
    for (const SimProcesses::Start& start : processes.starts) lines.push_back(start.commandLine);
    return lines;
  }
};

}  // namespace hosttest
}  // namespace suite
