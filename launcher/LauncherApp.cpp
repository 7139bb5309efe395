// The launcher's application object.
#include "launcher/LauncherApp.h"

#include <cstdint>

#include "common/Audience.h"
#include "common/LauncherMode.h"
#include "common/ProcessFinder.h"
#include "launcher/LauncherDlg.h"
#include "platform/AsciiCase.h"

namespace suite {

CLauncherApp::CLauncherApp(Platform& platform, IProcesses& processes, IDialogRunner& dialogs,
                           IVersionSource& version)
    : m_platform(platform), m_processes(processes), m_dialogs(dialogs), m_version(version) {}

CLauncherApp::~CLauncherApp() = default;

bool CLauncherApp::IsEndSuite(const std::string& argumentText) {
  const std::size_t first = argumentText.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::size_t last = argumentText.find_last_not_of(" \t");
  return EqualsIgnoringAsciiCase(argumentText.substr(first, last - first + 1), std::string(END_SUITE_ARGUMENT));
}

bool CLauncherApp::InitInstance(const std::string& argumentText) {
  if (IsEndSuite(argumentText)) {
    m_nExitCode = EndSuite();
    return false;
  }
  if (CheckAudience(m_platform.systemInfo, m_processes, m_version) != Audience::PERSON) {
    m_nExitCode = RunUnseen(argumentText);
    return false;
  }
  CLauncherDlg dialog(m_platform, m_processes);
  dialog.SetArgs(argumentText);
  m_dialogs.RunModal(dialog, NO_HANDLE);  // no parent: it is the main window
  m_nExitCode = LAUNCHER_EXIT_DONE;
  return false;
}

int CLauncherApp::EndSuite() {
  CProcessFinder finder(m_processes, m_platform.messageBoxes);
  return finder.EndSuite(m_platform.clock).AllGone() ? LAUNCHER_EXIT_DONE : LAUNCHER_EXIT_NOT_ALL_ENDED;
}

// The modes read the digits of the text's first MAX_ARGS characters, as
// the status window does. A mode that would start the monitor or the beeper
// program, and a text that would show the help, do nothing here. A lone 4
// ends the first beeper program and the first monitor of this session, as
// the window's stop does, without a word.
int CLauncherApp::RunUnseen(const std::string& argumentText) {
  const std::string args = argumentText.substr(0, CLauncherDlg::MAX_ARGS);
  auto has = [&args](LauncherMode mode) { return args.find(LauncherDigit(mode)) != std::string::npos; };
  if (has(LauncherMode::START_MONITOR) || has(LauncherMode::RUN_BEEPER) ||
      has(LauncherMode::RUN_BEEPER_THEN_MONITOR) || !has(LauncherMode::STOP_ALL)) {
    return EXIT_NOBODY_TO_SEE;
  }
  CUnseenMessageBoxes noBoxes;
  CProcessFinder finder(m_processes, noBoxes);
  bool allEnded = true;
  for (const char* exeName : {BEEPER_EXE, MONITOR_EXE}) {
    std::uint32_t pid = 0;
    switch (finder.SearchProcess(exeName, pid)) {
      case CProcessFinder::Search::FOUND:
        allEnded = finder.KillProcess(pid) && allEnded;
        break;
      case CProcessFinder::Search::LIST_UNREADABLE:
        allEnded = false;
        break;
      case CProcessFinder::Search::NOT_FOUND:
        break;
    }
  }
  return allEnded ? LAUNCHER_EXIT_DONE : LAUNCHER_EXIT_NOT_ALL_ENDED;
}

}  // namespace suite
