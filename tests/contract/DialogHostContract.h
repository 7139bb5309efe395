// What the dialog host promises a dialog's logic, as one table of cases run
// against the sim dialog host on the host and the Win32 dialog host on real
// windows under Wine: the view's operations on the controls, the user's
// actions reaching the handlers, closing, and child dialogs.
//
// A world for these cases offers:
//   IDialogRunner& Runner();
//   // The user's hand on a running dialog, from inside its handlers:
//   void Click(CDialog& dialog, IDialogView& view, int id);  // a button, check box or radio button
//   void PickNextEntry(CDialog& dialog, IDialogView& view, int id);  // the entry below the selected one
//   void SlideOneRight(CDialog& dialog, IDialogView& view, int id);  // one position, then let go
//   WindowHandle OwnerOf(IDialogView& view);  // the window that owns the dialog
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/DialogView.h"
#include "tests/contract/DialogContractRes.h"

namespace suite {
namespace contract {

// A dialog whose handlers the case writes: init at WM_INITDIALOG, shown at
// the first tick after the dialog is on the screen; it ends with OK after
// that unless the case ends it otherwise.
class ContractDialog : public CDialog {
 public:
  static constexpr unsigned TICK_ID = 5;
  explicit ContractDialog(int templateId = IDD_CONTROLS) : CDialog(templateId) {}
  bool OnInitDialog() override {
    if (init) init(View());
    View().StartTimer(TICK_ID, 50);
    return true;
  }
  void OnTimer(unsigned id) override {
    View().StopTimer(id);
    log.push_back("tick");
    if (shown) shown(View());
    if (endAfterShown) View().EndDialog(ID_OK_COMMAND);
  }
  void OnCommand(int id, int code) override {
    // A list tells more than the selection change (CBN_SELENDOK, ...), and
    // an edit whose text is set tells of the update and the change
    // (EN_UPDATE, EN_CHANGE), which the sim host does not send: no dialog
    // of the suite listens to them.
    if (id == IDC_LIST && code != cbn::SEL_CHANGE) return;
    if (id == IDC_EDIT) return;
    log.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    CDialog::OnCommand(id, code);
  }
  void OnHScroll(int id, int code) override {
    scrolls.push_back(code);
    log.push_back("hscroll " + std::to_string(id) + " at " + std::to_string(View().GetSliderPosition(id)));
  }
  void OnClose() override {
    log.push_back("close " + View().GetItemText(IDC_EDIT));
    CDialog::OnClose();
  }
  void OnDestroy() override { log.push_back("destroy"); }

  std::function<void(IDialogView&)> init;
  std::function<void(IDialogView&)> shown;
  bool endAfterShown = true;
  std::vector<std::string> log;
  std::vector<int> scrolls;  // the scroll codes of OnHScroll
};

template <typename World>
class DialogHostContract : public ::testing::Test {
 protected:
  int Run(ContractDialog& dialog) { return world.Runner().RunModal(dialog, NO_HANDLE); }
  World world;
};

TYPED_TEST_SUITE_P(DialogHostContract);

TYPED_TEST_P(DialogHostContract, ViewOperationsSetAndReadTheControls) {
  ContractDialog dialog;
  dialog.init = [](IDialogView& view) {
    view.SetCheck(IDC_CHECK, true);
    EXPECT_TRUE(view.IsChecked(IDC_CHECK));
    view.SetCheck(IDC_RADIO_B, true);
    view.SetCheck(IDC_CHECK, false);
    EXPECT_FALSE(view.IsChecked(IDC_CHECK));
    EXPECT_TRUE(view.IsChecked(IDC_RADIO_B));
    EXPECT_FALSE(view.IsChecked(IDC_RADIO_A));

    for (int n = 1; n <= 96; ++n) EXPECT_EQ(view.InsertListEntry(IDC_LIST, n - 1, std::to_string(n)), n - 1);
    EXPECT_EQ(view.GetListCount(IDC_LIST), 96);
    EXPECT_EQ(view.GetListSelection(IDC_LIST), NO_LIST_SELECTION);
    view.SelectListEntry(IDC_LIST, 9);
    EXPECT_EQ(view.GetListSelection(IDC_LIST), 9);
    EXPECT_EQ(view.GetListEntry(IDC_LIST, 9), "10");
    EXPECT_EQ(view.GetItemText(IDC_LIST), "10");  // a list's text is its selected entry
    EXPECT_EQ(view.GetListEntry(IDC_LIST, 96), "");
    view.SelectListEntry(IDC_LIST, 96);
    EXPECT_EQ(view.GetListSelection(IDC_LIST), NO_LIST_SELECTION);
    EXPECT_EQ(view.AddListEntry(IDC_LIST, "last"), 96);

    view.SetSliderMax(IDC_SLIDER, 49);
    view.SetSliderTickFrequency(IDC_SLIDER, 10);
    view.SetSliderPosition(IDC_SLIDER, 47);
    EXPECT_EQ(view.GetSliderPosition(IDC_SLIDER), 47);
    view.SetSliderPosition(IDC_SLIDER, 60);  // kept in the range
    EXPECT_EQ(view.GetSliderPosition(IDC_SLIDER), 49);
    view.SetSliderMin(IDC_SLIDER, 5);
    view.SetSliderPosition(IDC_SLIDER, 0);
    EXPECT_EQ(view.GetSliderPosition(IDC_SLIDER), 5);

    view.SetItemText(IDC_EDIT, "Touch Interface:0 - Monitor Number:2");
    EXPECT_EQ(view.GetItemText(IDC_EDIT), "Touch Interface:0 - Monitor Number:2");

    view.EnableItem(IDC_BUTTON, false);
    EXPECT_FALSE(view.IsItemEnabled(IDC_BUTTON));
    view.EnableItem(IDC_BUTTON, true);
    EXPECT_TRUE(view.IsItemEnabled(IDC_BUTTON));
  };
  EXPECT_EQ(this->Run(dialog), ID_OK_COMMAND);
}

TYPED_TEST_P(DialogHostContract, ListsRefuseGapsAndLoseTheSelectionOutsideTheirEntries) {
  ContractDialog dialog;
  dialog.init = [](IDialogView& view) {
    EXPECT_EQ(view.InsertListEntry(IDC_LIST, 1, "x"), NO_LIST_SELECTION);  // beyond the end
    EXPECT_EQ(view.AddListEntry(IDC_LIST, "a"), 0);
    EXPECT_EQ(view.InsertListEntry(IDC_LIST, -1, "c"), 1);  // -1 appends
    view.SelectListEntry(IDC_LIST, 1);
    EXPECT_EQ(view.InsertListEntry(IDC_LIST, 1, "b"), 1);
    EXPECT_EQ(view.GetListSelection(IDC_LIST), 2);  // the selected entry moved down
    EXPECT_EQ(view.GetItemText(IDC_LIST), "c");
    view.SelectListEntry(IDC_LIST, 3);
    EXPECT_EQ(view.GetListSelection(IDC_LIST), NO_LIST_SELECTION);
    EXPECT_EQ(view.GetItemText(IDC_LIST), "");
    EXPECT_EQ(view.GetListCount(IDC_LIST), 3);
  };
  EXPECT_EQ(this->Run(dialog), ID_OK_COMMAND);
}

// What the user does reaches the handlers as commands and scroll messages,
// after the control has changed: a check box toggles, a radio button (a
// group of its own here) checks itself, a list's choice moves, a slider
// moves and then tells that the move has ended.
TYPED_TEST_P(DialogHostContract, UserClicksChoicesAndSlidesReachTheHandlers) {
  ContractDialog dialog;
  dialog.init = [](IDialogView& view) {
    for (int n = 1; n <= 3; ++n) view.InsertListEntry(IDC_LIST, n - 1, std::to_string(n));
    view.SelectListEntry(IDC_LIST, 0);
    view.SetSliderMax(IDC_SLIDER, 49);
    view.SetSliderPosition(IDC_SLIDER, 10);
  };
  dialog.shown = [&](IDialogView& view) {
    this->world.Click(dialog, view, IDC_CHECK);
    EXPECT_TRUE(view.IsChecked(IDC_CHECK));
    this->world.Click(dialog, view, IDC_RADIO_A);
    this->world.Click(dialog, view, IDC_RADIO_B);
    EXPECT_TRUE(view.IsChecked(IDC_RADIO_A));
    EXPECT_TRUE(view.IsChecked(IDC_RADIO_B));
    this->world.PickNextEntry(dialog, view, IDC_LIST);
    EXPECT_EQ(view.GetListSelection(IDC_LIST), 1);
    this->world.SlideOneRight(dialog, view, IDC_SLIDER);
    this->world.Click(dialog, view, IDC_CHECK);
    EXPECT_FALSE(view.IsChecked(IDC_CHECK));
    this->world.Click(dialog, view, IDC_BUTTON);
  };
  EXPECT_EQ(this->Run(dialog), ID_OK_COMMAND);
  auto command = [](int id, int code) { return "command " + std::to_string(id) + " " + std::to_string(code); };
  const std::string slid = "hscroll " + std::to_string(IDC_SLIDER) + " at 11";
  std::vector<std::string> expected{"tick",
                                    command(IDC_CHECK, bn::CLICKED),
                                    command(IDC_RADIO_A, bn::CLICKED),
                                    command(IDC_RADIO_B, bn::CLICKED),
                                    command(IDC_LIST, cbn::SEL_CHANGE),
                                    slid,
                                    slid,
                                    command(IDC_CHECK, bn::CLICKED),
                                    command(IDC_BUTTON, bn::CLICKED),
                                    "destroy"};
  EXPECT_EQ(dialog.log, expected);
  // The move itself comes as the step the user took (a key: TB_LINEDOWN; a
  // drag in the sim: TB_THUMBPOSITION); its end always as TB_ENDTRACK.
  ASSERT_EQ(dialog.scrolls.size(), 2u);
  EXPECT_EQ(dialog.scrolls[1], tb::END_TRACK);
}

// A close asked for in a handler comes after the handler has finished, and
// ends the dialog as Cancel.
TYPED_TEST_P(DialogHostContract, APostedCloseWaitsForTheHandlerToFinish) {
  ContractDialog dialog;
  dialog.endAfterShown = false;
  dialog.shown = [](IDialogView& view) {
    view.RequestClose();
    view.SetItemText(IDC_EDIT, "after the close request");
  };
  EXPECT_EQ(this->Run(dialog), ID_CANCEL_COMMAND);
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"tick", "close after the close request", "destroy"}));
}

// A dialog run from a handler of another is owned by it; its result comes
// back to that handler, and the parent goes on afterwards.
TYPED_TEST_P(DialogHostContract, AChildDialogIsOwnedByItsParentAndGivesItsResult) {
  ContractDialog parent;
  ContractDialog child;
  WindowHandle parentWindow = NO_HANDLE;
  WindowHandle childOwner = NO_HANDLE;
  int childResult = 0;
  child.endAfterShown = false;
  child.shown = [&](IDialogView& view) {
    childOwner = this->world.OwnerOf(view);
    view.EndDialog(7);
  };
  parent.shown = [&](IDialogView& view) {
    parentWindow = view.Handle();
    childResult = view.RunModalChild(child);
    view.SetItemText(IDC_EDIT, "after the child");
    EXPECT_EQ(view.GetItemText(IDC_EDIT), "after the child");
  };
  EXPECT_EQ(this->Run(parent), ID_OK_COMMAND);
  EXPECT_EQ(childResult, 7);
  EXPECT_NE(parentWindow, NO_HANDLE);
  EXPECT_EQ(childOwner, parentWindow);
  EXPECT_EQ(child.log, (std::vector<std::string>{"tick", "destroy"}));
}

REGISTER_TYPED_TEST_SUITE_P(DialogHostContract, ViewOperationsSetAndReadTheControls,
                            ListsRefuseGapsAndLoseTheSelectionOutsideTheirEntries,
                            UserClicksChoicesAndSlidesReachTheHandlers, APostedCloseWaitsForTheHandlerToFinish,
                            AChildDialogIsOwnedByItsParentAndGivesItsResult);

}  // namespace contract
}  // namespace suite
