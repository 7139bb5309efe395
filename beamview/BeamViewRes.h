// Resource and control ids of beamview.exe, shared by its .rc and its code.
#pragma once

#define IDI_BEAMVIEW 128
#define IDC_RESET_COUNTS 1001
