/* Resource ids of RyxVa.exe, shared by its resource script and its code. */
#ifndef LOADER_LOADERRES_H
#define LOADER_LOADERRES_H

#define IDD_ABOUTBOX 100     /* the About box */
#define IDS_ABOUTBOX 101     /* the About entry of the system menu */
#define IDD_LOADER 102       /* the progress dialog, the program's main window */
#define IDI_LOADER 128       /* the program's icon */
#define IDD_RESTART 129      /* the restart prompt */
#define IDC_LOAD_STATUS 1001 /* the progress line */
#define IDC_RESTART_YES 1003
#define IDC_RESTART_NO 1004

/* Caption of the progress dialog and of the restart prompt. */
#define LOADER_CAPTION "Quelvar 6190-xx2/6150 Optimized Configuration Loader"
/* Caption of the box that says no touch screen was found. */
#define LOADER_NO_SCREENS_CAPTION "Quelvar 6190-xx2/Quelvar 6150 Optimized Configuration Loader"
/* The text of string 101. */
#define LOADER_ABOUT_ENTRY "&About RyxVa Hook..."

#endif
