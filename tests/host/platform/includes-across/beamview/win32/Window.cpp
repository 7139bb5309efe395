// Climbs into the configurator's folder; climbing into its own is allowed.
#include "../BeamViewRes.h"
#include "../../configurator/DualMonitorDlg.h"
