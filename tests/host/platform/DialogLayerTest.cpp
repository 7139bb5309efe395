// The dialog base class and the sim dialog host that the dialogs' host
// tests run on: ticks in virtual time, the scripted user and what the host
// records. What it shares with the Win32 host is the port's contract
// (tests/contract).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"

namespace suite {
namespace {

// A dialog whose handlers the test writes.
class ScriptedDialog : public CDialog {
 public:
  // The id is the template id that the host records for each run.
  explicit ScriptedDialog(int id) : CDialog(id) {}
  // Runs the test's init hook, if it set one, against the dialog's view.
  bool OnInitDialog() override {
    if (init) init(View());
    return true;
  }
  // Logs each tick by timer id before running the tick hook, so the log shows the order of ticks
  // and commands.
  void OnTimer(unsigned id) override {
    log.push_back("tick " + std::to_string(id));
    if (tick) tick(View());
  }
  // Logs the close, then lets the base class handle it.
  void OnClose() override {
    log.push_back("close");
    CDialog::OnClose();
  }
  void OnDestroy() override { log.push_back("destroy"); }
  // Logs the command, then passes it to the base class; the OK click below, logged as "command 1
  // 0", is what ends that run with ID_OK_COMMAND.
  void OnCommand(int id, int code) override {
    log.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    CDialog::OnCommand(id, code);
  }
  // Logs the slider's position as the view reports it when the notification arrives, not the
  // position the user asked for.
  void OnHScroll(int id, int code) override {
    log.push_back("hscroll " + std::to_string(id) + " " + std::to_string(code) + " at " +
                  std::to_string(View().GetSliderPosition(id)));
  }
  // Exposes the protected centring helper so that a hook can call it.
  void Center(ISystemInfo& systemInfo) { CenterOnPrimaryScreen(systemInfo); }

  // A hook left empty does nothing.
  std::function<void(IDialogView&)> init;
  std::function<void(IDialogView&)> tick;
  std::vector<std::string> log;
};

class DialogLayerTest : public ::testing::Test {
 protected:
  SimClock clock;
  SimDesktop desktop;
  SimDialogHost host{clock, desktop};
};

// Ends with 5 from the fourth tick, so the recorded tick times show how the timer rescheduled.
TEST_F(DialogLayerTest, SlowTickLeavesOnePendingTickAndARestartCountsFromItsCall) {
  ScriptedDialog dialog(200);
  dialog.init = [](IDialogView& view) { view.StartTimer(7, 1000); };
  int ticks = 0;
  dialog.tick = [&](IDialogView& view) {
    ++ticks;
    // The clock goes from 1000 to 4500; the ticks due at 2000, 3000 and 4000 fold into the single
    // pending tick that fires at 4500.
    if (ticks == 1) clock.Sleep(3500);  // a slow tick: no backlog of three ticks
    if (ticks == 3) {
      // The third tick at 5500 sleeps to 5700 and restarts the timer, so the fourth tick falls at
      // 5700 + 1000 = 6700 and not at 6500.
      clock.Sleep(200);
      view.StartTimer(7, 1000);  // due a whole period after this call
    }
    if (ticks == 4) view.EndDialog(5);
  };
  EXPECT_EQ(host.RunModal(dialog, NO_HANDLE), 5);
  EXPECT_EQ(host.runs[0]->tickTimes, (std::vector<std::uint64_t>{1000, 4500, 5500, 6700}));
  // Destroy is the last handler called when the modal run ends.
  EXPECT_EQ(dialog.log.back(), "destroy");
}

// The child has no script, so the host's user dismisses it; the message box and the child are both
// owned by the parent's window.
TEST_F(DialogLayerTest, ChildDialogIsOwnedByItsParentAndWaitsForTheUser) {
  ScriptedDialog parent(200);
  ScriptedDialog child(300);
  int childResult = 0;
  parent.init = [&](IDialogView& view) {
    view.ShowMessageBox("text", "caption", mb::OK);
    childResult = view.RunModalChild(child);
    view.EndDialog(ID_OK_COMMAND);
  };
  EXPECT_EQ(host.RunModal(parent, NO_HANDLE), ID_OK_COMMAND);
  EXPECT_EQ(childResult, ID_CANCEL_COMMAND);  // the user pressed Escape
  ASSERT_EQ(host.runs.size(), 2u);
  EXPECT_EQ(host.runs[1]->templateId, 300);
  EXPECT_EQ(host.runs[1]->owner, host.runs[0]->handle);
  // The child's run waited for the user.
  EXPECT_TRUE(host.runs[1]->idled);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].owner, host.runs[0]->handle);
}

TEST_F(DialogLayerTest, CentringKeepsAWindowLargerThanTheScreenOnIt) {
  ScriptedDialog dialog(200);
  dialog.init = [&](IDialogView& view) {
    dialog.Center(desktop);
    view.EndDialog(0);
  };
  // These sizes apply to the dialog created by the next RunModal.
  host.windowWidth = 1100;
  host.windowHeight = 200;
  host.RunModal(dialog, NO_HANDLE);
  EXPECT_EQ(host.runs[0]->x, 0);
  // The window is wider than the screen, so x is held at 0; only y is centred, (768 - 200) / 2 =
  // 284.
  EXPECT_EQ(host.runs[0]->y, (768 - 200) / 2);
}

// The controls the configurator's dialogs use, as the user works them.
TEST_F(DialogLayerTest, UserWorksTheControlsAndTheDialogHearsOfIt) {
  ScriptedDialog dialog(200);
  dialog.init = [](IDialogView& view) {
    // Inserting 3, then 2, then 1 at index 0 leaves the order 1, 2, 3, so index 1 selects "2".
    for (int n = 3; n >= 1; --n) view.InsertListEntry(20, 0, std::to_string(n));
    view.SelectListEntry(20, 1);
    view.SetSliderMax(30, 49);
    // A maximum of 49 puts 60 out of range, so the slider stays at 49, as the first step checks.
    view.SetSliderPosition(30, 60);  // kept in the range
    view.EnableItem(41, false);
  };
  std::vector<bool> results;
  // Queues one user action in the host's script and records whether the view accepted it.
  auto act = [&](std::function<bool(SimDialogView&)> step) {
    host.script.push_back([&results, step](CDialog&, SimDialogView& view) { results.push_back(step(view)); });
  };
  act([&](SimDialogView& view) {
    EXPECT_EQ(view.GetItemText(20), "2");  // a list's text is its selected entry
    EXPECT_EQ(view.GetSliderPosition(30), 49);
    return view.ClickCheckBox(dialog, 10);
  });
  // The second click unchecks box 10.
  act([&](SimDialogView& view) { return view.ClickCheckBox(dialog, 10); });
  act([&](SimDialogView& view) { return view.ClickRadio(dialog, 11); });
  // Picking index 2 is logged as command 20 with code 1; the pick of index 3 fails and logs
  // nothing.
  act([&](SimDialogView& view) { return view.PickListEntry(dialog, 20, 2); });
  act([&](SimDialogView& view) { return view.PickListEntry(dialog, 20, 3); });  // no such entry
  // This single move accounts for both hscroll entries in the log, codes 4 and 8, each reporting
  // position 0.
  act([&](SimDialogView& view) { return view.MoveSlider(dialog, 30, -4); });
  // Button 41 was disabled in init, so the click fails and the dialog hears nothing of it.
  act([&](SimDialogView& view) { return view.ClickButton(dialog, 41); });  // disabled
  act([&](SimDialogView& view) { return view.ClickButton(dialog, ID_OK_COMMAND); });
  EXPECT_EQ(host.RunModal(dialog, NO_HANDLE), ID_OK_COMMAND);
  EXPECT_EQ(results, (std::vector<bool>{true, true, true, true, false, true, false, true}));
  EXPECT_EQ(dialog.log,
            (std::vector<std::string>{"command 10 0", "command 10 0", "command 11 0", "command 20 1",
                                      "hscroll 30 4 at 0", "hscroll 30 8 at 0", "command 1 0", "destroy"}));
  SimDialogView& view = *host.runs[0];
  EXPECT_FALSE(view.IsChecked(10));  // clicked twice
  EXPECT_TRUE(view.IsChecked(11));
  EXPECT_EQ(view.GetListSelection(20), 2);
  EXPECT_EQ(view.GetListEntry(20, 0), "1");
  // An index past the end of the list reads as an empty string.
  EXPECT_EQ(view.GetListEntry(20, 3), "");
}

// Each balloon tip gets its own handle, and settings that are never made stay at their defaults:
// maxWidth -1 and an empty title.
TEST_F(DialogLayerTest, TooltipsAreRecordedPerControlWithTheirSettings) {
  ScriptedDialog dialog(200);
  dialog.init = [](IDialogView& view) {
    WindowHandle first = view.CreateBalloonTip(10, "first");
    WindowHandle second = view.CreateBalloonTip(11, "second");
    EXPECT_NE(first, NO_HANDLE);
    EXPECT_NE(first, second);
    view.SetTipMaxWidth(first, 300);
    view.SetTipTitle(second, tti::INFO, "Title");
    view.FocusItem(11);
    view.EndDialog(0);
  };
  host.RunModal(dialog, NO_HANDLE);
  SimDialogView& view = *host.runs[0];
  ASSERT_EQ(view.TipsOf(10).size(), 1u);
  EXPECT_EQ(view.TipsOf(10)[0]->text, "first");
  EXPECT_EQ(view.TipsOf(10)[0]->maxWidth, 300);
  EXPECT_EQ(view.TipsOf(10)[0]->title, "");
  ASSERT_EQ(view.TipsOf(11).size(), 1u);
  EXPECT_EQ(view.TipsOf(11)[0]->maxWidth, -1);
  EXPECT_EQ(view.TipsOf(11)[0]->titleIcon, tti::INFO);
  EXPECT_EQ(view.TipsOf(11)[0]->title, "Title");
  EXPECT_EQ(view.focus, 11);
}

// In a dialog with a timer, each of the user's actions comes before a tick.
TEST_F(DialogLayerTest, ScriptedActionsInterleaveWithTicks) {
  ScriptedDialog dialog(200);
  // Timer 0 fires every 10 ms; each tick copies the slider's position into item 50.
  dialog.init = [](IDialogView& view) { view.StartTimer(0, 10); };
  dialog.tick = [](IDialogView& view) { view.SetItemText(50, std::to_string(view.GetSliderPosition(30))); };
  // The first action runs before the tick at 10, so that tick writes "7", which the second action
  // reads before it cancels; only the one tick is recorded.
  host.script.push_back([&](CDialog&, SimDialogView& view) { view.MoveSlider(dialog, 30, 7); });
  host.script.push_back([&](CDialog&, SimDialogView& view) {
    EXPECT_EQ(view.GetItemText(50), "7");
    view.ClickButton(dialog, ID_CANCEL_COMMAND);
  });
  EXPECT_EQ(host.RunModal(dialog, NO_HANDLE), ID_CANCEL_COMMAND);
  EXPECT_EQ(host.runs[0]->tickTimes, (std::vector<std::uint64_t>{10}));
}

}  // namespace
}  // namespace suite
