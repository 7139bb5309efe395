// Sends the end-of-session message to the monitor's hidden window, as
// Windows does when the user's session ends.
// Usage: lumwatch-end-session.exe [1|0]   (the session-end flag; 1 if omitted)
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const WPARAM ending = (argc > 1 && std::strcmp(argv[1], "0") == 0) ? FALSE : TRUE;
  HWND window = FindWindowA(nullptr, "LumenWatch");
  if (!window) {
    std::puts("no window titled LumenWatch");
    return 2;
  }
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(window, WM_ENDSESSION, ending, 0, SMTO_NORMAL, 15000, &answer)) {
    std::puts("the window did not take the end-of-session message");
    return 1;
  }
  return 0;
}
