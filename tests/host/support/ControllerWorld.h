// A small world for the controller tests: the simulated controller wired
// over the sim ports (see SimControllerWorld), with a clock for the code
// that counts its sleeps and XY-loader windows on the desktop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controller/ControllerInfo.h"
#include "platform/Handle.h"
#include "platform/LittleEndian.h"
#include "platform/sim/SimClock.h"
#include "sim/world/SimControllerWorld.h"
#include "tests/host/support/RecordingClock.h"

namespace suite {
namespace hosttest {

// The clocks, made before the wiring that sleeps on them.
struct ControllerClocks {
  SimClock clock;
  RecordingClock codeClock{clock};
};

struct ControllerWorld : ControllerClocks, SimControllerWorld {
  ControllerWorld() : SimControllerWorld(clock, codeClock) {}

  // An XY-loader window. After WM_DESTROY it goes away after goneAfterMs
  // of virtual time (0: at once; STAYS: never).
  static constexpr std::uint32_t STAYS = 0xFFFFFFFFu;
  WindowHandle AddXyLoader(std::uint32_t goneAfterMs = 0, const std::string& title = "");
};

// Little-endian fields of a recorded request buffer.
inline std::uint32_t Dword(const std::vector<std::uint8_t>& b, std::size_t at) { return GetLe32(b.data(), at); }
inline std::uint16_t Word(const std::vector<std::uint8_t>& b, std::size_t at) { return GetLe16(b.data(), at); }

// The descriptors the finder's probes use.
CControllerInfo SerialInfo(const std::string& name = "COM1", std::int32_t baud = 9600);
CControllerInfo DriverInfo();

}  // namespace hosttest
}  // namespace suite
