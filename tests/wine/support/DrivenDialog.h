// A dialog of the test program run as a user meets it: modal on the test's
// own thread, acted on by control id from a second thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "tests/wine/support/WindowSearch.h"

namespace suite {
namespace wine {

// Calls run() (which shows the dialog modally and returns its result) on
// this thread while another thread waits, at most 15 s, for the dialog of
// this caption to be on the screen and then calls drive(window). Message
// boxes shown before then go to onBox and are answered OK; a box without
// onBox, or a dialog that never shows, fails the test. Whatever drive
// leaves, close(window) then ends the dialog. Returns run()'s result.
int RunDriven(const std::function<int()>& run, const std::string& caption, const std::function<void(HWND)>& drive,
              const std::function<void(const Box&)>& onBox, const std::function<void(HWND)>& close);

// Polls until control id of the dialog shows text, at most timeoutMs.
bool WaitForItemText(HWND dialog, int id, const std::string& text, DWORD timeoutMs);

}  // namespace wine
}  // namespace suite
