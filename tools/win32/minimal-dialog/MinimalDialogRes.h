/* Resource ids of minimal-dialog.exe, shared by its resource script and its code. */
#ifndef MINIMAL_DIALOG_RES_H
#define MINIMAL_DIALOG_RES_H

#define IDD_MINIMAL 100 /* the one dialog */

#endif
