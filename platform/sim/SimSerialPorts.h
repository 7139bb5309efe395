// In-memory serial ports, each line with a device at its far end, for host tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/SerialPorts.h"
#include "platform/sim/FaultSchedule.h"
#include "platform/sim/SerialPeer.h"
#include "platform/sim/SimClock.h"

namespace suite {

enum class SerialOp { OPEN, CONFIGURE, SET_TIMEOUTS, READ, WRITE, GET_MODEM_STATUS, CLOSE, GET_QUEUED, COUNT };

// COM ports by name (case-insensitive, as on Windows). A port may have a
// device on its line (a simulated controller, usually): bytes written to the
// port reach it and what it sends is read back. Time is virtual, and every
// byte on the line takes its time at the configured baud rate (10 bits a
// byte): a write lasts as long as its bytes, and what the device sends
// arrives one byte after the other, from the moment it has something to
// send (at the earliest when the write that made it answer has ended). Bytes
// that have arrived wait in the port's input queue (at most
// RECEIVE_QUEUE_SIZE; beyond that they are lost, as in a full driver
// buffer) until a read takes them, as on Windows:
// - GetQueued tells how many have arrived and are not yet read;
// - a read returns at once when the queue holds as many bytes as it asks
//   for; else it waits for them as they arrive, until the read time-out that
//   SetTimeouts configured has passed (multiplier x bytes asked + constant:
//   200 ms for one byte with the suite's settings) or, once a byte has
//   come, the interval time-out passes between two bytes; then it returns
//   what has come. Where no time-out can end a read (none set, or only the
//   interval one before the first byte), it ends when the device has nothing
//   more to send; Windows would wait for ever.
// Closing the port drops what it holds. A port is opened without sharing: a
// second open of an open port fails, as on Windows.
class SimSerialPorts : public ISerialPorts {
 public:
  static constexpr std::size_t RECEIVE_QUEUE_SIZE = 4096;

  explicit SimSerialPorts(SimClock& clock) : m_time(clock) {}

  OsResult<PortHandle> Open(const std::string& name) override;
  OsStatus Configure(PortHandle port, const SerialLineSettings& line) override;
  OsStatus SetTimeouts(PortHandle port, const SerialTimeouts& timeouts) override;
  OsStatus Read(PortHandle port, void* buffer, std::size_t size, std::size_t* got) override;
  OsStatus GetQueued(PortHandle port, std::size_t* queued) override;
  OsStatus Write(PortHandle port, const void* data, std::size_t size, std::size_t* written) override;
  OsStatus GetModemStatus(PortHandle port, std::uint32_t* status) override;
  void Close(PortHandle port) override;

  // ---- Test side -------------------------------------------------------------
  // A port that exists; peer (not owned, may be null: nothing on the line)
  // answers on it.
  void AddPort(const std::string& name, ISerialPeer* peer = nullptr);
  void RemovePort(const std::string& name);
  // The nth call of op from now on (1 = the next one) fails. A failed Read
  // takes as long as a silent one and takes no byte; a failed Write sends
  // nothing; a failed GetQueued reports none. The call fails with error
  // (os_error::GEN_FAILURE when none is given: a device that stopped).
  void FailCall(SerialOp op, int nth = 1, OsError error = os_error::NONE);
  // Every call of op fails (until switched off).
  void FailAlways(SerialOp op, bool fail = true) { m_faults.FailAlways(op, fail); }
  // A port without modem lines (a pty): GetModemStatus fails on it.
  void SetNoModemLines(const std::string& name, bool none = true);

  int Calls(SerialOp op) const { return m_faults.Calls(op); }
  // Every call, counted by SerialOp; a failing Close still closes.
  FaultSchedule& Faults() { return m_faults; }
  bool IsOpen(const std::string& name) const;
  int OpenCount(const std::string& name) const;   // successful opens
  int CloseCount(const std::string& name) const;  // closes of a valid handle
  std::size_t OpenHandles() const { return m_handles.size(); }
  // What the last Configure / SetTimeouts set on the port (kept after close).
  std::optional<SerialLineSettings> LineSettings(const std::string& name) const;
  std::optional<SerialTimeouts> Timeouts(const std::string& name) const;
  // Bytes written to the port, all of them, in order.
  const std::vector<std::uint8_t>& Written(const std::string& name) const;

 private:
  struct Port {
    std::string name;
    ISerialPeer* peer = nullptr;
    bool open = false;
    bool noModemLines = false;
    int opens = 0;
    int closes = 0;
    std::optional<SerialLineSettings> line;
    std::optional<SerialTimeouts> timeouts;
    std::vector<std::uint8_t> written;
    // The line from the device: bytes that have arrived and wait to be
    // read; when (virtual nanoseconds) the line is free for the device's
    // next byte: the end of its last byte, or the last time it was found
    // with nothing to send; and when the last byte arrived.
    std::deque<std::uint8_t> received;
    std::uint64_t lineFree = 0;
    std::uint64_t lastArrival = 0;
  };

  // True when the call is to fail; *error is then the code it fails with.
  bool Fails(SerialOp op, OsError* error);
  Port* Find(const std::string& name);
  const Port* Find(const std::string& name) const;
  Port* ByHandle(PortHandle handle);
  // Lets virtual time pass for `bytes` bytes on the port's line.
  void LineTime(const Port& port, std::size_t bytes);
  void PassMicros(std::uint64_t micros);
  // Virtual time in nanoseconds, and letting it pass until a given one.
  std::uint64_t NowNanos() const;
  void PassUntil(std::uint64_t nanos);
  std::uint64_t ByteNanos(const Port& port) const;
  // Moves what the device has sent by now into the input queue; a device
  // with nothing to send leaves the line idle until now.
  void Deliver(Port& port);
  // Takes up to `size` queued bytes into buffer + *got.
  void TakeQueued(Port& port, std::uint8_t* buffer, std::size_t size, std::size_t* got);

  std::vector<Port> m_ports;
  std::map<PortHandle, std::size_t> m_handles;  // handle -> index into m_ports
  std::uintptr_t m_nNext = 0x300;
  SimMicroTime m_time;  // bytes on the line and read time-outs cost virtual time
  FaultSchedule m_faults;
};

}  // namespace suite
