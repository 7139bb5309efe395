// Includes the monitor's folder by its path from the top.
#include "beamview/BeamReportRun.h"
#include "monitor/MonitorSettings.h"
