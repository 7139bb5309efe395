/* Resource ids of launcher.exe, shared by its resource script and its code. */
#ifndef LAUNCHER_LAUNCHERRES_H
#define LAUNCHER_LAUNCHERRES_H

#define IDD_LAUNCHER 102      /* the status window */
#define IDI_LAUNCHER 128      /* the window's icon */
#define IDD_LAUNCHER_HELP 130 /* the usage help */
#define IDC_STATUS_LINE 1000  /* the status line */
#define IDC_WAIT_LINE 1001    /* the blinking wait line */

/* Caption of the status window and of every box it shows. */
#define LAUNCHER_CAPTION "Quelvar Advanced Touch Screen Configurator"

#endif
