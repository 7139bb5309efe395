// The user's steps in a dialog run by the sim dialog host: each is one turn
// of the host's script.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/Dialog.h"
#include "platform/sim/SimDialogHost.h"

namespace suite {
namespace hosttest {

using Step = std::function<void(CDialog&, SimDialogView&)>;

// Whether a step fails its test when the user could not take it (the
// control disabled, no such list entry). Under an injected fault a control
// may well be disabled or gone: there the step is only tried.
enum class Taken { EXPECTED, TRIED };

namespace detail {
inline Step Checked(Taken taken, int id, std::function<bool(CDialog&, SimDialogView&)> take) {
  return [taken, id, take](CDialog& d, SimDialogView& v) {
    bool done = take(d, v);
    if (taken == Taken::EXPECTED) {
      EXPECT_TRUE(done) << "the user could not use control " << id;
    }
  };
}
}  // namespace detail

inline Step Click(int id, Taken taken = Taken::EXPECTED) {
  return detail::Checked(taken, id, [id](CDialog& d, SimDialogView& v) { return v.ClickButton(d, id); });
}
inline Step Toggle(int id, Taken taken = Taken::EXPECTED) {
  return detail::Checked(taken, id, [id](CDialog& d, SimDialogView& v) { return v.ClickCheckBox(d, id); });
}
inline Step Radio(int id, Taken taken = Taken::EXPECTED) {
  return detail::Checked(taken, id, [id](CDialog& d, SimDialogView& v) { return v.ClickRadio(d, id); });
}
inline Step Pick(int id, int position, Taken taken = Taken::EXPECTED) {
  return detail::Checked(
      taken, id, [id, position](CDialog& d, SimDialogView& v) { return v.PickListEntry(d, id, position); });
}
inline Step Slide(int id, int position, Taken taken = Taken::EXPECTED) {
  return detail::Checked(taken, id,
                         [id, position](CDialog& d, SimDialogView& v) { return v.MoveSlider(d, id, position); });
}

}  // namespace hosttest
}  // namespace suite
