// Stand-in for the XY-loader application: a hidden top-level window of
// class "RyxXyLdrAppClass" that ends its program when it receives
// WM_DESTROY, which is all the monitor relies on.
//
//   xyloader.exe [--log FILE] [--title TEXT]
//
// --log appends one line per event to FILE: "started" once the window
// exists, "WM_DESTROY" and "WM_CLOSE" when the window receives them, "ended"
// when the program leaves. --title gives the window a title (the monitor
// looks only for an empty one).
#include <windows.h>

#include <cstring>
#include <string>

namespace {

const char CLASS_NAME[] = "RyxXyLdrAppClass";

struct StandIn {
  std::string log;
};

void Record(const StandIn& standIn, const char* event) {
  if (standIn.log.empty()) return;
  HANDLE file = CreateFileA(standIn.log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::string line = std::string(event) + "\r\n";
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  const StandIn* standIn = reinterpret_cast<const StandIn*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (standIn != nullptr) {
    if (message == WM_DESTROY) {
      // A WM_DESTROY sent by another program does not destroy the window;
      // the loader ends, and the window goes with its program.
      Record(*standIn, "WM_DESTROY");
      PostQuitMessage(0);
      return 0;
    }
    if (message == WM_CLOSE) Record(*standIn, "WM_CLOSE");
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  StandIn standIn;
  std::string title;
  for (int i = 1; i + 1 < __argc; i += 2) {
    if (std::strcmp(__argv[i], "--log") == 0) standIn.log = __argv[i + 1];
    if (std::strcmp(__argv[i], "--title") == 0) title = __argv[i + 1];
  }
  WNDCLASSA windowClass;
  ZeroMemory(&windowClass, sizeof windowClass);
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = CLASS_NAME;
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowA(CLASS_NAME, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              instance, &standIn);
  if (window == nullptr) return 1;
  Record(standIn, "started");
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  Record(standIn, "ended");
  return 0;
}
