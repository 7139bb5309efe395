// The balloon tooltips of a dialog's controls.
#include "configurator/BalloonTips.h"

namespace suite {

void AddBalloonTips(IDialogView& view, const BalloonTip* tips, std::size_t count, int maxWidth) {
  for (std::size_t i = 0; i < count; ++i) {
    WindowHandle window = view.CreateBalloonTip(tips[i].control, tips[i].text);
    // A tip whose window could not be made gets no width or title, and the rows after it are still
    // made.
    if (window == NO_HANDLE) continue;
    if (maxWidth > 0) view.SetTipMaxWidth(window, maxWidth);
    // A row without a title gets no title line and no icon.
    if (tips[i].title != nullptr) view.SetTipTitle(window, tti::INFO, tips[i].title);
  }
}

}  // namespace suite
