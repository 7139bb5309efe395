// Names another program's folder only outside an include: the monitor's
// settings live in common/, not in monitor/MonitorSettings.h.
#include "loader/LoaderDlg.h"
#include "common/TouchScreenList.h"
