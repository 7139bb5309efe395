// The dialog base class and the sim dialog host that the dialogs' host
// tests run on: ticks, posted closes and child dialogs as Windows has them.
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
  explicit ScriptedDialog(int id) : CDialog(id) {}
  bool OnInitDialog() override {
    if (init) init(View());
    return true;
  }
  void OnTimer(unsigned id) override {
    log.push_back("tick " + std::to_string(id));
    if (tick) tick(View());
  }
  void OnClose() override {
    log.push_back("close");
    CDialog::OnClose();
  }
  void OnDestroy() override { log.push_back("destroy"); }
  void Center(IDesktop& desktop) { CenterOnPrimaryScreen(desktop); }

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

TEST_F(DialogLayerTest, SlowTickLeavesOnePendingTickAndARestartCountsFromItsCall) {
  ScriptedDialog dialog(200);
  dialog.init = [](IDialogView& view) { view.StartTimer(7, 1000); };
  int ticks = 0;
  dialog.tick = [&](IDialogView& view) {
    ++ticks;
    if (ticks == 1) clock.Sleep(3500);  // a slow tick: no backlog of three ticks
    if (ticks == 3) {
      clock.Sleep(200);
      view.StartTimer(7, 1000);  // due a whole period after this call
    }
    if (ticks == 4) view.EndDialog(5);
  };
  EXPECT_EQ(host.RunModal(dialog, kNoHandle), 5);
  EXPECT_EQ(host.runs[0]->tickTimes, (std::vector<std::uint64_t>{1000, 4500, 5500, 6700}));
  EXPECT_EQ(dialog.log.back(), "destroy");
}

TEST_F(DialogLayerTest, PostedCloseWaitsForTheHandlerToFinish) {
  ScriptedDialog dialog(200);
  dialog.init = [](IDialogView& view) { view.StartTimer(0, 1000); };
  dialog.tick = [&](IDialogView& view) {
    view.RequestClose();
    view.SetItemText(10, "after the close request");
  };
  EXPECT_EQ(host.RunModal(dialog, kNoHandle), kIdCancelCommand);
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"tick 0", "close", "destroy"}));
  EXPECT_EQ(host.runs[0]->texts[10], "after the close request");
}

TEST_F(DialogLayerTest, ChildDialogIsOwnedByItsParentAndWaitsForTheUser) {
  ScriptedDialog parent(200);
  ScriptedDialog child(300);
  int childResult = 0;
  parent.init = [&](IDialogView& view) {
    view.ShowMessageBox("text", "caption", mb::kOk);
    childResult = view.RunModalChild(child);
    view.EndDialog(kIdOkCommand);
  };
  EXPECT_EQ(host.RunModal(parent, kNoHandle), kIdOkCommand);
  EXPECT_EQ(childResult, kIdCancelCommand);  // the user pressed Escape
  ASSERT_EQ(host.runs.size(), 2u);
  EXPECT_EQ(host.runs[1]->templateId, 300);
  EXPECT_EQ(host.runs[1]->owner, host.runs[0]->handle);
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
  host.windowWidth = 1100;
  host.windowHeight = 200;
  host.RunModal(dialog, kNoHandle);
  EXPECT_EQ(host.runs[0]->x, 0);
  EXPECT_EQ(host.runs[0]->y, (768 - 200) / 2);
}

}  // namespace
}  // namespace suite
