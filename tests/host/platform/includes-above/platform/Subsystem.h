// Includes a subsystem above the ports.
#pragma once
#include "platform/Clock.h"
#include "controller/TouchDriver.h"
