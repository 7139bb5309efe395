/* Resource and control ids of ryxcfg.exe, shared by its resource script,
   its code and its Windows tests. */
#ifndef CONFIGURATOR_CONFIGURATORRES_H
#define CONFIGURATOR_CONFIGURATORRES_H

#define IDD_ABOUTBOX 100       /* the About box */
#define IDS_ABOUTBOX 101       /* "&About ryxcfg...", the system-menu item */
#define IDD_CONFIGURATOR 102   /* the main panel */
#define IDI_CONFIGURATOR 128   /* the program's icon */
#define IDD_DUAL_MONITOR 132   /* the dual-monitor mapping dialog */
#define IDD_BEEPER_CONFIG 134  /* the onboard beeper settings dialog */
#define IDD_MONITOR_CONFIG 136 /* the blocked-beam monitor settings dialog */

/* System-menu command of the About item. */
#define IDM_ABOUTBOX 0x0010

/* The main panel. */
#define IDC_BEEPER_BUTTON 1016
#define IDC_DUAL_MONITOR_BUTTON 1017
#define IDC_MONITOR_BUTTON 1018

/* The dual-monitor mapping dialog. */
#define IDC_SECOND_SCREEN_LINE 1005
#define IDC_FIRST_SCREEN_LINE 1006
#define IDC_FIRST_MONITOR_LIST 1013
#define IDC_SECOND_MONITOR_LIST 1014
#define IDC_APPLY_BUTTON 1015
#define IDC_SWAP_BUTTON 1050
#define IDC_DUAL_CLOSE_BUTTON 3

/* The blocked-beam monitor settings dialog. */
#define IDC_POLLING_LABEL 1042
#define IDC_CONTIGUOUS_LIST 1043
#define IDC_CONTIGUOUS_LABEL 1044
#define IDC_LIVE_UPDATE_CHECK 1045
#define IDC_AUTOMATIC_RESET_CHECK 1046
#define IDC_POLLING_LIST 1047
#define IDC_MONITOR_ENABLE_CHECK 1051

/* The onboard beeper settings dialog. */
#define IDC_FREQUENCY_SLIDER 1027
#define IDC_DURATION_SLIDER 1028
#define IDC_FREQUENCY_LABEL 1029
#define IDC_DURATION_LABEL 1030
#define IDC_BEEPER_ENABLE_CHECK 1032
#define IDC_TOUCH_DOWN_RADIO 1033
#define IDC_TOUCH_UP_RADIO 1034
#define IDC_TOUCH_DOWN_UP_RADIO 1035
#define IDC_FREQUENCY_RANGE 1036
#define IDC_DURATION_RANGE 1037

/* Apply of the monitor and the beeper settings dialogs; Close of both is
   the cancel command (2). */
#define IDC_SETTINGS_APPLY_BUTTON 1026

/* Captions. */
#define CONFIGURATOR_CAPTION "Quelvar Advanced Touch Screen Configurator"
#define ABOUT_CAPTION "About Quelvar Advanced Touch Screen Configurator"
#define DUAL_MONITOR_CAPTION "Dual Monitor Mapping Configuration"
#define MONITOR_CONFIG_CAPTION "Infrared Blocked Beam Monitor Configuration"
#define BEEPER_CONFIG_CAPTION "Quelvar 6150 Onboard Beeper Configuration"
/* The caption of a dialog's box that names none of its own: the program's
   name. */
#define PROGRAM_BOX_CAPTION "ryxcfg"

#endif
