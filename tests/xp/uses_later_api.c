/* A program that imports a function Windows XP lacks: the XP import check
   must reject it. Built by the test script only. */
#define _WIN32_WINNT 0x0600
#include <windows.h>

int WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d) {
  (void)a;
  (void)b;
  (void)c;
  (void)d;
  return (int)(GetTickCount64() & 1);
}
