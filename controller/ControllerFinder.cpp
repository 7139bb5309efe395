// Discovery of the touch controllers that answer.
#include "controller/ControllerFinder.h"

#include <cstdio>

#include "controller/ControllerLink.h"

namespace suite {

const char* const DRIVER_CONTROLLER_NAME = "Driver";

std::string SerialPortName(int number) {
  char name[16];
  // The buffer of 16 bytes holds "COM" and any int's digits, so the name is never cut short.
  std::snprintf(name, sizeof name, "COM%d", number);
  return name;
}

CControllerFinder::CControllerFinder(const ControllerPorts& ports) : m_ports(ports) {}

CControllerFinder::~CControllerFinder() = default;

bool CControllerFinder::Probe(CControllerInfo& info, int attempts, OsError* openError) {
  // One fresh link serves every attempt, and each attempt both opens and closes it.
  CControllerLink link(m_ports);
  *openError = os_error::NONE;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // This is checked before each attempt, so a deadline can cut a serial port's second try.
    if (GivesUp()) return false;
    if (!link.Open(info)) {
      *openError = link.LastOpenError();
      // Asking again will not make a missing port appear.
      if (*openError == os_error::FILE_NOT_FOUND) return false;
      continue;
    }
    *openError = os_error::NONE;
    // The link is closed whether or not identification worked; only a success copies back its
    // descriptor with the type code.
    bool identified = link.Identify();
    if (identified) info = link.GetInfo();
    link.Close();
    if (identified) return true;
  }
  // Every attempt failed; *openError holds the last open's error, or NONE when the port opened but
  // did not identify.
  return false;
}

std::int32_t CControllerFinder::Find(std::uint32_t flags) {
  m_list.clear();
  m_busyPorts.clear();
  // Each Probe resets openError first, so after a serial probe it tells only why that port failed.
  OsError openError = os_error::NONE;
  if (flags & FIND_DRIVER) {
    CControllerInfo info;
    info.SetName(DRIVER_CONTROLLER_NAME);
    info.SetTransport(TRANSPORT_DRIVER);
    info.SetType(DRIVER_PROBE_TYPE);
    if (Probe(info, 1, &openError)) m_list.push_back(info);
  }
  if (flags & FIND_SERIAL_PORTS) {
    for (int port = FIRST_SERIAL_PORT; port <= LAST_SERIAL_PORT && !GivesUp(); ++port) {
      CControllerInfo info;
      info.SetName(SerialPortName(port));
      info.SetTransport(TRANSPORT_SERIAL);
      info.SetBaudRate(SERIAL_PROBE_BAUD_RATE);
      info.SetType(SERIAL_PROBE_TYPE);
      // ACCESS_DENIED is counted only when the second attempt's open also failed that way.
      if (Probe(info, 2, &openError)) {
        m_list.push_back(info);
      } else if (openError == os_error::ACCESS_DENIED) {
        m_busyPorts.push_back(info.GetName());
      }
    }
  }
  return static_cast<std::int32_t>(m_list.size());
}

bool CControllerFinder::GetController(std::int32_t index, CControllerInfo& info) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_list.size()) return false;
  info = m_list[static_cast<std::size_t>(index)];
  return true;
}

}  // namespace suite
