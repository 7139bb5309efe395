// Includes the simulators with angle brackets and spaces after the hash.
// clang-format off
#  include <sim/ControllerSimulator.h>
