// Includes another program with angle brackets and spaces after the hash.
#pragma once
// clang-format off
#  include <beamview/BeamGrid.h>
