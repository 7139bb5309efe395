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

PortHandle SimSerialPorts::Open(const std::string& name) {
  if (Fails(SerialOp::OPEN)) return NO_HANDLE;
  Port* port = name.empty() ? nullptr : Find(name);
  if (port == nullptr || port->open) return NO_HANDLE;
  port->open = true;
  ++port->opens;
  port->received.clear();
  port->lineFree = NowNanos();
  PortHandle handle{m_nNext++};
  m_handles[handle] = static_cast<std::size_t>(port - m_ports.data());
  return handle;
}

bool SimSerialPorts::Configure(PortHandle handle, const SerialLineSettings& line) {
  if (Fails(SerialOp::CONFIGURE)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  port->line = line;
  return true;
}

bool SimSerialPorts::SetTimeouts(PortHandle handle, const SerialTimeouts& timeouts) {
  if (Fails(SerialOp::SET_TIMEOUTS)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  port->timeouts = timeouts;
  return true;
}

bool SimSerialPorts::Read(PortHandle handle, void* buffer, std::size_t size, std::size_t* got) {
  *got = 0;
  bool fail = Fails(SerialOp::READ);
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  SerialTimeouts t = port->timeouts.value_or(SerialTimeouts{0, 0, 0, 0, 0});
  std::uint64_t total = static_cast<std::uint64_t>(t.readTotalMultiplier) * size + t.readTotalConstant;
  std::uint64_t deadline = total != 0 ? NowNanos() + total * 1000000u : NO_DEADLINE;
  if (fail) {
    // A failing call takes as long as a silent read and leaves the line alone.
    if (total != 0) PassUntil(deadline);
    return false;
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
  return true;
}

bool SimSerialPorts::GetQueued(PortHandle handle, std::size_t* queued) {
  *queued = 0;
  if (Fails(SerialOp::GET_QUEUED)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  Deliver(*port);
  *queued = port->received.size();
  return true;
}

bool SimSerialPorts::Write(PortHandle handle, const void* data, std::size_t size, std::size_t* written) {
  *written = 0;
  if (Fails(SerialOp::WRITE)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
  port->written.insert(port->written.end(), bytes, bytes + size);
  // The device sends on while the bytes go out; what it answers to them
  // starts once they are all on the line.
  Deliver(*port);
  LineTime(*port, size);
  Deliver(*port);
  if (port->peer != nullptr) port->peer->TakeFromHost(bytes, size);
  *written = size;
  return true;
}

bool SimSerialPorts::GetModemStatus(PortHandle handle, std::uint32_t* status) {
  *status = 0;
  if (Fails(SerialOp::GET_MODEM_STATUS)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr || port->noModemLines) return false;
  if (port->peer != nullptr && port->peer->Dsr()) *status = MODEM_DSR_ON;
  return true;
}

void SimSerialPorts::Close(PortHandle handle) {
  Fails(SerialOp::CLOSE);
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
