// Fuzz target: the serial frame receiver and the link's request loop on a
// line that carries arbitrary bytes, all at once or paced in time.
//
// Input: flags (bit 0: paced), request capacity (0: the monitor's 2000),
// then the line: its bytes, or in paced mode (gap, byte) pairs with the gap
// in units of 4 ms before each byte.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "controller/ControllerInfo.h"
#include "controller/ControllerLink.h"
#include "controller/ControllerPacket.h"
#include "controller/ControllerPorts.h"
#include "controller/TouchDriver.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDeviceIo.h"
#include "platform/sim/SimLock.h"
#include "platform/sim/SimSerialPorts.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/ScriptedLine.h"
#include "sim/ControllerSimulator.h"
#include "sim/peers/ControllerSerialPeer.h"

namespace suite {
namespace {

constexpr std::int32_t MONITOR_CAPACITY = 2000;
constexpr std::uint64_t PACED_GAP_UNIT_MS = 4;
// How far one receive may run past a deadline: the read that was under way
// (its 200 ms time-out) and one byte on the line.
constexpr std::uint64_t RECEIVE_OVERRUN_MS = 200 + 2;
// A 10-byte frame written at 9600 baud.
constexpr std::uint64_t FRAME_WRITE_MS = 11;

std::string PacketKey(const ControllerPacket& packet) {
  return std::string(reinterpret_cast<const char*>(packet.bytes), CONTROLLER_PACKET_SIZE);
}

// The packets of every good frame on the line, wherever it starts.
std::set<std::string> GoodFrames(const std::vector<std::uint8_t>& line) {
  std::set<std::string> packets;
  for (std::size_t i = 0; i + SERIAL_FRAME_SIZE <= line.size(); ++i) {
    if (line[i] != SERIAL_FRAME_LEAD) continue;
    ControllerPacket packet;
    for (std::size_t k = 0; k < CONTROLLER_PACKET_SIZE; ++k) packet[k] = line[i + 1 + k];
    if (PacketChecksum(packet) == line[i + SERIAL_FRAME_SIZE - 1]) packets.insert(PacketKey(packet));
  }
  return packets;
}

// Feeds the whole line to receivers, a new one after each give-up: every
// packet must be the good frame that ends at the byte that completed it.
void CheckReceiver(const std::vector<std::uint8_t>& line) {
  CFrameReceiver receiver;
  for (std::size_t i = 0; i < line.size(); ++i) {
    ControllerPacket packet;
    switch (receiver.Feed(line[i], packet)) {
      case CFrameReceiver::Result::PACKET: {
        FUZZ_CHECK(i + 1 >= SERIAL_FRAME_SIZE);
        const std::size_t lead = i + 1 - SERIAL_FRAME_SIZE;
        FUZZ_CHECK(line[lead] == SERIAL_FRAME_LEAD);
        for (std::size_t k = 0; k < CONTROLLER_PACKET_SIZE; ++k) FUZZ_CHECK(packet[k] == line[lead + 1 + k]);
        FUZZ_CHECK(PacketChecksum(packet) == line[i]);
        break;
      }
      case CFrameReceiver::Result::GIVE_UP:
        receiver = CFrameReceiver();
        break;
      case CFrameReceiver::Result::MORE:
        break;
    }
  }
}

}  // namespace
}  // namespace suite

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace suite;
  FuzzInput input(data, size);
  const bool paced = (input.Byte() & 1) != 0;
  const std::uint8_t capacityByte = input.Byte();
  const std::int32_t capacity = capacityByte == 0 ? MONITOR_CAPACITY : capacityByte;

  std::vector<std::uint8_t> bytes;
  std::vector<std::uint64_t> arrivals;
  std::uint64_t at = 0;
  while (!input.AtEnd()) {
    if (paced) at += input.Byte() * PACED_GAP_UNIT_MS;
    bytes.push_back(input.Byte());
    arrivals.push_back(at);
  }
  CheckReceiver(bytes);
  const std::set<std::string> good = GoodFrames(bytes);

  SimClock clock;
  ControllerSimulator controller;  // holds DSR and takes the requests; its replies are not read
  ControllerSerialPeer onTheLine(controller);
  SimSerialPorts sim(clock);
  sim.AddPort("COM1", &onTheLine);
  ScriptedLinePorts line(sim, clock, "COM1");
  SimDeviceIo devices(clock);  // no touch driver
  SimDesktop desktop;
  SimLockFactory locks;
  {
    CTouchDriver driver(devices, desktop, clock);
    ControllerPorts ports{line, desktop, clock, locks, driver, nullptr};
    CControllerLink link(ports);
    CControllerInfo info;
    info.SetName("COM1");
    info.SetTransport(TRANSPORT_SERIAL);
    info.SetBaudRate(9600);
    FUZZ_CHECK(link.Open(info));
    line.SetScript(bytes, arrivals);

    std::uint64_t start = clock.Elapsed();
    link.Identify();
    FUZZ_CHECK(clock.Elapsed() - start <= 3 * (REPLY_WAIT_MS + RECEIVE_OVERRUN_MS) + 2 * FRAME_WRITE_MS);

    std::vector<ControllerPacket> records(static_cast<std::size_t>(capacity));
    for (std::uint8_t index : {std::uint8_t{0}, std::uint8_t{2}}) {
      start = clock.Elapsed();
      const std::int32_t count = link.Request(index, records.data(), capacity);
      FUZZ_CHECK(clock.Elapsed() - start <= REQUEST_MAX_MS + RECEIVE_OVERRUN_MS + FRAME_WRITE_MS);
      FUZZ_CHECK(count >= 0 && count <= capacity);
      for (std::int32_t k = 0; k < count; ++k) {
        FUZZ_CHECK(records[k].Letter() != PACKET_LETTER_TOUCH);
        FUZZ_CHECK(good.count(PacketKey(records[k])) == 1);
      }
    }
    link.Close();
    FUZZ_CHECK(sim.OpenHandles() == 0);
  }
  FUZZ_CHECK(devices.OpenHandles() == 0);
  return 0;
}
