// beamview.exe: the beam diagnostics. Without arguments a window shows every
// beam of the touch screen live; "/report FILE [/polls N]" writes a beam
// report without a window and ends with a code a script can test.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "SuiteVersion.h"
#include "Win32ReportSystem.h"
#include "beamview/BeamPoller.h"
#include "beamview/BeamReportRun.h"
#include "beamview/BeamViewArgs.h"
#include "beamview/BeamViewModel.h"
#include "beamview/BeamViewWindow.h"
#include "beamview/ControllerShare.h"
#include "beamview/QuietMessageBoxes.h"
#include "common/ProcessFinder.h"
#include "controller/ControllerLock.h"
#include "controller/win32/Win32ControllerPorts.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Lock.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32WindowHost.h"

namespace {

using namespace suite;

// Once the window is closed, the longest the worker is given to give the
// controller back. A poll or a probe still under way then is cut short
// with the process: the controller's lock is abandoned and the next holder
// puts the controller back from the record the link keeps.
constexpr DWORD END_WAIT_MS = 800;

std::string SuiteVersion() {
  return std::to_string(SUITE_VERSION_MAJOR) + "." + std::to_string(SUITE_VERSION_MINOR) + "." +
         std::to_string(SUITE_VERSION_PATCH);
}

// The report's file as a full path, named from the folder the caller is in.
std::string FullPath(const std::string& name) {
  char path[MAX_PATH];
  char* filePart = nullptr;
  const DWORD length = GetFullPathNameA(name.c_str(), sizeof path, path, &filePart);
  if (length == 0 || length >= sizeof path) return name;
  return path;
}

// The program works in its own folder, as the others started from the
// shortcuts do: the monitor's settings lie there, and the launcher started
// from there starts the monitor from there.
void EnterProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return;
  std::string folder(path, length);
  const std::size_t slash = folder.find_last_of("\\/");
  if (slash == std::string::npos) return;
  folder.resize(slash + 1);
  SetCurrentDirectoryA(folder.c_str());
}

// The Win32 ports and the controller over them, as both the report and the
// live view use them. The touch driver's messages would pop up at every
// search: they go to the quiet boxes, which the window shows and the report
// leaves out.
struct Ports {
  Win32Desktop desktop;
  Win32Clock clock;
  Win32Processes processes;
  Win32LockFactory locks;
  CQuietMessageBoxes quiet{locks};
  CWin32ControllerPorts controller{quiet, desktop};
  std::unique_ptr<CControllerFinder> finder = controller.CreateFinder();
  std::unique_ptr<CControllerLink> link = controller.CreateLink();
  CControllerLock lock{controller.GetSharedLocks(), controller.GetPorts()};
};

int RunReport(const std::string& file, int polls) {
  Ports ports;
  Win32FileSystem files;
  Win32Registry registry;
  Win32ReportSystem system;
  CBeamReportRun run(BeamReportPorts{files, ports.clock, registry, ports.processes, ports.quiet, system, ports.lock,
                                     ports.controller.GetSharedLocks()},
                     *ports.finder, *ports.link, SuiteVersion());
  return static_cast<int>(run.Run(file, polls));
}

// The worker that polls while the window lives.
struct Worker {
  CBeamViewModel& model;
  CBeamViewWindow& window;
  HANDLE stop;
};

DWORD WINAPI WorkerMain(void* parameter) {
  Worker& worker = *static_cast<Worker*>(parameter);
  RunBeamViewWorker(
      worker.model, [&worker] { worker.window.NotifyChanged(); },
      [&worker](std::uint32_t wait) { return WaitForSingleObject(worker.stop, wait) != WAIT_TIMEOUT; });
  return 0;
}

int RunLiveView(int show) {
  HANDLE instanceMutex = CreateMutexA(nullptr, FALSE, "QuelvarBeamView");
  if (instanceMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    // One view at a time in a session: the controller answers one program.
    HWND open = FindWindowA(CBeamViewWindow::CLASS_NAME, nullptr);
    if (open != nullptr) SetForegroundWindow(open);
    CloseHandle(instanceMutex);
    return 0;
  }
  InitCommonControls();
  Ports ports;
  CProcessFinder processFinder(ports.processes, ports.quiet);
  CControllerShare share(ports.lock, ports.controller.GetSharedLocks(), processFinder, ports.clock);
  CBeamPoller poller(*ports.finder, *ports.link);
  CBeamViewModel model(poller, share, ports.clock, ports.locks);

  HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = nullptr;
  bool ended = false;
  // The end, once, from the message loop's end or the session's: the
  // worker is told to stop and given END_WAIT_MS to give the controller
  // back; the window's thread never talks to the controller itself.
  const auto end = [&] {
    if (ended) return;
    ended = true;
    model.Stop();
    if (stop != nullptr) SetEvent(stop);
    if (thread != nullptr && WaitForSingleObject(thread, END_WAIT_MS) == WAIT_TIMEOUT) {
      TerminateProcess(GetCurrentProcess(), 0);
    }
  };
  Win32WindowHost windows;
  CBeamViewWindow window(windows, model, ports.quiet, end);
  Worker worker{model, window, stop};
  int code = 1;
  if (stop != nullptr && window.Create(show)) {
    thread = CreateThread(nullptr, 0, WorkerMain, &worker, 0, nullptr);
    if (thread != nullptr) {
      MSG message;
      while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      code = 0;
    } else {
      windows.DestroyBoundWindow(window.GetSafeHwnd());
    }
  }
  end();
  if (thread != nullptr) CloseHandle(thread);
  if (stop != nullptr) CloseHandle(stop);
  if (instanceMutex != nullptr) CloseHandle(instanceMutex);
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int show) {
  const BeamViewArgs args = ParseBeamViewArgs(commandLine != nullptr ? commandLine : "");
  if (args.mode == BeamViewMode::BAD) {
    // A script that asked for a report gets its code and no box.
    if (!args.reportAsked) {
      const std::string text = args.error + "\n\n" + BEAMVIEW_USAGE;
      MessageBoxA(nullptr, text.c_str(), CBeamViewWindow::TITLE, MB_OK | MB_ICONINFORMATION);
    }
    return static_cast<int>(ReportExit::NOT_WRITTEN);
  }
  const std::string report = args.mode == BeamViewMode::REPORT ? FullPath(args.file) : std::string();
  EnterProgramFolder();
  if (args.mode == BeamViewMode::REPORT) return RunReport(report, args.polls);
  return RunLiveView(show);
}
