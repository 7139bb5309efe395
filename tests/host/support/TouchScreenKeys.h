// The registry keys under which Windows lists the touch screens, as the
// host tests install them: the enumerator keys the search walks, and an
// instance key as Windows leaves it.
#pragma once

#include <string>

#include "platform/sim/SimRegistry.h"

namespace suite {
namespace hosttest {

const std::string SERIAL_ENUM = "SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL";
const std::string USB_ENUM42 = "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a42";
const std::string USB_ENUM41 = "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41";

// An instance key: present ones have a Control subkey.
struct Instance {
  std::string enumKey;  // as the registry spells it
  std::string name;
  bool present;
};

inline void Install(SimRegistry& registry, const Instance& instance) {
  std::string path = instance.enumKey + "\\" + instance.name;
  registry.CreateKey(path + "\\Device Parameters");
  if (instance.present) registry.CreateKey(path + "\\Control");
}

}  // namespace hosttest
}  // namespace suite
