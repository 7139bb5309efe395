// Includes only what a program may: the system, the subsystems, the ports
// and its own folder.
#pragma once
#include <vector>
#include "common/MonitorSettings.h"
#include "controller/ControllerLink.h"
#include "monitor/BlockedBeams.h"
#include "platform/Clock.h"
#include "MainWnd.h"
