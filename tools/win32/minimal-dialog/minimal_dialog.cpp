// minimal-dialog.exe: shows one dialog through the suite's dialog host and
// ends when it is closed; nothing else.
#include <windows.h>
#include <commctrl.h>

#include "MinimalDialogRes.h"
#include "platform/Dialog.h"
#include "platform/win32/DialogHost.h"
#include "platform/win32/Win32Desktop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  InitCommonControls();
  suite::Win32Desktop desktop;
  suite::DialogHost runner(instance, desktop);
  suite::CDialog dialog(IDD_MINIMAL);
  runner.RunModal(dialog, suite::NO_HANDLE);
  return 0;
}
