// Includes the simulators with angle brackets and spaces after the hash.
#  include <sim/ControllerSimulator.h>
