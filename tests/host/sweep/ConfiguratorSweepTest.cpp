// Fault sweep of the configurator's settings dialogs: each opened on its
// installed file, changed, applied and closed.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "configurator/ConfiguratorRes.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDialogHost.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcesses.h"
#include "tests/host/sweep/Sweep.h"
#include "tests/host/support/DialogSteps.h"
#include "tests/host/support/DialogWorld.h"
#include "tests/host/support/SettingsDialogs.h"

namespace suite {
namespace {

using hosttest::SettingsDialog;
using hosttest::Step;
using hosttest::Taken;

// The user's steps; under a fault a control may be gone or disabled, so
// whether a step could be taken is not checked here.
Step Click(int id) { return hosttest::Click(id, Taken::TRIED); }
Step Pick(int id, int position) { return hosttest::Pick(id, position, Taken::TRIED); }
Step Toggle(int id) { return hosttest::Toggle(id, Taken::TRIED); }
Step Radio(int id) { return hosttest::Radio(id, Taken::TRIED); }
Step Slide(int id, int position) { return hosttest::Slide(id, position, Taken::TRIED); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct DialogCase {
  const char* name;
  const SettingsDialog* dialog;
  std::string installed;
  std::vector<Step> steps;
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

// The longest a dialog run may take here: the beeper dialog waits for the
// launcher it started, which gives up after its own bounds.
constexpr std::uint64_t DIALOG_BOUND_MS = 200000;

class DialogRun : public SweepRun, public hosttest::DialogWorld {
 public:
  DialogRun(const DialogCase& c, std::shared_ptr<std::string> cleanResult)
      : m_case(c), m_pCleanResult(cleanResult) {
    files.Put(c.dialog->settingsFile, c.installed);
    files.Put("launcher.exe", "MZ");
    files.Put("6150beep.exe", "MZ");
    files.Put("lumwatch.exe", "MZ");
    processes.Add("lumwatch.exe");
    processes.Add("6150beep.exe");
    // Programs the dialogs start end by themselves after a while.
    processes.onStarted = [this](std::uint32_t pid, const std::string& name) {
      if (name != "lumwatch.exe") clock.After(2000, [this, pid] { processes.End(pid); });
    };
  }
  std::vector<Port> Ports() override {
    return {{"file", &files.Faults(), os_error::SHARING_VIOLATION},
            {"process", &processes.Faults(), os_error::ACCESS_DENIED},
            {"window", &host.Faults(), 0}};
  }
  void Play() override {
    for (const Step& step : m_case.steps) host.script.push_back(step);
    host.script.push_back(Click(ID_CANCEL_COMMAND));
    std::unique_ptr<CDialog> dialog = m_case.dialog->make(platform, processes);
    host.RunModal(*dialog, NO_HANDLE);
  }
  void CheckEnd() override {
    EXPECT_EQ(files.OpenHandles(), 0u);
    EXPECT_EQ(processes.openTokens, 0);
    EXPECT_LE(clock.Elapsed(), DIALOG_BOUND_MS);
    for (const auto& run : host.runs) {
      EXPECT_TRUE(run->ended) << "dialog " << run->templateId << " never ended";
      EXPECT_FALSE(run->stopped) << "dialog " << run->templateId << " kept ticking";
    }
    // Apply rewrites the file once per setting, each rewrite whole: every
    // line is the installed one or a rewritten one, none cut or lost.
    if (!m_pCleanResult->empty()) {
      std::vector<std::string> now = Lines(files.Content(m_case.dialog->settingsFile));
      std::vector<std::string> before = Lines(m_case.installed);
      std::vector<std::string> after = Lines(*m_pCleanResult);
      ASSERT_EQ(now.size(), before.size()) << files.Content(m_case.dialog->settingsFile);
      // A setting the dialog could not read is not written unless the user
      // set it: every line holds the installed value or the user's.
      for (std::size_t i = 0; i < now.size(); ++i) {
        EXPECT_TRUE(now[i] == before[i] || now[i] == after[i]) << "line " << i << ": " << now[i];
      }
    }
  }
  void CheckClean() override {
    *m_pCleanResult = files.Content(m_case.dialog->settingsFile);
    EXPECT_NE(*m_pCleanResult, m_case.installed) << "Apply changed the settings";
    EXPECT_EQ(Lines(*m_pCleanResult).size(), Lines(m_case.installed).size());
  }

 private:
  const DialogCase& m_case;
  std::shared_ptr<std::string> m_pCleanResult;
};

class ConfiguratorSweepTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ConfiguratorSweepTest, EveryCallOfOpenChangeApplyCloseFailing) {
  const DialogCase& c = GetParam();
  auto cleanResult = std::make_shared<std::string>();
  Sweep(std::string("configurator ") + c.name,
        [&c, cleanResult] { return std::make_unique<DialogRun>(c, cleanResult); });
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ConfiguratorSweepTest,
    ::testing::Values(
        DialogCase{"MonitorSettings",
                   &hosttest::MONITOR_DIALOG,
                   "; Blocked Beam Monitor settings\r\nPolling Interval= 10\r\nContiguous Beams= 3\r\n"
                   "Live Update= 1\r\nAutomatic beam fail reset= 0\r\n",
                   {Pick(IDC_POLLING_LIST, 4), Pick(IDC_CONTIGUOUS_LIST, 5), Toggle(IDC_LIVE_UPDATE_CHECK),
                    Toggle(IDC_AUTOMATIC_RESET_CHECK), Click(IDC_SETTINGS_APPLY_BUTTON)}},
        DialogCase{"BeeperSettings",
                   &hosttest::BEEPER_DIALOG,
                   "Beep mode= 1\r\nBeep Duration= 20\r\nBeep Frequency= 10\r\n",
                   {Radio(IDC_TOUCH_UP_RADIO), Slide(IDC_FREQUENCY_SLIDER, 47), Slide(IDC_DURATION_SLIDER, 37),
                    Click(IDC_SETTINGS_APPLY_BUTTON)}}));

}  // namespace
}  // namespace suite
