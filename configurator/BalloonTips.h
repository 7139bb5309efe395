// The balloon tooltips of a dialog's controls, made from a table.
#pragma once

#include <cstddef>

#include "platform/DialogView.h"

namespace suite {

struct BalloonTip {
  int control;
  const char* text;
  const char* title = nullptr;  // a title line with the information icon
};

// Where the settings dialogs' tips wrap, in pixels.
constexpr int TIP_MAX_WIDTH = 300;

// A balloon tip on each control, in the order of the table. Lines wrap at
// maxWidth pixels when it is above 0; otherwise the tooltip's own width
// holds. A tip that cannot be made is left out.
void AddBalloonTips(IDialogView& view, const BalloonTip* tips, std::size_t count, int maxWidth = 0);

template <std::size_t N>
void AddBalloonTips(IDialogView& view, const BalloonTip (&tips)[N], int maxWidth = 0) {
  AddBalloonTips(view, tips, N, maxWidth);
}

}  // namespace suite
