// Finds the touch controllers that answer: on the touch driver and on the
// serial ports COM1 to COM8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controller/ControllerInfo.h"
#include "controller/ControllerPorts.h"

namespace suite {

// Find flags.
constexpr std::uint32_t FIND_SERIAL_PORTS = 1;
constexpr std::uint32_t FIND_DRIVER = 4;

// Descriptor presets of the probes.
extern const char* const DRIVER_CONTROLLER_NAME;  // "Driver"
constexpr std::int32_t DRIVER_PROBE_TYPE = 6;
constexpr std::int32_t SERIAL_PROBE_BAUD_RATE = 9600;
constexpr std::int32_t SERIAL_PROBE_TYPE = 2;
constexpr int FIRST_SERIAL_PORT = 1;
constexpr int LAST_SERIAL_PORT = 8;

// What the monitor needs of a finder; its tests put a scripted one in.
class IControllerFinder {
 public:
  virtual ~IControllerFinder() = default;

  // Replaces the list with the controllers that answer now: the driver's
  // first (FIND_DRIVER), then serial ports in ascending order
  // (FIND_SERIAL_PORTS). Returns how many were found.
  virtual std::int32_t Find(std::uint32_t flags) = 0;
  // Copies entry index into info; false (info untouched) when there is none.
  virtual bool GetController(std::int32_t index, CControllerInfo& info) const = 0;
};

class CControllerFinder final : public IControllerFinder {
 public:
  explicit CControllerFinder(const ControllerPorts& ports);
  ~CControllerFinder() override;

  std::int32_t Find(std::uint32_t flags) override;
  bool GetController(std::int32_t index, CControllerInfo& info) const override;

  // For a caller with a deadline: Find asks giveUp before every probe
  // attempt and, once it says true, probes no more; the controllers found by
  // then stay listed. A probe under way runs to its end. Empty: never.
  void SetGiveUp(std::function<bool()> giveUp) { m_giveUp = std::move(giveUp); }

  // The serial ports that the last Find could not open because another
  // program holds them ("COM2"), in ascending order. A port this computer
  // does not have is not tried a second time and is not listed.
  const std::vector<std::string>& BusyPorts() const { return m_busyPorts; }

 private:
  // Opens a temporary link with info, identifies the controller and closes
  // again, up to `attempts` times (a port that does not exist: once); on
  // success info carries the type code. *openError: why the last open
  // failed (os_error::NONE when it opened).
  bool Probe(CControllerInfo& info, int attempts, OsError* openError);

  bool GivesUp() const { return m_giveUp && m_giveUp(); }

  ControllerPorts m_ports;
  std::vector<CControllerInfo> m_list;
  std::function<bool()> m_giveUp;
  std::vector<std::string> m_busyPorts;
};

// "COM1" ... "COM8".
std::string SerialPortName(int number);

}  // namespace suite
