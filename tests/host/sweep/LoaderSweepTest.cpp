// Fault sweep of the loader: setup program ended, the walk over a serial and
// a USB screen with its HID instance, the restart prompt, the close.
#include <memory>
#include <string>

#include "loader/DefaultConfigWriter.h"
#include "loader/LoaderApp.h"
#include "loader/LoaderDlg.h"
#include "loader/LoaderRes.h"
#include "loader/RestartDlg.h"
#include "platform/sim/SimDialogHost.h"
#include "tests/host/support/LoaderWorld.h"
#include "tests/host/sweep/Sweep.h"

namespace suite {
namespace {

// The longest the loader may take: the setup program's end, for each screen
// the waits for its key and its value and the pause, the HID instance's
// wait, then the restart prompt's count-down.
constexpr std::uint64_t LOADER_BOUND_MS =
    CLoaderDlg::SETUP_END_BOUND_MS +
    2 * (CDefaultConfigWriter::KEY_WAIT_MS + CDefaultConfigWriter::VALUE_WAIT_MS + CLoaderDlg::SCREEN_PAUSE_MS) +
    CDefaultConfigWriter::HID_VALUE_WAIT_MS + (CRestartDlg::COUNTDOWN_TICKS + 2) * CRestartDlg::TIMER_INTERVAL_MS;

class LoaderRun : public SweepRun, public hosttest::LoaderWorld {
 public:
  LoaderRun() {
    files.Put(hosttest::CAL_PATH, hosttest::CAL_CONTENT);
    processes.Add("RyxSetup.exe");
    AddScreen(hosttest::SERIAL_ENUM, "s1");
    AddScreen(hosttest::USB_ENUM41, "u1");
    AddHidInstance("h1");
  }
  std::vector<Port> Ports() override {
    // The registry's calls fail twice over: refused (access denied, which
    // no wait clears) and not found (as a key or value not written yet).
    return {{"file", &files.Faults(), os_error::SHARING_VIOLATION},
            {"registry", &registry.Faults(), os_error::ACCESS_DENIED},
            {"registry (not found)", &registry.Faults(), os_error::FILE_NOT_FOUND},
            {"process", &processes.Faults(), os_error::ACCESS_DENIED},
            {"window", &host.Faults(), 0}};
  }
  void Play() override {
    LoaderPorts ports{platform, registry, processes, version, host};
    CLoaderApp app(ports);
    EXPECT_FALSE(app.InitInstance());
  }
  void CheckEnd() override {
    EXPECT_EQ(files.OpenHandles(), 0u);
    EXPECT_TRUE(registry.OpenHandles().empty());
    EXPECT_EQ(processes.openTokens, 0);
    EXPECT_EQ(files.Content(hosttest::CAL_PATH), hosttest::CAL_CONTENT);
    EXPECT_LE(clock.Elapsed(), LOADER_BOUND_MS);
    for (const auto& run : host.runs) {
      EXPECT_TRUE(run->ended) << "dialog " << run->templateId << " never ended";
      EXPECT_FALSE(run->stopped) << "dialog " << run->templateId << " kept ticking";
      // The progress dialog has no close box and no button: it never waits
      // for a user. The restart prompt has its buttons.
      if (run->templateId == IDD_LOADER || host.Faults().Fired(DialogOp::START_TIMER) == 0) {
        EXPECT_FALSE(run->idled) << "dialog " << run->templateId << " sat waiting for a user";
      }
    }
    // Besides the fixed boxes, a run stops at one box at most: the summary.
    int own = 0;
    for (const auto& box : desktop.boxes) {
      if (box.caption.value_or("") == CDefaultConfigWriter::CAPTION && box.text != "Error opening default.cal")
        ++own;
    }
    EXPECT_LE(own, 1);
  }
  void CheckClean() override {
    EXPECT_EQ(processes.CountRunning("RyxSetup.exe"), 0);
    EXPECT_GT(registry.Writes().size(), 0u);
    EXPECT_NE(host.Find(IDD_RESTART), nullptr);
  }

  SimDialogHost host{clock, desktop};
};

TEST(LoaderSweepTest, EveryCallOfTheWalkFailing) {
  Sweep("loader", [] { return std::make_unique<LoaderRun>(); });
}

}  // namespace
}  // namespace suite
