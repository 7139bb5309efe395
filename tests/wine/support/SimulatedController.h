// The simulated controller that tests/wine/controller/with-simulator.sh
// serves on a pty, as the Windows test programs reach it: its COM port, and
// its command file.
#pragma once

#include <cstdint>
#include <string>

namespace suite {
namespace wine {

class SimulatedController {
 public:
  // Reads CTLSIM_COM, CTLSIM_CONTROL and CTLSIM_ACK; Ready() tells whether
  // all three were given.
  SimulatedController();

  bool Ready() const { return !m_strCom.empty() && !m_strControl.empty() && !m_strAck.empty(); }
  const std::string& Com() const { return m_strCom; }

  // Appends the commands (the words of sim/ctlsim.h) as one line and
  // waits, at most 5 s, until the simulator has taken the line. False when
  // the line could not be written, was not taken in time or was refused.
  bool Command(const std::string& commands);

 private:
  // The "<applied> <refused>" counts of the acknowledgement file.
  bool ReadAck(std::uint32_t* applied, std::uint32_t* refused) const;
  std::uint32_t CountLines() const;

  std::string m_strCom;
  std::string m_strControl;
  std::string m_strAck;
};

// The highest COM port number from 32 down to 3 that has no device, or ""
// when all of them exist. (Other tests map COM2 to COM8 of the prefix to
// paths that lead nowhere, which Windows opens and then fails to configure;
// Wine gives the machine's own serial lines the next free numbers.)
std::string FreeComPort();

}  // namespace wine
}  // namespace suite
