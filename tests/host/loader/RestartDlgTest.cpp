// The restart prompt in virtual time: tone, count-down, Yes, No, Escape.
#include "loader/RestartDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "loader/LoaderRes.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"

namespace suite {
namespace {

std::vector<std::string> NoTexts(int from, int to) {
  std::vector<std::string> texts;
  for (int n = from; n >= to; --n) texts.push_back("No(" + std::to_string(n) + ")");
  return texts;
}

struct PromptCase {
  const char* name;
  int actAtTick;  // the user acts before this tick (1 = the first); 0 never
  std::function<void(CDialog&, SimDialogView&)> act;
  std::vector<std::string> noTexts;  // every text set on button 1004
  std::uint64_t endedAtMs;
  int reboots;
  int result = 0;  // the standard handling of Escape gives IDCANCEL
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class RestartPromptTest : public ::testing::TestWithParam<PromptCase> {
 protected:
  SimFileSystem files;
  SimClock clock;
  SimDesktop desktop;
  SimProcesses processes{files};
  SimDialogHost host{clock, desktop};
};

TEST_P(RestartPromptTest, CountsDownAndRestartsOnlyOnYes) {
  const PromptCase& c = GetParam();
  CRestartDlg prompt(desktop, processes);
  host.beforeTick = [&](CDialog& dialog, SimDialogView& view) {
    if (c.act && static_cast<int>(view.tickTimes.size()) + 1 == c.actAtTick) c.act(dialog, view);
  };

  int result = host.RunModal(prompt, NO_HANDLE);

  SimDialogView& view = *host.runs.at(0);
  EXPECT_EQ(view.templateId, IDD_RESTART);
  EXPECT_EQ(view.owner, NO_HANDLE);
  EXPECT_TRUE(view.ended);
  EXPECT_FALSE(view.stopped);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(view.history[IDC_RESTART_NO], c.noTexts);
  EXPECT_EQ(clock.Elapsed(), c.endedAtMs);
  EXPECT_EQ(processes.reboots, c.reboots);
  ASSERT_EQ(desktop.tones.size(), 1u);
  EXPECT_EQ(desktop.tones[0].frequencyHz, 750u);
  EXPECT_EQ(desktop.tones[0].milliseconds, 1000u);
}

void ClickYes(CDialog& d, SimDialogView& v) { v.ClickButton(d, IDC_RESTART_YES); }
void ClickNo(CDialog& d, SimDialogView& v) { v.ClickButton(d, IDC_RESTART_NO); }
// Escape reaches a dialog as the cancel command.
void PressEscape(CDialog& d, SimDialogView&) { d.OnCommand(ID_CANCEL_COMMAND, bn::CLICKED); }

INSTANTIATE_TEST_SUITE_P(
    Answers, RestartPromptTest,
    ::testing::Values(
        // "No(9)" a second after showing, "No(0)" at ten, closed at the eleventh tick.
        PromptCase{"NoInput", 0, nullptr, NoTexts(9, 0), 11000, 0},
        PromptCase{"NoAtOnce", 1, ClickNo, {}, 1000, 0},
        PromptCase{"NoDuringTheCountDown", 5, ClickNo, NoTexts(9, 6), 5000, 0},
        PromptCase{"EscapeDuringTheCountDown", 3, PressEscape, NoTexts(9, 8), 3000, 0, ID_CANCEL_COMMAND},
        // Yes asks for the restart once and the prompt keeps counting to its end.
        PromptCase{"YesKeepsCounting", 4, ClickYes, NoTexts(9, 0), 11000, 1}),
    [](const ::testing::TestParamInfo<PromptCase>& row) { return std::string(row.param.name); });

TEST(RestartPrompt, YesWithoutTheShutdownPrivilegeChangesNothingAndTheCountDownEnds) {
  SimFileSystem files;
  SimClock clock;
  SimDesktop desktop;
  SimProcesses processes{files};
  processes.holdsShutdownPrivilege = false;
  SimDialogHost host{clock, desktop};
  CRestartDlg prompt(desktop, processes);
  host.beforeTick = [&](CDialog& d, SimDialogView& v) {
    if (v.tickTimes.size() == 2) v.ClickButton(d, IDC_RESTART_YES);
  };
  host.RunModal(prompt, NO_HANDLE);
  EXPECT_EQ(processes.reboots, 0);
  EXPECT_EQ(host.runs.at(0)->history[IDC_RESTART_NO], NoTexts(9, 0));
  EXPECT_EQ(clock.Elapsed(), 11000u);
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(processes.openTokens, 0);
}

}  // namespace
}  // namespace suite
