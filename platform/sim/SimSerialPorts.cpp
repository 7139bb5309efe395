// In-memory serial ports, each line with a device at its far end.
#include "platform/sim/SimSerialPorts.h"

#include "platform/AsciiCase.h"

namespace suite {

namespace {
constexpr std::uint32_t DEFAULT_BAUD = 9600;
constexpr std::uint64_t BITS_PER_BYTE = 10;  // start, 8 data, stop
constexpr std::uint64_t NO_DEADLINE = 0xFFFFFFFFFFFFFFFFu;
// MAXDWORD as ReadIntervalTimeout: no interval time-out of its own.
constexpr std::uint32_t NO_INTERVAL_TIME_OUT = 0xFFFFFFFFu;
const std::vector<std::uint8_t> NO_BYTES;
}  // namespace

bool SimSerialPorts::Fails(SerialOp op, OsError* error) {
  // A fault planned without a code fails as a device that stopped working.
  const OsStatus fault = m_faults.NextStatus(op, os_error::GEN_FAILURE);
  *error = fault.Error();
  return !fault;
}

void SimSerialPorts::FailCall(SerialOp op, int nth, OsError error) {
  m_faults.FailCall(op, nth, static_cast<long>(error));
}

SimSerialPorts::Port* SimSerialPorts::Find(const std::string& name) {
  for (Port& port : m_ports) {
    if (EqualsIgnoringAsciiCase(port.name, name)) return &port;
  }
  return nullptr;
}

const SimSerialPorts::Port* SimSerialPorts::Find(const std::string& name) const {
  return const_cast<SimSerialPorts*>(this)->Find(name);
}

SimSerialPorts::Port* SimSerialPorts::ByHandle(PortHandle handle) {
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

std::uint64_t SimSerialPorts::NowNanos() const { return m_time.Now() * 1000u; }

void SimSerialPorts::PassUntil(std::uint64_t nanos) {
  std::uint64_t now = NowNanos();
  if (nanos > now) PassMicros((nanos - now + 999) / 1000);
}

std::uint64_t SimSerialPorts::ByteNanos(const Port& port) const {
  std::uint64_t baud = port.line && port.line->baudRate != 0 ? port.line->baudRate : DEFAULT_BAUD;
  return BITS_PER_BYTE * 1000000000u / baud;
}

void SimSerialPorts::LineTime(const Port& port, std::size_t bytes) {
  std::uint64_t baud = port.line && port.line->baudRate != 0 ? port.line->baudRate : DEFAULT_BAUD;
  PassMicros(bytes * BITS_PER_BYTE * 1000000u / baud);
}

void SimSerialPorts::Deliver(Port& port) {
  std::uint64_t now = NowNanos();
  std::uint64_t byteTime = ByteNanos(port);
  // The device is asked for each byte when it would have arrived, so a
  // change to the device counts from the next byte on.
  while (port.lineFree + byteTime <= now) {
    std::uint8_t byte = 0;
    if (port.peer == nullptr || port.peer->GiveToHost(&byte, 1) == 0) {
      // Nothing to send: the device's next byte starts no earlier than now.
      port.lineFree = now;
      return;
    }
    if (port.received.size() < RECEIVE_QUEUE_SIZE) port.received.push_back(byte);
    port.lineFree += byteTime;
    port.lastArrival = port.lineFree;
  }
}

void SimSerialPorts::TakeQueued(Port& port, std::uint8_t* buffer, std::size_t size, std::size_t* got) {
  while (*got < size && !port.received.empty()) {
    buffer[(*got)++] = port.received.front();
    port.received.pop_front();
  }
}

OsResult<PortHandle> SimSerialPorts::Open(const std::string& name) {
  OsError error = os_error::NONE;
  if (Fails(SerialOp::OPEN, &error)) return OsStatus::Failed(error);
  Port* port = name.empty() ? nullptr : Find(name);
  // Windows: a name that no port has is not found; a port that is open
  // already (the suite opens ports without sharing) is denied.
  if (port == nullptr) return OsStatus::Failed(os_error::FILE_NOT_FOUND);
  if (port->open) return OsStatus::Failed(os_error::ACCESS_DENIED);
  port->open = true;
  ++port->opens;
  port->received.clear();
  port->lineFree = NowNanos();
  PortHandle handle{m_nNext++};
  m_handles[handle] = static_cast<std::size_t>(port - m_ports.data());
  return handle;
}

OsStatus SimSerialPorts::Configure(PortHandle handle, const SerialLineSettings& line) {
  OsError error = os_error::NONE;
  if (Fails(SerialOp::CONFIGURE, &error)) return OsStatus::Failed(error);
  Port* port = ByHandle(handle);
  if (port == nullptr) return OsStatus::Failed(os_error::INVALID_HANDLE);
  port->line = line;
  return OsStatus();
}

OsStatus SimSerialPorts::SetTimeouts(PortHandle handle, const SerialTimeouts& timeouts) {
  OsError error = os_error::NONE;
  if (Fails(SerialOp::SET_TIMEOUTS, &error)) return OsStatus::Failed(error);
  Port* port = ByHandle(handle);
  if (port == nullptr) return OsStatus::Failed(os_error::INVALID_HANDLE);
  port->timeouts = timeouts;
  return OsStatus();
}

OsStatus SimSerialPorts::Read(PortHandle handle, void* buffer, std::size_t size, std::size_t* got) {
  *got = 0;
  OsError error = os_error::NONE;
  bool fail = Fails(SerialOp::READ, &error);
  Port* port = ByHandle(handle);
  if (port == nullptr) return OsStatus::Failed(os_error::INVALID_HANDLE);
  SerialTimeouts t = port->timeouts.value_or(SerialTimeouts{0, 0, 0, 0, 0});
  std::uint64_t total = static_cast<std::uint64_t>(t.readTotalMultiplier) * size + t.readTotalConstant;
  std::uint64_t deadline = total != 0 ? NowNanos() + total * 1000000u : NO_DEADLINE;
  if (fail) {
    // A failing call takes as long as a silent read and leaves the line alone.
    if (total != 0) PassUntil(deadline);
    return OsStatus::Failed(error);
  }
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::uint64_t start = NowNanos();
  Deliver(*port);
  TakeQueued(*port, out, size, got);
  while (*got < size) {
    // Once the read holds a byte, a pause longer than the interval time-out
    // (counted from the last byte, or from the start for queued ones) ends
    // it too.
    std::uint64_t limit = deadline;
    if (*got > 0 && t.readInterval != 0 && t.readInterval != NO_INTERVAL_TIME_OUT) {
      std::uint64_t last = port->lastArrival > start ? port->lastArrival : start;
      std::uint64_t pause = last + static_cast<std::uint64_t>(t.readInterval) * 1000000u;
      if (pause < limit) limit = pause;
    }
    // The earliest the next byte can arrive; a silent line is looked at
    // again one byte time later.
    std::uint64_t next = port->lineFree + ByteNanos(*port);
    if (next > limit) {
      PassUntil(limit);
      Deliver(*port);
      TakeQueued(*port, out, size, got);
      break;
    }
    PassUntil(next);
    std::size_t before = *got;
    Deliver(*port);
    TakeQueued(*port, out, size, got);
    // With no time-out to end it Windows would wait for ever; here the read
    // ends once the device has nothing more to send.
    if (limit == NO_DEADLINE && *got == before) break;
  }
  return OsStatus();
}

OsStatus SimSerialPorts::GetQueued(PortHandle handle, std::size_t* queued) {
  *queued = 0;
  OsError error = os_error::NONE;
  if (Fails(SerialOp::GET_QUEUED, &error)) return OsStatus::Failed(error);
  Port* port = ByHandle(handle);
  if (port == nullptr) return OsStatus::Failed(os_error::INVALID_HANDLE);
  Deliver(*port);
  *queued = port->received.size();
  return OsStatus();
}

OsStatus SimSerialPorts::Write(PortHandle handle, const void* data, std::size_t size, std::size_t* written) {
  *written = 0;
  OsError error = os_error::NONE;
  if (Fails(SerialOp::WRITE, &error)) return OsStatus::Failed(error);
  Port* port = ByHandle(handle);
  if (port == nullptr) return OsStatus::Failed(os_error::INVALID_HANDLE);
  const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
  port->written.insert(port->written.end(), bytes, bytes + size);
  // The device sends on while the bytes go out; what it answers to them
  // starts once they are all on the line.
  Deliver(*port);
  LineTime(*port, size);
  Deliver(*port);
  if (port->peer != nullptr) port->peer->TakeFromHost(bytes, size);
  *written = size;
  return OsStatus();
}

OsStatus SimSerialPorts::GetModemStatus(PortHandle handle, std::uint32_t* status) {
  *status = 0;
  OsError error = os_error::NONE;
  if (Fails(SerialOp::GET_MODEM_STATUS, &error)) return OsStatus::Failed(error);
  Port* port = ByHandle(handle);
  if (port == nullptr) return OsStatus::Failed(os_error::INVALID_HANDLE);
  // A line without modem lines (a pty) cannot tell them.
  if (port->noModemLines) return OsStatus::Failed(os_error::INVALID_FUNCTION);
  if (port->peer != nullptr && port->peer->Dsr()) *status = MODEM_DSR_ON;
  return OsStatus();
}

void SimSerialPorts::Close(PortHandle handle) {
  OsError ignored = os_error::NONE;
  Fails(SerialOp::CLOSE, &ignored);
  Port* port = ByHandle(handle);
  if (port == nullptr) return;
  port->open = false;
  ++port->closes;
  port->received.clear();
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
