// Bounded polling for the Wine tests.
#include "tests/wine/support/Polling.h"

namespace suite {
namespace wine {

bool WaitUntil(const std::function<bool()>& check, DWORD timeoutMs, DWORD intervalMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (check()) return true;
    // Unsigned subtraction keeps the elapsed time right across the tick count's wraparound; a
    // timeout of 0 still polls twice when no tick passes before this test.
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(intervalMs);
  }
}

bool PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

bool PumpUntil(const std::function<bool()>& check, DWORD timeoutMs, DWORD intervalMs) {
  bool quit = false;
  bool held = WaitUntil(
      [&] {
        // quit stays set once WM_QUIT was taken, and the wait ends at once; the return then polls
        // check() one last time.
        quit = quit || !PumpMessages();
        return quit || check();
      },
      timeoutMs, intervalMs);
  return held && (!quit || check());
}

}  // namespace wine
}  // namespace suite
