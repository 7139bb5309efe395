// A serial port of the sim ports whose line carries bytes that the fuzz
// input chose, at the times it chose, instead of a controller's replies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SerialPorts.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimSerialPorts.h"

namespace suite {

// Opening, configuring, writing, modem lines and closing are the sim port's
// (with a simulated controller on the line for DSR and the requests); reads
// take the scripted bytes. Byte i is on the line from its arrival time on
// (virtual milliseconds since the script was set); a read waits for the next
// byte up to the read time-out the port was given, then returns none, and
// each byte delivered takes its time on the line at 9600 baud. The bytes
// whose time has come count as queued.
class ScriptedLinePorts : public ISerialPorts {
 public:
  ScriptedLinePorts(SimSerialPorts& sim, SimClock& clock, std::string name)
      : m_sim(sim), m_clock(clock), m_strName(std::move(name)) {}

  // Bytes and their arrival times (same length, times not decreasing).
  void SetScript(std::vector<std::uint8_t> bytes, std::vector<std::uint64_t> arrivals) {
    m_bytes = std::move(bytes);
    m_arrivals = std::move(arrivals);
    m_nNext = 0;
    m_nStart = m_clock.Elapsed();
  }
  std::size_t Delivered() const { return m_nNext; }

  // The open handle and its time-outs are kept here as they pass, so a read
  // needs no look-up in the sim port. The time-outs outlive a close, as
  // the sim port's do.
  OsResult<PortHandle> Open(const std::string& name) override {
    OsResult<PortHandle> port = m_sim.Open(name);
    if (port) m_hOpen = port.Value();  // the sim has only this port
    return port;
  }
  OsStatus Configure(PortHandle port, const SerialLineSettings& line) override {
    return m_sim.Configure(port, line);
  }
  OsStatus SetTimeouts(PortHandle port, const SerialTimeouts& timeouts) override {
    const OsStatus status = m_sim.SetTimeouts(port, timeouts);
    if (status && port == m_hOpen) m_timeouts = timeouts;
    return status;
  }
  OsStatus Write(PortHandle port, const void* data, std::size_t size, std::size_t* written) override {
    return m_sim.Write(port, data, size, written);
  }
  OsStatus GetModemStatus(PortHandle port, std::uint32_t* status) override {
    return m_sim.GetModemStatus(port, status);
  }
  void Close(PortHandle port) override {
    m_sim.Close(port);
    if (port == m_hOpen) m_hOpen = NO_HANDLE;
  }

  // The bytes whose arrival time has come and that no read has taken.
  OsStatus GetQueued(PortHandle port, std::size_t* queued) override {
    *queued = 0;
    if (port == NO_HANDLE || port != m_hOpen) return OsStatus::Failed(os_error::INVALID_HANDLE);
    std::uint64_t now = m_clock.Elapsed() - m_nStart;
    for (std::size_t i = m_nNext; i < m_bytes.size() && m_arrivals[i] <= now; ++i) ++*queued;
    return OsStatus();
  }

  OsStatus Read(PortHandle port, void* buffer, std::size_t size, std::size_t* got) override {
    *got = 0;
    if (port == NO_HANDLE || port != m_hOpen) return OsStatus::Failed(os_error::INVALID_HANDLE);
    const SerialTimeouts& t = m_timeouts;
    const std::uint64_t timeout = static_cast<std::uint64_t>(t.readTotalMultiplier) * size + t.readTotalConstant;
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint64_t now = m_clock.Elapsed() - m_nStart;
    if (m_nNext < m_bytes.size() && m_arrivals[m_nNext] <= now + timeout) {
      if (m_arrivals[m_nNext] > now) Pass((m_arrivals[m_nNext] - now) * 1000);
      while (*got < size && m_nNext < m_bytes.size() && m_arrivals[m_nNext] <= m_clock.Elapsed() - m_nStart) {
        out[(*got)++] = m_bytes[m_nNext++];
        Pass(BYTE_MICROS);
      }
      return OsStatus();
    }
    Pass(timeout * 1000);
    return OsStatus();
  }

 private:
  static constexpr std::uint64_t BYTE_MICROS = 10 * 1000000 / 9600;

  void Pass(std::uint64_t micros) {
    m_nMicros += micros;
    if (m_nMicros >= 1000) {
      m_clock.Advance(static_cast<std::uint32_t>(m_nMicros / 1000));
      m_nMicros %= 1000;
    }
  }

  SimSerialPorts& m_sim;
  SimClock& m_clock;
  std::string m_strName;
  std::vector<std::uint8_t> m_bytes;
  std::vector<std::uint64_t> m_arrivals;
  std::size_t m_nNext = 0;
  PortHandle m_hOpen = NO_HANDLE;
  SerialTimeouts m_timeouts{0, 0, 0, 0, 0};
  std::uint64_t m_nStart = 0;
  std::uint64_t m_nMicros = 0;
};

}  // namespace suite
