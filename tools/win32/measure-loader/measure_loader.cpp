// measure-loader.exe [COUNT...]: the loader's own time per touch screen,
// beyond the pauses it is told to make, for each COUNT of screens (default
// 1, 2 and 11). For each count it puts that many present screens into the
// real registry (serial and USB in turn, each with the value its driver
// writes last already there, so no wait has to wait), two HID instances of
// the USB controller and, when missing, a default.cal; then it writes every
// screen with the loader's own writer over the real registry, files and
// system settings, timing each screen. Pauses (the second per screen in the
// walk, the second before each HID instance) are counted, not slept: what
// is timed is the loader's work. The keys it made are removed again.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "loader/DefaultConfigWriter.h"
#include "loader/LoaderDlg.h"
#include "loader/TouchScreenList.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32VersionSource.h"

namespace {

using namespace suite;

const std::string ENUM = "SYSTEM\\CurrentControlSet\\Enum";
const std::string SERIAL = ENUM + "\\SERENUM\\RYXSERIAL";
const std::string USB = ENUM + "\\USB\\Vid_7f3d&Pid_0a41";
const std::string HID = ENUM + "\\HID\\Vid_7f3d&PID_0a41";

// Pauses are counted, not slept; the tick count is the real one.
class CountingClock : public IClock {
 public:
  std::uint32_t GetTickCount() override { return m_real.GetTickCount(); }
  void Sleep(std::uint32_t milliseconds) override { paused += milliseconds; }
  std::uint64_t paused = 0;

 private:
  Win32Clock m_real;
};

// The real desktop, but a box is counted instead of shown: a measurement
// that needs one (or that leaves the writer something to report) is not a
// measurement of the normal path.
class QuietDesktop : public Win32Desktop {
 public:
  int ShowMessageBox(WindowHandle, const std::string& text, const char*, unsigned) override {
    std::printf("box: %s\n", text.c_str());
    ++boxes;
    return mb::ID_OK;
  }
  void PlayTone(unsigned, unsigned) override {}
  int boxes = 0;
};

bool CreateKey(const std::string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

bool PutDword(const std::string& path, const char* name, DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  LONG result = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

void DeleteTree(HKEY parent, const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  for (;;) {
    char child[256];
    DWORD size = sizeof child;
    if (RegEnumKeyExA(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    DeleteTree(key, child);
  }
  RegCloseKey(key);
  RegDeleteKeyA(parent, name.c_str());
}

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// One run with count screens; false when it could not be measured.
bool Measure(int count, double* worstPercent) {
  for (int i = 0; i < count; ++i) {
    std::string path = (i % 2 == 0 ? SERIAL : USB) + "\\7&measure&0&" + std::to_string(i);
    if (!CreateKey(path + "\\Control") ||
        !PutDword(path + "\\Device Parameters", i % 2 == 0 ? "BeepFlag" : "QuickTouchDx", 7)) {
      std::printf("cannot seed the registry\n");
      return false;
    }
  }
  for (const char* instance : {"\\8&hid&0&0000", "\\8&hid&0&0001"}) {
    PutDword(HID + instance + "\\Device Parameters", "BeepFlag", 1);
  }

  Win32FileSystem files;
  CountingClock clock;
  QuietDesktop desktop;
  Win32Registry registry;
  Win32VersionSource version;
  Platform platform{files, clock, desktop, desktop};
  std::vector<double> work;
  std::uint64_t paused = 0;
  bool reported = false;  // the writer met a problem of its own (its report is not empty)
  {
    loader::CTouchScreenList list(registry, files, version);
    int found = list.EnumerateIfSupported();
    if (found != count) {
      std::printf("found %d screens instead of %d (is the prefix set to Windows XP?)\n", found, count);
    } else {
      CDefaultConfigWriter writer(platform, registry, version);
      for (int i = 0; i < list.Count(); ++i) {
        double start = Now();
        writer.Apply(list.Entry(i).path);
        work.push_back(Now() - start);
        clock.Sleep(CLoaderDlg::SCREEN_PAUSE_MS);  // the walk's own pause, not slept here
      }
      paused = clock.paused;
      if (!writer.Report().Empty()) {
        std::printf("report: %s\n", writer.Report().Text().c_str());
        reported = true;
      }
    }
  }
  DeleteTree(HKEY_LOCAL_MACHINE, SERIAL);
  DeleteTree(HKEY_LOCAL_MACHINE, USB);
  DeleteTree(HKEY_LOCAL_MACHINE, HID);
  if (work.empty() || desktop.boxes != 0 || reported) return false;

  double total = 0;
  for (double ms : work) total += ms;
  double worst = *std::max_element(work.begin(), work.end());
  *worstPercent = 100.0 * worst / CLoaderDlg::SCREEN_PAUSE_MS;
  std::printf(
      "%2d screen(s): work per screen mean %.2f ms, worst %.2f ms = %.2f %% of the %u ms pause "
      "(pauses counted, not slept: %llu ms)\n",
      count, total / static_cast<double>(work.size()), worst, *worstPercent, CLoaderDlg::SCREEN_PAUSE_MS,
      static_cast<unsigned long long>(paused));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1, 2, 11};

  // The calibration file where the loader looks for it, unless one is there.
  char windows[MAX_PATH] = {0};
  GetWindowsDirectoryA(windows, sizeof windows);
  std::string folder = std::string(windows).substr(0, 3) + "Program Files\\RyxTavinor";
  std::string cal = folder + "\\default.cal";
  bool madeCal = GetFileAttributesA(cal.c_str()) == INVALID_FILE_ATTRIBUTES;
  if (madeCal) {
    CreateDirectoryA(folder.c_str(), nullptr);
    HANDLE file =
        CreateFileA(cal.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const char text[] =
        "RS232XDX=1A0\r\nRS232XOFFSET=20\r\nRS232YDX=fff\r\nRS232YOFFSET=10\r\n"
        "USBXDX=200\r\nUSBXOFFSET=1f\r\nUSBYDX=180\r\nUSBYOFFSET=8\r\n";
    DWORD written = 0;
    WriteFile(file, text, sizeof text - 1, &written, nullptr);
    CloseHandle(file);
  }

  bool ok = true;
  double worstOfAll = 0;
  for (int count : counts) {
    double worst = 0;
    if (!Measure(count, &worst)) {
      std::printf("%d screen(s): not measured\n", count);
      ok = false;
    }
    worstOfAll = std::max(worstOfAll, worst);
  }
  if (madeCal) {
    DeleteFileA(cal.c_str());
    RemoveDirectoryA(folder.c_str());
  }
  std::printf("worst screen: %.2f %% of the pause (goal: under 5 %%)\n", worstOfAll);
  return ok ? 0 : 1;
}
