// Includes only what a port may: the system and platform/ itself.
#pragma once
#include <vector>
#include "platform/Clock.h"
#include "platform/sim/SimClock.h"
#include "Handle.h"
