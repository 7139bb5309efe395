/* Resource ids of the dialogs the dialog-host cases run: the Wine test
   program builds them from its resource script; the sim host takes any id. */
#ifndef TESTS_CONTRACT_DIALOGCONTRACTRES_H
#define TESTS_CONTRACT_DIALOGCONTRACTRES_H

#define IDD_CONTROLS 200 /* one control of each kind the dialogs use */
#define IDC_CHECK 1001   /* automatic check box */
#define IDC_RADIO_A 1002 /* automatic radio button, a group of its own */
#define IDC_RADIO_B 1003 /* automatic radio button, a group of its own */
#define IDC_LIST 1004    /* drop-down list */
#define IDC_SLIDER 1005  /* horizontal trackbar with automatic ticks */
#define IDC_EDIT 1006    /* read-only edit */
#define IDC_BUTTON 1007  /* push button */
#define IDC_ABSENT 1999  /* no control has it */

#define IDD_WITH_SYSMENU 201 /* a dialog with a system menu */
#define IDS_MENU_ITEM 210    /* text of an item appended to it */
#define IDS_ABSENT 299       /* no string has it */

#endif
