// The loader's progress dialog, the program's main window: ends the maker's
// setup program, finds the touch screens, writes the default settings into
// each one a second apart, then offers the restart.
#pragma once

#include <cstdint>
#include <string>

#include "common/ProcessFinder.h"
#include "loader/DefaultConfigWriter.h"
#include "loader/RestartDlg.h"
#include "loader/TouchScreenList.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/VersionSource.h"

namespace suite {

// The ports the loader works through.
struct LoaderPorts {
  Platform& platform;
  IRegistry& registry;
  IProcesses& processes;
  IVersionSource& version;
  IDialogRunner& dialogs;
};

// The About box.
class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
};

class CLoaderDlg : public CDialog, private IWaitStatus {
 public:
  static constexpr unsigned TIMER_ID = 0;
  static constexpr unsigned TIMER_INTERVAL_MS = 10;
  static constexpr std::uint32_t SCREEN_PAUSE_MS = 1000;
  static constexpr std::uint32_t SETUP_POLL_MS = 100;
  // The setup program is given this long to be gone; a copy that survives
  // it keeps the loader from writing anything.
  static constexpr std::uint32_t SETUP_END_BOUND_MS = 5000;
  static constexpr unsigned SC_ABOUT = 16;  // the About entry's command in the system menu

  static constexpr const char* NO_SCREENS = "No touch screens found.";
  static constexpr const char* LOADING = "Loading Touch Screen %i of %i";
  static constexpr const char* SETUP_SURVIVED =
      "RyxSetup.exe could not be ended.\nClose the setup program, then run the loader again.\n"
      "No default values were written.";
  // The progress dialog has no close box: without its timer it would wait
  // for good.
  // A run that wrote no value into any screen offers no restart.
  static constexpr const char* NOTHING_WRITTEN =
      "No default values were written, so Windows does not need to be restarted.";
  static constexpr const char* TIMER_FAILED =
      "The loader could not start its timer: Windows has none left.\nClose some programs, then run the loader "
      "again.\nNo default values were written.";

  explicit CLoaderDlg(LoaderPorts ports);
  ~CLoaderDlg() override;

  bool OnInitDialog() override;
  void OnTimer(unsigned id) override;
  // WM_SYSCOMMAND: the About entry opens the About box; true when handled.
  bool OnSysCommand(unsigned command) override;

  bool m_bLoadPending = false;
  loader::CTouchScreenList m_screenList;
  CDefaultConfigWriter m_writer;
  CRestartDlg m_restartDlg;
  CProcessFinder m_processFinder;

 private:
  void ShowWaiting(const std::string& text) override;
  void WaitOver() override;
  // Ends every running "RyxSetup.exe"; false when one is still there at the bound.
  bool EndSetupProgram();
  void ShowLoading();

  LoaderPorts m_ports;
  int m_nCurrent = 0;  // the screen being written, from 1
};

}  // namespace suite
