// Waiting for the process manager (launcher.exe) to end, with a bound the
// technician can extend.
#pragma once

#include <cstdint>

#include "common/ProcessFinder.h"
#include "platform/Clock.h"
#include "platform/DialogView.h"

namespace suite {

// Pause between two looks at the process list: the panel's; the beeper
// dialog's Apply looks once a second.
constexpr std::uint32_t LAUNCHER_POLL_MS = 100;
// The longest the launcher's own sequences take (a beeper run of 60 ticks
// and a restart count-down of 30) is about 95 s; a launcher still there
// after this long waits for something else, a box of its own say.
constexpr std::uint32_t LAUNCHER_WAIT_MS = 120000;

// Shown, owned by the waiting dialog, when the bound has passed.
extern const char* const LAUNCHER_STILL_RUNNING;
extern const char* const LAUNCHER_WAIT_CAPTION;

// Looks for a process "launcher.exe" (the finder's m_nInstance as it is)
// every pollMs until none is left, and returns true. When one is
// still there after LAUNCHER_WAIT_MS a Retry/Cancel box asks the user:
// Retry waits as long again, Cancel returns false at once. The launcher is
// never ended: what it does runs to its end.
bool WaitForLauncherToEnd(CProcessFinder& finder, IClock& clock, IDialogView& view,
                          std::uint32_t pollMs = LAUNCHER_POLL_MS);

}  // namespace suite
