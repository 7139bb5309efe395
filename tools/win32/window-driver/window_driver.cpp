// window-driver.exe: drives the top-level dialogs of other programs by
// caption and control id, for scripts that show or measure them.
//
//   window-driver.exe wait CAPTION            until a visible dialog has it (10 s)
//   window-driver.exe gone CAPTION            until no visible dialog has it (10 s)
//   window-driver.exe click CAPTION ID        a click on control ID of that dialog
//   window-driver.exe syscommand CAPTION CMD  WM_SYSCOMMAND CMD to that dialog
//   window-driver.exe close CAPTION           WM_CLOSE to that dialog
//   window-driver.exe time-start RUNS PROGRAM CAPTION [PROGRAM CAPTION ...]
//       starts each PROGRAM (from the current folder, no arguments) RUNS
//       times in turn, measures the time from CreateProcess to its visible
//       dialog CAPTION, closes it and waits for its end; prints the median
//       and the spread per program, and each one's median and fastest start
//       against the first one's.
// Exit code 0 on success, 1 when a window did not come (or go) in time.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD WAIT_MS = 10000;

HWND FindVisibleDialog(const std::string& caption) {
  HWND window = nullptr;
  while ((window = FindWindowExA(nullptr, window, "#32770", caption.c_str())) != nullptr) {
    if (IsWindowVisible(window)) return window;
  }
  return nullptr;
}

HWND WaitForDialog(const std::string& caption, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    HWND window = FindVisibleDialog(caption);
    if (window != nullptr) return window;
    if (GetTickCount() - start > timeoutMs) return nullptr;
    Sleep(10);
  }
}

bool WaitUntilGone(const std::string& caption, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (FindVisibleDialog(caption) != nullptr) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

int Fail(const char* what, const std::string& caption) {
  std::fprintf(stderr, "window-driver: %s \"%s\"\n", what, caption.c_str());
  return 1;
}

struct Timing {
  std::string program;
  std::string caption;
  std::vector<double> ms;
};

// One start of program, in milliseconds to its visible dialog; < 0 on failure.
double TimeOneStart(const Timing& timing) {
  std::string commandLine = "\"" + timing.program + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  LARGE_INTEGER frequency, begin, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&begin);
  if (!CreateProcessA(timing.program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    return -1;
  }
  CloseHandle(info.hThread);
  HWND window = nullptr;
  DWORD start = GetTickCount();
  for (;;) {
    window = FindVisibleDialog(timing.caption);
    if (window != nullptr) {
      DWORD pid = 0;
      GetWindowThreadProcessId(window, &pid);
      if (pid == info.dwProcessId) break;
    }
    if (GetTickCount() - start > WAIT_MS) break;
    Sleep(1);
  }
  QueryPerformanceCounter(&end);
  double ms = window == nullptr ? -1
                                : 1000.0 * static_cast<double>(end.QuadPart - begin.QuadPart) /
                                      static_cast<double>(frequency.QuadPart);
  if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(info.hProcess, WAIT_MS) != WAIT_OBJECT_0) {
    TerminateProcess(info.hProcess, 1);
    WaitForSingleObject(info.hProcess, WAIT_MS);
    ms = -1;
  }
  CloseHandle(info.hProcess);
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int TimeStarts(int runs, std::vector<Timing>& timings) {
  // One start each before measuring: the first start of a program pays for
  // loading it from disk.
  for (Timing& timing : timings) {
    if (TimeOneStart(timing) < 0) return Fail("no visible dialog", timing.caption);
  }
  // In turn, so that a slow moment of the machine hits all alike.
  for (int run = 0; run < runs; ++run) {
    for (Timing& timing : timings) {
      double ms = TimeOneStart(timing);
      if (ms < 0) return Fail("no visible dialog", timing.caption);
      timing.ms.push_back(ms);
    }
  }
  // On a busy machine the medians carry the noise of the others' work;
  // the fastest starts show what each program itself costs.
  double reference = Median(timings.front().ms);
  double fastestReference = *std::min_element(timings.front().ms.begin(), timings.front().ms.end());
  for (const Timing& timing : timings) {
    auto range = std::minmax_element(timing.ms.begin(), timing.ms.end());
    double median = Median(timing.ms);
    std::printf("%-20s median %7.1f ms  (min %7.1f, max %7.1f, %d starts)  ratio %.2f  fastest %.2f\n",
                timing.program.c_str(), median, *range.first, *range.second, runs, median / reference,
                *range.first / fastestReference);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window-driver.exe wait|gone|click|syscommand|close|time-start ...\n");
    return 2;
  }
  std::string verb = argv[1];
  if (verb == "time-start") {
    int runs = std::atoi(argv[2]);
    std::vector<Timing> timings;
    for (int i = 3; i + 1 < argc; i += 2) timings.push_back(Timing{argv[i], argv[i + 1], {}});
    if (runs < 1 || timings.empty()) return 2;
    return TimeStarts(runs, timings);
  }
  std::string caption = argv[2];
  if (verb == "gone") return WaitUntilGone(caption, WAIT_MS) ? 0 : Fail("still there:", caption);
  HWND window = WaitForDialog(caption, WAIT_MS);
  if (window == nullptr) return Fail("no visible dialog", caption);
  if (verb == "wait") return 0;
  if (verb == "close") return PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
  if (argc < 4) return 2;
  unsigned long value = std::strtoul(argv[3], nullptr, 0);
  if (verb == "click") {
    HWND control = GetDlgItem(window, static_cast<int>(value));
    if (control == nullptr) return Fail("no such control in", caption);
    return PostMessageA(control, BM_CLICK, 0, 0) ? 0 : 1;
  }
  if (verb == "syscommand") return PostMessageA(window, WM_SYSCOMMAND, value, 0) ? 0 : 1;
  return 2;
}
