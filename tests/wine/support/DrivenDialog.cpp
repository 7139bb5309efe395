// Dialogs of the test program driven from a second thread.
#include "tests/wine/support/DrivenDialog.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/wine/support/Polling.h"

namespace suite {
namespace wine {

int RunDriven(const std::function<int()>& run, const std::string& caption, const std::function<void(HWND)>& drive,
              const std::function<void(const Box&)>& onBox, const std::function<void(HWND)>& close) {
  // The thread captures the parameters and locals by reference; the join before returning keeps
  // them alive for as long as it runs.
  std::thread driver([&] {
    HWND window = nullptr;
    bool shown = WaitUntil(
        [&] {
          // A box found while waiting is answered OK even without onBox, and the search for the
          // dialog goes on in the same poll.
          Box box = FindOwnBox();
          if (box.window != nullptr) {
            EXPECT_TRUE(onBox) << "unexpected box: " << box.text;
            if (onBox) onBox(box);
            EXPECT_TRUE(Answer(box, IDOK)) << box.text;
          }
          window = FindOwnDialog(caption);
          return window != nullptr && IsWindowVisible(window);
        },
        15000);
    EXPECT_TRUE(shown) << caption;
    if (shown) drive(window);
    // Close also runs when the dialog was found but never became visible, as long as its window
    // still exists.
    if (window != nullptr && IsWindow(window)) close(window);
  });
  int result = run();
  driver.join();
  return result;
}

bool WaitForItemText(HWND dialog, int id, const std::string& text, DWORD timeoutMs) {
  return WaitUntil([&] { return ItemText(dialog, id) == text; }, timeoutMs);
}

}  // namespace wine
}  // namespace suite
