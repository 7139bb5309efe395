// Fuzz target: the beam-count and beam-state replies as the monitor's poll
// cycle unpacks them. The real main window finds the simulated controller
// through the sim touch driver; the replies to its "uC" requests are the
// input's packets.
//
// Input: the contiguous setting, flags (bit 0 live update, bit 1 automatic
// reset, bit 2 the second poll gets an all-clear state reply), the number of
// packets of the beam-count reply, those packets (8 bytes each), then the
// packets of the beam-state reply. Each reply closes with an 'A' after the
// input's packets.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controller/ControllerFinder.h"
#include "controller/ControllerLink.h"
#include "controller/ControllerPorts.h"
#include "controller/TouchDriver.h"
#include "monitor/BlockedBeams.h"
#include "monitor/MainWnd.h"
#include "platform/DeviceIo.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDeviceIo.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimLock.h"
#include "platform/sim/SimSerialPorts.h"
#include "platform/sim/SimWindowHost.h"
#include "tests/fuzz/FuzzInput.h"
#include "sim/ControllerSimulator.h"
#include "sim/TouchDriverSimulator.h"
#include "sim/peers/TouchDriverDevicePeer.h"

namespace suite {
namespace {

using Packets = std::vector<ControllerPacket>;

// The sim driver answers everything until the first "uC" request; from
// then on the reply packets are the scripted ones of the request's index.
class BeamReplyDevices : public IDeviceIo {
 public:
  BeamReplyDevices(SimDeviceIo& sim, const Packets& counts, const Packets& states)
      : m_sim(sim), m_counts(counts), m_states(states) {}

  OsResult<DeviceHandle> Open(const std::string& name) override { return m_sim.Open(name); }
  void Close(DeviceHandle device) override { m_sim.Close(device); }

  OsStatus Control(DeviceHandle device, std::uint32_t code, void* buffer, std::uint32_t size,
                   std::uint32_t* returned) override {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    if (code == IOCTL_TOUCH_SEND_PACKET && size == PACKET_BUFFER_SIZE && bytes[BUFFER_PAYLOAD_OFFSET] == 'u' &&
        bytes[BUFFER_PAYLOAD_OFFSET + 1] == 'C') {
      m_pReply = bytes[BUFFER_PAYLOAD_OFFSET + 2] == 0 ? &m_counts : &m_states;
      m_nNext = 0;
    }
    const bool scripted = code == IOCTL_TOUCH_REPLY_AVAILABLE || code == IOCTL_TOUCH_RECEIVE_PACKET;
    if (m_pReply == nullptr || !scripted) return m_sim.Control(device, code, buffer, size, returned);
    if (code == IOCTL_TOUCH_REPLY_AVAILABLE) {
      bytes[BUFFER_PAYLOAD_OFFSET] = 1;
      bytes[BUFFER_PAYLOAD_OFFSET + 1] = 0;
    } else {
      ControllerPacket packet;
      packet[0] = PACKET_LETTER_ACK;
      if (m_nNext < m_pReply->size()) packet = (*m_pReply)[m_nNext];
      ++m_nNext;
      std::memcpy(bytes + BUFFER_PAYLOAD_OFFSET, packet.bytes, CONTROLLER_PACKET_SIZE);
    }
    *returned = size;
    return OsStatus();
  }

  // The replies of the polls from now on.
  void SetStates(const Packets& states) { m_states = states; }

 private:
  SimDeviceIo& m_sim;
  Packets m_counts;
  Packets m_states;
  const Packets* m_pReply = nullptr;
  std::size_t m_nNext = 0;
};

// The monitor looks for controllers on the driver and on COM1 to COM8.
// This world has no serial port: each probe of one only repeats the same
// driver enumeration, whatever the input, and those probes took a third of
// the time of an input. The driver is searched as the monitor searches it.
class DriverOnlyFinder : public IControllerFinder {
 public:
  explicit DriverOnlyFinder(const ControllerPorts& ports) : m_finder(ports) {}
  std::int32_t Find(std::uint32_t flags) override { return m_finder.Find(flags & ~FIND_SERIAL_PORTS); }
  bool GetController(std::int32_t index, CControllerInfo& info) const override {
    return m_finder.GetController(index, info);
  }

 private:
  CControllerFinder m_finder;
};

// The records of a reply as the controller means them: the packets before
// the first 'A', 'T' packets left out.
Packets Records(const Packets& reply) {
  Packets records;
  for (const ControllerPacket& packet : reply) {
    if (packet.Letter() == PACKET_LETTER_ACK) break;
    if (packet.Letter() != PACKET_LETTER_TOUCH) records.push_back(packet);
  }
  return records;
}

// Whether the beams of a reply hold a run of at least `contiguous` blocked
// beams, the X beams going on into the Y beams; false when the reply does
// not reach every beam (the cycle then reads older data, which this model
// does not follow) -- *known tells which.
bool ModelAlert(const Packets& counts, const Packets& states, int contiguous, bool* known) {
  Packets countRecords = Records(counts);
  Packets stateRecords = Records(states);
  *known = false;
  if (countRecords.empty() || stateRecords.empty()) {
    *known = true;  // the cycle ends without a decision
    return false;
  }
  const int beams = countRecords[0][3] + countRecords[0][4];
  if (static_cast<std::size_t>((beams + 31) / 32) > stateRecords.size()) return false;
  *known = true;
  int run = 0;
  int longest = 0;
  for (int k = 0; k < beams; ++k) {
    const std::uint8_t byte = stateRecords[k / 32][3 + (k % 32) / 8];
    run = (byte >> (7 - k % 8)) & 1 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest >= contiguous;
}

Packets TakePackets(FuzzInput& input, std::size_t count) {
  Packets packets;
  while (packets.size() < count && input.Left() >= CONTROLLER_PACKET_SIZE) {
    ControllerPacket packet;
    for (std::uint8_t& byte : packet.bytes) byte = input.Byte();
    packets.push_back(packet);
  }
  return packets;
}

}  // namespace
}  // namespace suite

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace suite;
  FuzzInput input(data, size);
  const int contiguous = std::clamp<int>(input.Byte(), 1, 99);
  const std::uint8_t flags = input.Byte();
  const Packets counts = TakePackets(input, input.Byte());
  const Packets states = TakePackets(input, input.Left() / CONTROLLER_PACKET_SIZE);

  SimClock clock;
  ControllerSimulator controller;
  controller.SetTypeByte(9);  // code 10 on the driver
  TouchDriverSimulator usb(controller);
  TouchDriverDevicePeer usbDevice(usb);
  SimDeviceIo sim(clock);
  sim.recordCalls = false;
  sim.AddDevice(TOUCH_DRIVER_USB_DEVICE, usbDevice);
  BeamReplyDevices devices(sim, counts, states);
  SimSerialPorts serialPorts(clock);
  SimDesktop desktop;
  SimLockFactory locks;
  SimFileSystem files;
  files.Put("bbmcfg.txt", "Polling Interval= 1\r\nContiguous Beams= " + std::to_string(contiguous) +
                              "\r\nLive Update= " + std::to_string(flags & 1) +
                              "\r\nAutomatic beam fail reset= " + std::to_string((flags >> 1) & 1) + "\r\n");
  SimWindowHost host;
  {
    CTouchDriver driver(devices, desktop, clock);
    ControllerPorts ports{serialPorts, desktop, clock, locks, driver, nullptr};
    CMainWnd main(host, desktop, files, std::make_unique<DriverOnlyFinder>(ports),
                  std::make_unique<CControllerLink>(ports));
    FUZZ_CHECK(main.Create());
    FUZZ_CHECK(main.GetSettings().GetContiguousBeams() == contiguous);

    auto alert = [&host] { return host.FindByTitle(CBlockedBeams::TITLE); };
    host.FireTimer(main.GetSafeHwnd(), CMainWnd::POLL_TIMER_ID);
    FUZZ_CHECK(main.IsControllerReady());
    bool known = false;
    const bool expected = ModelAlert(counts, states, contiguous, &known);
    if (known) FUZZ_CHECK((alert() != NO_HANDLE) == expected);
    if (alert() != NO_HANDLE) host.Paint(alert());

    if (flags & 4) {
      ControllerPacket clear;
      clear[0] = 'u';
      devices.SetStates(Packets(16, clear));
    }
    host.FireTimer(main.GetSafeHwnd(), CMainWnd::POLL_TIMER_ID);
    if (alert() != NO_HANDLE) {
      host.Paint(alert());
      // A tap on the close box closes it.
      const Point box = main.GetBlockedBeams()->GetCloseBox();
      host.LButtonUp(alert(), Point{box.x + 1, box.y + 1});
      host.DeliverPosted();
      FUZZ_CHECK(alert() == NO_HANDLE && main.GetBlockedBeams() == nullptr);
    }
    FUZZ_CHECK(host.callsOnDeadWindows == 0);
    FUZZ_CHECK(sim.OpenHandles() == 0);
  }
  return 0;
}
