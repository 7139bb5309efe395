// In-memory serial ports wired to simulated touch controllers.
#include "platform/sim/SimSerialPorts.h"

#include "platform/AsciiCase.h"

namespace suite {

namespace {
constexpr std::uint32_t kDefaultBaud = 9600;
constexpr std::uint64_t kBitsPerByte = 10;  // start, 8 data, stop
const std::vector<std::uint8_t> kNothing;
}  // namespace

bool SimSerialPorts::Fails(SerialOp op) { return faults_.Next(op); }

void SimSerialPorts::FailCall(SerialOp op, int nth) { faults_.FailCall(op, nth); }

SimSerialPorts::Port* SimSerialPorts::Find(const std::string& name) {
  for (Port& port : ports_) {
    if (EqualsIgnoringAsciiCase(port.name, name)) return &port;
  }
  return nullptr;
}

const SimSerialPorts::Port* SimSerialPorts::Find(const std::string& name) const {
  return const_cast<SimSerialPorts*>(this)->Find(name);
}

SimSerialPorts::Port* SimSerialPorts::ByHandle(OsHandle handle) {
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : &ports_[it->second];
}

void SimSerialPorts::AddPort(const std::string& name, ControllerSimulator* controller) {
  Port* port = Find(name);
  if (port == nullptr) {
    ports_.emplace_back();
    port = &ports_.back();
    port->name = name;
  }
  port->controller = controller;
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

void SimSerialPorts::PassMicros(std::uint64_t micros) {
  micros_ += micros;
  if (micros_ >= 1000) {
    clock_.Advance(static_cast<std::uint32_t>(micros_ / 1000));
    micros_ %= 1000;
  }
}

void SimSerialPorts::LineTime(const Port& port, std::size_t bytes) {
  std::uint64_t baud = port.line && port.line->baudRate != 0 ? port.line->baudRate : kDefaultBaud;
  PassMicros(bytes * kBitsPerByte * 1000000u / baud);
}

OsHandle SimSerialPorts::Open(const std::string& name) {
  if (Fails(SerialOp::kOpen)) return kNoHandle;
  Port* port = name.empty() ? nullptr : Find(name);
  if (port == nullptr || port->open) return kNoHandle;
  port->open = true;
  ++port->opens;
  OsHandle handle = next_++;
  handles_[handle] = static_cast<std::size_t>(port - ports_.data());
  return handle;
}

bool SimSerialPorts::Configure(OsHandle handle, const SerialLineSettings& line) {
  if (Fails(SerialOp::kConfigure)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  port->line = line;
  return true;
}

bool SimSerialPorts::SetTimeouts(OsHandle handle, const SerialTimeouts& timeouts) {
  if (Fails(SerialOp::kSetTimeouts)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  port->timeouts = timeouts;
  return true;
}

bool SimSerialPorts::Read(OsHandle handle, void* buffer, std::size_t size, std::size_t* got) {
  *got = 0;
  bool fail = Fails(SerialOp::kRead);
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  std::size_t n = 0;
  if (!fail && port->controller != nullptr && size > 0) {
    n = port->controller->SerialRead(static_cast<std::uint8_t*>(buffer), size);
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
  if (Fails(SerialOp::kWrite)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr) return false;
  const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
  port->written.insert(port->written.end(), bytes, bytes + size);
  LineTime(*port, size);
  if (port->controller != nullptr) port->controller->SerialWrite(bytes, size);
  *written = size;
  return true;
}

bool SimSerialPorts::GetModemStatus(OsHandle handle, std::uint32_t* status) {
  *status = 0;
  if (Fails(SerialOp::kGetModemStatus)) return false;
  Port* port = ByHandle(handle);
  if (port == nullptr || port->noModemLines) return false;
  if (port->controller != nullptr && port->controller->Dsr()) *status = kModemDsrOn;
  return true;
}

void SimSerialPorts::Close(OsHandle handle) {
  Fails(SerialOp::kClose);
  Port* port = ByHandle(handle);
  if (port == nullptr) return;
  port->open = false;
  ++port->closes;
  handles_.erase(handle);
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
  return port == nullptr ? kNothing : port->written;
}

}  // namespace suite
