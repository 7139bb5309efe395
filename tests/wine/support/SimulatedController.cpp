// The simulated controller of the Wine tests, reached through its files.
#include "tests/wine/support/SimulatedController.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/wine/support/Polling.h"
#include "tests/wine/support/TextFiles.h"

namespace suite {
namespace wine {

namespace {
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives an empty string, and so an empty path.
  return value != nullptr ? value : "";
}
}  // namespace

SimulatedController::SimulatedController()
    : m_strCom(Environment("CTLSIM_COM")),
      m_strControl(Environment("CTLSIM_CONTROL")),
      m_strAck(Environment("CTLSIM_ACK")) {}

bool SimulatedController::ReadAck(std::uint32_t* applied, std::uint32_t* refused) const {
  std::ifstream in(m_strAck);
  // The ack file holds two numbers, applied then refused; when it is missing or holds fewer, false
  // is returned and the outputs are left untouched.
  unsigned long a = 0;
  unsigned long r = 0;
  if (!(in >> a >> r)) return false;
  *applied = static_cast<std::uint32_t>(a);
  *refused = static_cast<std::uint32_t>(r);
  return true;
}

std::uint32_t SimulatedController::CountLines() const {
  std::ifstream in(m_strControl, std::ios::binary);
  std::uint32_t lines = 0;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    // Only newline characters are counted, so a last line without one is not.
    if (*it == '\n') ++lines;
  }
  return lines;
}

bool SimulatedController::Command(const std::string& commands) {
  std::uint32_t applied = 0;
  std::uint32_t refusedBefore = 0;
  // The refused count before the append is the baseline, so a refusal shows as its rise; a missing
  // ack file leaves it 0.
  ReadAck(&applied, &refusedBefore);
  if (!AppendLine(m_strControl, commands)) return false;
  // The target is the control file's line count after the append: with 4 lines and ack 4 1, the
  // wait runs every 2 ms, at most 5 s, until applied reaches 5; 5 1 then gives true, 5 2 false.
  std::uint32_t want = CountLines();
  std::uint32_t refused = refusedBefore;
  if (!WaitUntil([&] { return ReadAck(&applied, &refused) && applied >= want; }, 5000, 2)) return false;
  return refused == refusedBefore;
}

std::string FreeComPort() {
  // Ports are tried from COM32 down to COM3; QueryDosDeviceA gives 0 for a name with no device
  // defined, and that name is returned, or an empty string when all are defined.
  for (int n = 32; n >= 3; --n) {
    char name[8];
    std::snprintf(name, sizeof name, "COM%d", n);
    char target[512];
    if (QueryDosDeviceA(name, target, sizeof target) == 0) return name;
  }
  return "";
}

}  // namespace wine
}  // namespace suite
