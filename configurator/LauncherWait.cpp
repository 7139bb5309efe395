// Waiting for the process manager to end.
#include "configurator/LauncherWait.h"

#include "platform/MessageBoxes.h"

namespace suite {

const char* const LAUNCHER_STILL_RUNNING =
    "The Quelvar Process Manager (launcher.exe) is still running after 2 minutes.\n"
    "Press Retry to wait for it again, or Cancel to go on while it runs.";
const char* const LAUNCHER_WAIT_CAPTION = "Quelvar Advanced Touchscreen Configurator";

bool WaitForLauncherToEnd(CProcessFinder& finder, IClock& clock, IDialogView& view, std::uint32_t pollMs) {
  std::uint32_t start = clock.GetTickCount();
  for (;;) {
    std::uint32_t pid = 0;
    // When no launcher is found the wait ends with true, even at the first look, so no sleep is
    // spent when it is absent.
    if (!finder.FindProcess(LAUNCHER_EXE, pid)) return true;
    // Measured from start, which Retry resets below, so each Retry grants another full
    // LAUNCHER_WAIT_MS (120000 ms).
    if (TicksSince(clock, start) >= LAUNCHER_WAIT_MS) {
      int answer = view.ShowMessageBox(LAUNCHER_STILL_RUNNING, LAUNCHER_WAIT_CAPTION,
                                       mb::RETRY_CANCEL | mb::ICON_EXCLAMATION);
      // Any answer but Retry returns false at once; the launcher keeps running.
      if (answer != mb::ID_RETRY) return false;
      start = clock.GetTickCount();
      continue;
    }
    clock.Sleep(pollMs);
  }
}

}  // namespace suite
