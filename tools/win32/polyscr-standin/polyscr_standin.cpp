// Stand-in for the Polyscr program that the monitor starts when it gives a
// serial port back: it records that it was started and ends. The record is
// one line, "started <command line>", appended to the file beside the
// program with the extension .log (C:\Windows\System\Polyscr.log where the
// tests place it).
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return 1;
  std::string log(path, length);
  std::string::size_type dot = log.rfind('.');
  std::string::size_type slash = log.rfind('\\');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) log.erase(dot);
  log += ".log";
  HANDLE file = CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  std::string line = std::string("started ") + GetCommandLineA() + "\r\n";
  DWORD written = 0;
  BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  return ok ? 0 : 1;
}
