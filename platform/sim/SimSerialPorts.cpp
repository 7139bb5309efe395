// In-memory serial ports, each line with a device at its far end.
#include "platform/sim/SimSerialPorts.h"

#include "platform/AsciiCase.h"

namespace suite {

namespace {
constexpr std::uint32_t DEFAULT_BAUD = 9600;
constexpr std::uint64_t BITS_PER_BYTE = 10;  // start, 8 data, stop
const std::vector<std::uint8_t> NO_BYTES;
}  // namespace

bool SimSerialPorts::Fails(SerialOp op) { return m_faults.Next(op); }

void SimSerialPorts::FailCall(SerialOp op, int nth) { m_faults.FailCall(op, nth); }

SimSerialPorts::Port* SimSerialPorts::Find(const std::string& name) {
  for (Port& port : m_ports) {
    if (EqualsIgnoringAsciiCase(port.name, name)) return &port;
  }
  return nullptr;
}

const SimSerialPorts::Port* SimSerialPorts::Find(const std::string& name) const {
  return const_cast<SimSerialPorts*>(this)->Find(name);
}

SimSerialPorts::Port* SimSerialPorts::ByHandle(OsHandle handle) {
  auto it = m_handles.find(handle);
  return it == m_handles.end() ? nullptr : &m_ports[it->second];
}

void SimSerialPorts::AddPort(const std::string& name, ISerialPeer* peer) {
  Port* port = Find(name);
  if (port == nullptr) {
    m_ports.emplace_back();
    port = &m_ports.back();
    port->name = name;
  }
  port->peer = peer;
}

void SimSerialPorts::RemovePort(const std::string& name) {
  // The port stays in the table (handles point into it) but no longer opens.
  Port* port = Find(name);
  if (port != nullptr) port->name.clear();
}

void SimSerialPorts::SetNoModemLines(const std::string& name, bool none) {
  Port* port = Find(name);
  if (port != nullptr) port->noModemLines = none;
}

void SimSerialPorts::PassMicros(std::uint64_t micros) { m_time.Pass(micros); }

void SimSerialPorts::LineTime(const Port& port, std::size_t bytes) {
  std::uint64_t baud = port.line && port.line->baudRate != 0 ? port.line->baudRate : DEFAULT_BAUD;
  PassMicros(bytes * BITS_PER_BYTE * 1000000u / baud);
}

OsHandle SimSerialPorts::Open(const std::string& name) {
  if (Fails(SerialOp::OPEN)) return NO_HANDLE;
  Port* port = name.empty() ? nullptr : Find(name);
  if (port == nullptr || port->open) return NO_HANDLE;
  port->open = true;
  ++port->opens;
  OsHandle handle = m_hNext++;
  m_handles[handle] = static_cast<std::size_t>(port - m_ports.data());
  return handle;
}

bool SimSerialPorts::Configure(OsHandle handle, const SerialLineSettings& line) {
  if (Fails(SerialOp::CONFIGURE)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  port->line = line;
  return true;
}

bool SimSerialPorts::SetTimeouts(OsHandle handle, const SerialTimeouts& timeouts) {
  if (Fails(SerialOp::SET_TIMEOUTS)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  port->timeouts = timeouts;
  return true;
}

bool SimSerialPorts::Read(OsHandle handle, void* buffer, std::size_t size, std::size_t* got) {
  *got = 0;
  bool fail = Fails(SerialOp::READ);
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  std::size_t n = 0;
  if (!fail && port->peer != nullptr && size > 0) {
    n = port->peer->GiveToHost(static_cast<std::uint8_t*>(buffer), size);
  }
  if (n > 0) {
    LineTime(*port, n);
    *got = n;
    return true;
  }
  // Silence (or a failing call): the read gives up after its time-out.
  SerialTimeouts t = port->timeouts.value_or(SerialTimeouts{0, 0, 0, 0, 0});
  PassMicros((static_cast<std::uint64_t>(t.readTotalMultiplier) * size + t.readTotalConstant) * 1000u);
  return !fail;
}

bool SimSerialPorts::Write(OsHandle handle, const void* data, std::size_t size, std::size_t* written) {
  *written = 0;
  if (Fails(SerialOp::WRITE)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
  port->written.insert(port->written.end(), bytes, bytes + size);
  LineTime(*port, size);
  if (port->peer != nullptr) port->peer->TakeFromHost(bytes, size);
  *written = size;
  return true;
}

bool SimSerialPorts::GetModemStatus(OsHandle handle, std::uint32_t* status) {
  *status = 0;
  if (Fails(SerialOp::GET_MODEM_STATUS)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr || port->noModemLines) return false;
  if (port->peer != nullptr && port->peer->Dsr()) *status = MODEM_DSR_ON;
  return true;
}

void SimSerialPorts::Close(OsHandle handle) {
  Fails(SerialOp::CLOSE);
  Port* port = ByHandle(handle);
  if (port == nullptr) return;
  port->open = false;
  ++port->closes;
  m_handles.erase(handle);
}

bool SimSerialPorts::IsOpen(const std::string& name) const {
  const Port* port = Find(name);
  return port != nullptr && port->open;
}

int SimSerialPorts::OpenCount(const std::string& name) const {
  const Port* port = Find(name);
  return port == nullptr ? 0 : port->opens;
}

int SimSerialPorts::CloseCount(const std::string& name) const {
  const Port* port = Find(name);
  return port == nullptr ? 0 : port->closes;
}

std::optional<SerialLineSettings> SimSerialPorts::LineSettings(const std::string& name) const {
  const Port* port = Find(name);
  return port == nullptr ? std::nullopt : port->line;
}

std::optional<SerialTimeouts> SimSerialPorts::Timeouts(const std::string& name) const {
  const Port* port = Find(name);
  return port == nullptr ? std::nullopt : port->timeouts;
}

const std::vector<std::uint8_t>& SimSerialPorts::Written(const std::string& name) const {
  const Port* port = Find(name);
  return port == nullptr ? NO_BYTES : port->written;
}

}  // namespace suite
