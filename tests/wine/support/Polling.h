// Waiting for evidence in the Wine tests: every wait polls a check and has
// a bound; none passes by sleeping a fixed time.
#pragma once

#include <windows.h>

#include <functional>

namespace suite {
namespace wine {

// Polls check() at once and then every intervalMs until it holds or
// timeoutMs has passed; the last poll comes after the bound. True when
// check() held.
bool WaitUntil(const std::function<bool()>& check, DWORD timeoutMs, DWORD intervalMs = 20);

// Dispatches the messages waiting for this thread's windows (messages that
// other processes send, such as a restart's session-end query, are
// delivered here too). False when it met WM_QUIT, which it takes from the
// queue.
bool PumpMessages();

// WaitUntil that dispatches this thread's messages before every poll; a
// WM_QUIT ends the wait with a last poll.
bool PumpUntil(const std::function<bool()>& check, DWORD timeoutMs, DWORD intervalMs = 20);

}  // namespace wine
}  // namespace suite
