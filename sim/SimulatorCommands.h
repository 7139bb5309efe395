// Text commands that set up a simulated touch controller: what the pty
// server reads from its control channel and the test driver from its file.
// Freestanding like the simulator itself.
#pragma once

#include <cstddef>

#include "sim/ControllerSimulator.h"

namespace suite {

// Applies commands separated by newlines or ';' ('#' starts a comment that
// runs to the end of the command). The command words are listed in ctlsim.h.
// Returns 0 when all were applied, else the 1-based number of the first bad
// command; the commands before it stay applied.
unsigned ApplySimulatorCommands(ControllerSimulator& sim, const char* text, std::size_t length);

}  // namespace suite
