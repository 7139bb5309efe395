// Measures beamview as a technician meets it (run by
// scripts/measure-beamview.sh under Wine, against the simulated controller
// on COM1 paced at the line rate):
//
//   measure-beamview.exe beside REQUESTS_FILE RUNS REPORT_RUNS [X=a,b-c] [Y=...] [verbose]
//       From the current folder, which holds lumwatch.exe, beamview.exe and
//       bbmcfg.txt: starts the monitor and waits until its first search
//       asks the controller something (the simulator's count of requests in
//       REQUESTS_FILE grows), then
//       1. starts the live view once while that search goes on (not
//          counted), then RUNS times, each after one of the monitor's
//          regular polls and at another point of its tick, and times each
//          from CreateProcess to the first poll drawn: every X and Y state
//          cell, read from the screen every 10 ms where LayOutBeamView puts
//          it for the window's client size, shows the colour of its beam's
//          state (dark for the beams named blocked by X= and Y=, light
//          green for the others). Before the first poll there are no cells,
//          and the grey of a beam never polled does not count. Each view is
//          closed (WM_CLOSE) before the next starts. For a start over the
//          goal (every start with "verbose") it prints what the screen
//          showed on the way, with the simulator's count of requests at
//          each change; with "verbose" also how long the close took;
//       2. runs "beamview.exe /report report-N.txt" REPORT_RUNS times (the
//          default 10 polls), each after one of the monitor's polls, and
//          times each from CreateProcess to its end, with its exit code;
//       and ends the monitor.
//   measure-beamview.exe poller [POLLS] [BAUD]
//       3. The live view's poller (CBeamPoller over the Win32 ports, built
//          as beamview.exe builds them) connects once, then polls POLLS
//          times (default 100): polls per second, the wall time of each poll
//          against the wire time of the bytes it exchanges at BAUD (8N1).
//
// Every wait is bounded; a wait that runs out says what it waited for and
// the program ends with 1.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "beamview/BeamPoller.h"
#include "beamview/BeamViewLayout.h"
#include "beamview/QuietMessageBoxes.h"
#include "controller/BeamStates.h"
#include "controller/win32/Win32ControllerPorts.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Lock.h"

namespace {

using namespace suite;

const char* const VIEW_CLASS = "QuelvarBeamView";
const char* const VIEW_TITLE = "Quelvar Beam View";
constexpr int BEAMS_X = 32;
constexpr int BEAMS_Y = 24;
constexpr DWORD MONITOR_FIRST_REQUEST_MS = 20000;
// The monitor's first search probes every serial port: each that opens and
// does not answer costs its reply waits.
constexpr DWORD MONITOR_POLL_WAIT_MS = 90000;
// The view waits at most 25 s for the controller's lock, then looks again 3 s
// later.
constexpr DWORD FIRST_BEAMS_LIMIT_MS = 60000;
constexpr DWORD VIEW_END_MS = 10000;
// A report that finds the controller held waits 25 s for it, then gives up
// on the search after 40 s from its start: it ends well within this.
constexpr DWORD REPORT_END_MS = 90000;
constexpr DWORD CHECK_EVERY_MS = 10;

LARGE_INTEGER g_frequency;

double Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(g_frequency.QuadPart);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// "3,17-19" as a set of beams.
std::set<int> ParseBeams(const std::string& text) {
  std::set<int> beams;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    const std::string part = text.substr(at, comma - at);
    const std::size_t dash = part.find('-');
    const int from = std::atoi(part.c_str());
    const int to = dash == std::string::npos ? from : std::atoi(part.c_str() + dash + 1);
    for (int beam = from; beam <= to; ++beam) beams.insert(beam);
    at = comma + 1;
  }
  return beams;
}

// The first number in the simulator's requests file; -1 when unreadable.
long ReadRequests(const std::string& file) {
  FILE* in = std::fopen(file.c_str(), "r");
  if (in == nullptr) return -1;
  long count = -1;
  if (std::fscanf(in, "%ld", &count) != 1) count = -1;
  std::fclose(in);
  return count;
}

struct Child {
  HANDLE process = nullptr;
  DWORD pid = 0;
};

// Starts a program of the current folder with its arguments.
Child Start(const std::string& exe, const std::string& args) {
  char folder[MAX_PATH];
  GetCurrentDirectoryA(sizeof folder, folder);
  const std::string path = std::string(folder) + "\\" + exe;
  std::string commandLine = "\"" + path + "\"" + (args.empty() ? "" : " " + args);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  Child child;
  if (!CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &info)) {
    std::fprintf(stderr, "cannot start %s (error %lu)\n", path.c_str(), GetLastError());
    return child;
  }
  CloseHandle(info.hThread);
  child.process = info.hProcess;
  child.pid = info.dwProcessId;
  return child;
}

void End(Child& child) {
  if (child.process == nullptr) return;
  TerminateProcess(child.process, 9);
  WaitForSingleObject(child.process, 5000);
  CloseHandle(child.process);
  child.process = nullptr;
}

struct WindowOf {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK FindViewWindow(HWND hwnd, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowOf*>(parameter);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->pid) return TRUE;
  char name[64];
  if (GetClassNameA(hwnd, name, sizeof name) == 0 || std::string(name) != VIEW_CLASS) return TRUE;
  if (GetWindowTextA(hwnd, name, sizeof name) == 0 || std::string(name) != VIEW_TITLE) return TRUE;
  search->found = hwnd;
  return FALSE;
}

// The view's top-level window of that process, or NULL.
HWND ViewWindow(DWORD pid) {
  WindowOf search{pid, nullptr};
  EnumWindows(FindViewWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Reads the screen's pixels in a rectangle (screen coordinates) in one
// copy, as 0x00RRGGBB values, row by row.
class ScreenReader {
 public:
  ScreenReader() : m_screen(GetDC(nullptr)), m_memory(CreateCompatibleDC(m_screen)) {}
  ~ScreenReader() {
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    DeleteDC(m_memory);
    ReleaseDC(nullptr, m_screen);
  }
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  bool Read(const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    if (width != m_width || height != m_height) {
      if (m_bitmap != nullptr) DeleteObject(m_bitmap);
      BITMAPINFO info = {};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      info.bmiHeader.biWidth = width;
      info.bmiHeader.biHeight = -height;  // top-down
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      void* bits = nullptr;
      m_bitmap = CreateDIBSection(m_memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      if (m_bitmap == nullptr) return false;
      SelectObject(m_memory, m_bitmap);
      m_bits = static_cast<const DWORD*>(bits);
      m_width = width;
      m_height = height;
    }
    m_origin = {rect.left, rect.top};
    if (!BitBlt(m_memory, 0, 0, width, height, m_screen, rect.left, rect.top, SRCCOPY)) return false;
    GdiFlush();
    return true;
  }
  // A pixel of the last rectangle read, by screen coordinates.
  DWORD At(int x, int y) const { return m_bits[(y - m_origin.y) * m_width + (x - m_origin.x)] & 0x00FFFFFF; }

 private:
  HDC m_screen;
  HDC m_memory;
  HBITMAP m_bitmap = nullptr;
  const DWORD* m_bits = nullptr;
  int m_width = 0;
  int m_height = 0;
  POINT m_origin{0, 0};
};

// 0x00BBGGRR (GDI) against 0x00RRGGBB (a DIB's pixel), each channel within
// a few steps.
bool Matches(DWORD pixel, std::uint32_t gdiColor) {
  const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
            b = static_cast<int>(pixel & 0xFF);
  const int wr = static_cast<int>(gdiColor & 0xFF), wg = static_cast<int>((gdiColor >> 8) & 0xFF),
            wb = static_cast<int>((gdiColor >> 16) & 0xFF);
  return std::abs(r - wr) <= 8 && std::abs(g - wg) <= 8 && std::abs(b - wb) <= 8;
}

std::string Hex(DWORD pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06lx", static_cast<unsigned long>(pixel));
  return text;
}

// True when every state cell of the window shows its beam's state; else
// what the first cell that does not shows, in *seen.
bool FirstPollDrawn(HWND window, ScreenReader& reader, const std::set<int>& blockedX, const std::set<int>& blockedY,
                    std::string* seen) {
  RECT client;
  *seen = "no client area";
  if (!GetClientRect(window, &client)) return false;
  const BeamViewLayout layout = LayOutBeamView(client.right, client.bottom, BEAMS_X, BEAMS_Y);
  POINT origin{0, 0};
  if (!ClientToScreen(window, &origin)) return false;
  // The cells' centres of both axes lie in one rectangle: read it once.
  RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  const auto include = [&box](const CellRect& cell) {
    box.left = std::min<LONG>(box.left, cell.CenterX());
    box.top = std::min<LONG>(box.top, cell.CenterY());
    box.right = std::max<LONG>(box.right, cell.CenterX() + 1);
    box.bottom = std::max<LONG>(box.bottom, cell.CenterY() + 1);
  };
  for (const CellRect& cell : layout.xCells) include(cell);
  for (const CellRect& cell : layout.yCells) include(cell);
  const RECT onScreen{box.left + origin.x, box.top + origin.y, box.right + origin.x, box.bottom + origin.y};
  *seen = "cells off the screen or unreadable";
  if (!reader.Read(onScreen)) return false;
  for (int i = 0; i < BEAMS_X; ++i) {
    const CellRect& cell = layout.xCells[static_cast<std::size_t>(i)];
    const DWORD pixel = reader.At(cell.CenterX() + origin.x, cell.CenterY() + origin.y);
    if (!Matches(pixel, blockedX.count(i) ? beamcolor::BLOCKED : beamcolor::CLEAR)) {
      *seen = "X cell " + std::to_string(i) + " " + Hex(pixel);
      return false;
    }
  }
  for (int j = 0; j < BEAMS_Y; ++j) {
    const CellRect& cell = layout.yCells[static_cast<std::size_t>(j)];
    const DWORD pixel = reader.At(cell.CenterX() + origin.x, cell.CenterY() + origin.y);
    if (!Matches(pixel, blockedY.count(j) ? beamcolor::BLOCKED : beamcolor::CLEAR)) {
      *seen = "Y cell " + std::to_string(j) + " " + Hex(pixel);
      return false;
    }
  }
  *seen = "drawn";
  return true;
}

struct ViewRun {
  bool ok = false;
  // What the screen showed, each change: milliseconds from the start, the
  // simulator's requests so far, and the first cell that was not yet drawn.
  std::vector<std::string> timeline;
  double shownMs = -1;  // the window visible
  double drawnMs = -1;  // the first poll on the screen
  double closedMs = 0;  // from WM_CLOSE to the process's end
  double windowGoneMs = -1;  // from WM_CLOSE to the window's end
  // The simulator's requests from WM_CLOSE to the window's end, and to the
  // process's end.
  long requestsWhileClosing = 0;
  long requestsAfterClose = 0;
};

ViewRun TimeView(const std::string& requestsFile, const std::set<int>& blockedX, const std::set<int>& blockedY) {
  ViewRun run;
  constexpr std::size_t TIMELINE_MAX = 20;
  std::string last;
  const auto note = [&](const std::string& seen, double ms) {
    if (seen == last || run.timeline.size() >= TIMELINE_MAX) return;
    last = seen;
    char text[160];
    std::snprintf(text, sizeof text, "%6.0f ms, %ld requests: %s", ms, ReadRequests(requestsFile), seen.c_str());
    run.timeline.push_back(text);
  };
  ScreenReader reader;
  const double start = Now();
  Child view = Start("beamview.exe", "");
  if (view.process == nullptr) return run;
  HWND window = nullptr;
  for (;;) {
    const double elapsed = (Now() - start) * 1e3;
    if (elapsed > FIRST_BEAMS_LIMIT_MS) {
      std::fprintf(stderr, "no poll drawn in the view's window within %lu ms (window %s)\n",
                   static_cast<unsigned long>(FIRST_BEAMS_LIMIT_MS), window ? "shown" : "never shown");
      for (const std::string& line : run.timeline) std::fprintf(stderr, "  %s\n", line.c_str());
      End(view);
      return run;
    }
    if (WaitForSingleObject(view.process, 0) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(view.process, &code);
      std::fprintf(stderr, "beamview.exe ended with %lu before a poll was drawn\n", static_cast<unsigned long>(code));
      CloseHandle(view.process);
      return run;
    }
    if (window == nullptr) {
      window = ViewWindow(view.pid);
      if (window != nullptr && !IsWindowVisible(window)) window = nullptr;
      if (window != nullptr) run.shownMs = (Now() - start) * 1e3;
    }
    std::string seen = "no window";
    const bool drawn = window != nullptr && FirstPollDrawn(window, reader, blockedX, blockedY, &seen);
    note(seen, (Now() - start) * 1e3);
    if (drawn) {
      run.drawnMs = (Now() - start) * 1e3;
      break;
    }
    Sleep(CHECK_EVERY_MS);
  }
  const double closing = Now();
  const long requestsAtClose = ReadRequests(requestsFile);
  PostMessageA(window, WM_CLOSE, 0, 0);
  // The window's end, then the process's.
  for (;;) {
    if (!IsWindow(window)) {
      run.windowGoneMs = (Now() - closing) * 1e3;
      run.requestsWhileClosing = ReadRequests(requestsFile) - requestsAtClose;
      break;
    }
    if ((Now() - closing) * 1e3 > VIEW_END_MS || WaitForSingleObject(view.process, 0) == WAIT_OBJECT_0) break;
    Sleep(CHECK_EVERY_MS);
  }
  if (WaitForSingleObject(view.process, VIEW_END_MS) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "the view did not end within %lu ms of WM_CLOSE: ended outright\n",
                 static_cast<unsigned long>(VIEW_END_MS));
    End(view);
    return run;
  }
  run.closedMs = (Now() - closing) * 1e3;
  run.requestsAfterClose = ReadRequests(requestsFile) - requestsAtClose;
  CloseHandle(view.process);
  run.ok = true;
  return run;
}

// Waits for one of the monitor's regular polls: the simulator's count of
// requests grows after at least POLL_QUIET_MS without a request (the view
// polls without a pause; the monitor once a tick). *at: when it grew.
bool WaitForMonitorPoll(const std::string& requestsFile, const Child& monitor, double* at) {
  constexpr double POLL_QUIET_MS = 700;
  const double start = Now();
  long count = ReadRequests(requestsFile);
  double grew = start;
  for (;;) {
    Sleep(10);
    const double now = Now();
    const long next = ReadRequests(requestsFile);
    if (next > count) {
      count = next;
      if ((now - grew) * 1e3 >= POLL_QUIET_MS) {
        *at = now;
        return true;
      }
      grew = now;
    }
    if ((now - start) * 1e3 > MONITOR_POLL_WAIT_MS) {
      std::fprintf(stderr, "no poll of the monitor after a quiet line within %lu ms\n",
                   static_cast<unsigned long>(MONITOR_POLL_WAIT_MS));
      return false;
    }
    if (WaitForSingleObject(monitor.process, 0) == WAIT_OBJECT_0) {
      std::fprintf(stderr, "lumwatch.exe ended\n");
      return false;
    }
  }
}

int Beside(const std::string& requestsFile, int runs, int reportRuns, const std::set<int>& blockedX,
           const std::set<int>& blockedY, bool verbose) {
  const long before = ReadRequests(requestsFile);
  if (before < 0) {
    std::fprintf(stderr, "cannot read the simulator's requests from %s\n", requestsFile.c_str());
    return 1;
  }
  Child monitor = Start("lumwatch.exe", "");
  if (monitor.process == nullptr) return 1;
  // Its first search: it takes the controller's lock, probes the driver
  // and every serial port (COM1 answers first, then the others are tried
  // in turn), and polls once it has found it.
  const double monitorStart = Now();
  while (ReadRequests(requestsFile) <= before) {
    if ((Now() - monitorStart) * 1e3 > MONITOR_FIRST_REQUEST_MS) {
      std::fprintf(stderr, "the monitor asked the controller nothing within %lu ms of its start\n",
                   static_cast<unsigned long>(MONITOR_FIRST_REQUEST_MS));
      End(monitor);
      return 1;
    }
    if (WaitForSingleObject(monitor.process, 0) == WAIT_OBJECT_0) {
      std::fprintf(stderr, "lumwatch.exe ended before it asked the controller anything\n");
      return 1;
    }
    Sleep(20);
  }
  std::printf("monitor: lumwatch.exe (pid %lu), its search's first request to COM1 %.0f ms after its start\n",
              static_cast<unsigned long>(monitor.pid), (Now() - monitorStart) * 1e3);
  std::fflush(stdout);

  int failures = 0;
  std::vector<double> drawn;
  for (int i = 0; i <= runs; ++i) {
    if (i == 0) {
      // The first view starts while the monitor's first search still goes
      // on: what a technician meets who opens the view just after the till
      // started. Not counted in the figure.
      Sleep(700);
    } else {
      // The others start after one of the monitor's regular polls, each at
      // another point of its tick.
      double tick = 0;
      if (!WaitForMonitorPoll(requestsFile, monitor, &tick)) {
        End(monitor);
        return 1;
      }
      if (i == 1) {
        std::printf("monitor: a poll of its own after a quiet line %.0f ms after its start\n",
                    (tick - monitorStart) * 1e3);
      }
      Sleep(static_cast<DWORD>((i - 1) * 1000 / runs));
    }
    const long requestsBefore = ReadRequests(requestsFile);
    const ViewRun run = TimeView(requestsFile, blockedX, blockedY);
    if (!run.ok) {
      ++failures;
      continue;
    }
    std::printf("view %s: window shown %.0f ms, first poll drawn %.0f ms after the start (closed in %.0f ms)\n",
                i == 0 ? "run 0 (during the monitor's first search, not counted)" : ("run " + std::to_string(i)).c_str(),
                run.shownMs, run.drawnMs, run.closedMs);
    // A start over the goal: what the screen showed on the way.
    if (verbose) {
      std::printf("  closing: window gone %.0f ms after WM_CLOSE, process %.0f ms; requests meanwhile %ld and %ld\n",
                  run.windowGoneMs, run.closedMs, run.requestsWhileClosing, run.requestsAfterClose);
    }
    if (run.drawnMs > 1000 || verbose) {
      std::printf("  the screen on the way (the simulator had taken %ld requests before the start):\n",
                  requestsBefore);
      for (const std::string& line : run.timeline) std::printf("  %s\n", line.c_str());
    }
    std::fflush(stdout);
    if (i > 0) drawn.push_back(run.drawnMs);
  }
  if (!drawn.empty()) {
    std::printf("FIRST BEAMS ON SCREEN: median %.0f ms over %d runs (min %.0f, max %.0f); goal at most 1000 ms\n",
                Median(drawn), static_cast<int>(drawn.size()), *std::min_element(drawn.begin(), drawn.end()),
                *std::max_element(drawn.begin(), drawn.end()));
  }
  std::fflush(stdout);

  std::vector<double> took;
  for (int i = 1; i <= reportRuns; ++i) {
    double tick = 0;
    if (!WaitForMonitorPoll(requestsFile, monitor, &tick)) {
      End(monitor);
      return 1;
    }
    Sleep(static_cast<DWORD>((i - 1) * 1000 / reportRuns));
    const std::string file = "report-" + std::to_string(i) + ".txt";
    DeleteFileA(file.c_str());
    const double start = Now();
    Child report = Start("beamview.exe", "/report " + file);
    if (report.process == nullptr) {
      ++failures;
      continue;
    }
    if (WaitForSingleObject(report.process, REPORT_END_MS) != WAIT_OBJECT_0) {
      std::fprintf(stderr, "beamview.exe /report %s did not end within %lu ms: ended outright\n", file.c_str(),
                   static_cast<unsigned long>(REPORT_END_MS));
      End(report);
      ++failures;
      continue;
    }
    const double ms = (Now() - start) * 1e3;
    DWORD code = 0;
    GetExitCodeProcess(report.process, &code);
    CloseHandle(report.process);
    took.push_back(ms);
    std::printf("report run %d: %.0f ms, exit code %lu, %s\n", i, ms, static_cast<unsigned long>(code), file.c_str());
    std::fflush(stdout);
  }
  if (!took.empty()) {
    std::printf("REPORT BESIDE A RUNNING MONITOR: median %.0f ms over %d runs (min %.0f, max %.0f); goal at most "
                "3000 ms\n",
                Median(took), static_cast<int>(took.size()), *std::min_element(took.begin(), took.end()),
                *std::max_element(took.begin(), took.end()));
  }

  DWORD code = 0;
  const bool monitorRan = GetExitCodeProcess(monitor.process, &code) && code == STILL_ACTIVE;
  std::printf("monitor still running at the end: %s\n", monitorRan ? "yes, the same process" : "NO");
  End(monitor);
  std::fflush(stdout);
  return failures == 0 && monitorRan ? 0 : 1;
}

int Poller(int polls, int baud) {
  Win32LockFactory locks;
  CQuietMessageBoxes quiet(locks);
  Win32Desktop desktop;
  CWin32ControllerPorts controller(quiet, desktop);
  std::unique_ptr<CControllerFinder> finder = controller.CreateFinder();
  std::unique_ptr<CControllerLink> link = controller.CreateLink();
  CBeamPoller poller(*finder, *link);

  const double connectStart = Now();
  if (!poller.Connect()) {
    std::fprintf(stderr, "the poller found no controller\n");
    return 1;
  }
  const double connectMs = (Now() - connectStart) * 1e3;

  std::vector<double> walls;
  walls.reserve(static_cast<std::size_t>(polls));
  BeamCounts counts;
  std::int32_t stateRecords = 0;
  const double start = Now();
  for (int i = 0; i < polls; ++i) {
    const double pollStart = Now();
    PollReplies replies;
    if (!poller.Poll(replies)) {
      std::fprintf(stderr, "poll %d went unanswered\n", i + 1);
      return 1;
    }
    walls.push_back(Now() - pollStart);
    counts = replies.counts;
    stateRecords = replies.stateRecords;
  }
  const double total = Now() - start;
  poller.Close();

  // A poll of the states alone: the request, the state records and the 'A',
  // 10 bytes each; 10 bits per byte on the line.
  const int frames = 1 + stateRecords + 1;
  const double wire = frames * 10 * 10.0 / baud;
  const double median = Median(walls);
  double sum = 0;
  for (double w : walls) sum += w;
  std::printf("connection:          %s, %d x %d beams, found in %.0f ms\n", poller.GetConnectionText().c_str(),
              counts.x, counts.y, connectMs);
  std::printf("polls:               %d over one connection, %.2f s in all\n", polls, total);
  std::printf("polls asking the beam counts: %lu\n", static_cast<unsigned long>(poller.CountRequests()));
  std::printf("bytes per poll:      %d (%d frames of 10 bytes: the request, %d state records, the 'A')\n",
              frames * 10, frames, static_cast<int>(stateRecords));
  std::printf("wire time per poll:  %.2f ms at %d baud (10 bits per byte)\n", wire * 1e3, baud);
  std::printf("wall time per poll:  median %.2f ms, mean %.2f ms, min %.2f ms, max %.2f ms\n", median * 1e3,
              sum / polls * 1e3, *std::min_element(walls.begin(), walls.end()) * 1e3,
              *std::max_element(walls.begin(), walls.end()) * 1e3);
  // How the polls spread, a millisecond a bin: the median alone hides
  // whether they lie in one group or in several.
  std::vector<int> bins;
  for (double w : walls) {
    const auto bin = static_cast<std::size_t>(w * 1e3);
    if (bins.size() <= bin) bins.resize(bin + 1, 0);
    ++bins[bin];
  }
  std::string spread;
  for (std::size_t ms = 0; ms < bins.size(); ++ms) {
    if (bins[ms] == 0) continue;
    spread += (spread.empty() ? "" : ", ") + std::to_string(ms) + ": " + std::to_string(bins[ms]);
  }
  std::printf("polls per whole ms:  %s\n", spread.c_str());
  std::printf("REFRESH RATE: %.1f polls/s (goal at least 20); median wall / wire %.3f (goal at most 1.05)\n",
              polls / total, median / wire);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QueryPerformanceFrequency(&g_frequency);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "beside" && argc >= 5) {
    std::set<int> blockedX, blockedY;
    bool verbose = false;
    for (int i = 5; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "verbose") verbose = true;
      if (arg.rfind("X=", 0) == 0) blockedX = ParseBeams(arg.substr(2));
      if (arg.rfind("Y=", 0) == 0) blockedY = ParseBeams(arg.substr(2));
    }
    const int runs = std::atoi(argv[3]);
    const int reportRuns = std::atoi(argv[4]);
    if (runs < 1 || reportRuns < 0) return 2;
    return Beside(argv[2], runs, reportRuns, blockedX, blockedY, verbose);
  }
  if (mode == "poller") {
    const int polls = argc > 2 ? std::atoi(argv[2]) : 100;
    const int baud = argc > 3 ? std::atoi(argv[3]) : 9600;
    if (polls < 1 || baud < 1) return 2;
    return Poller(polls, baud);
  }
  std::fprintf(stderr,
               "usage: %s beside REQUESTS_FILE RUNS REPORT_RUNS [X=beams] [Y=beams] [verbose]\n"
               "       %s poller [POLLS] [BAUD]\n",
               argv[0], argv[0]);
  return 2;
}
