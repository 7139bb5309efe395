// Prints how long the controller link and the finder take against the
// simulated controller, in virtual milliseconds: a full poll's two requests
// on each transport, a controller that never closes its reply, and the
// discovery costs. Run: build/host/bin/controller-timing
#include <cstdint>
#include <cstdio>

#include "controller/ControllerFinder.h"
#include "controller/ControllerLink.h"
#include "sim/world/SimControllerWorld.h"
#include "platform/sim/SimClock.h"
#include "sim/ControllerSimulator.h"
#include "sim/peers/ControllerSerialPeer.h"

namespace {

using namespace suite;

// Serial links open at 9600 baud; the driver link takes a baud rate of 0.
CControllerInfo Info(bool driver) {
  CControllerInfo info;
  info.SetName(driver ? "Driver" : "COM1");
  info.SetTransport(driver ? TRANSPORT_DRIVER : TRANSPORT_SERIAL);
  info.SetBaudRate(driver ? 0 : 9600);
  return info;
}

// A single record buffer shared by every request in this tool.
ControllerPacket g_records[POLL_REPLY_CAPACITY];

void Poll(bool driver) {
  SimClock clock;
  SimControllerWorld w(clock);
  // Both transports are added to one world, so the same setup serves either poll.
  w.AddUsbDriver();
  w.AddControllerPort("COM1");
  w.controller.SetBeamCounts(255, 255);
  CControllerLink link(w.ports);
  const char* name = driver ? "driver" : "serial";
  if (!link.Open(Info(driver))) {
    std::printf("%s: open failed\n", name);
    return;
  }
  // Now() reads the simulated clock, so the differences printed are virtual milliseconds.
  unsigned long long t0 = w.Now();
  int counts = link.Request(0, g_records, POLL_REPLY_CAPACITY);
  unsigned long long t1 = w.Now();
  int states = link.Request(2, g_records, POLL_REPLY_CAPACITY);
  unsigned long long t2 = w.Now();
  std::printf("%s, 255+255 beams: request 0 -> %d record(s) in %llu ms, request 2 -> %d records in %llu ms\n",
              name, counts, t1 - t0, states, t2 - t1);
  // From here on the controller never closes its reply, and the third request shows how long the
  // link waits and how many packets it takes before giving up.
  w.controller.SetNeverAcknowledge(true);
  // The packet count is taken first, so the printed value covers only the third request.
  std::uint32_t sent = w.controller.PacketsSent();
  unsigned long long t3 = w.Now();
  int endless = link.Request(2, g_records, POLL_REPLY_CAPACITY);
  std::printf("%s, controller that never sends 'A': request 2 -> %d after %llu ms and %u packets\n", name, endless,
              w.Now() - t3, w.controller.PacketsSent() - sent);
  link.Close();
}

void Discovery() {
  SimClock clock;
  SimControllerWorld w(clock);
  w.AddUsbDriver();
  // A second, independent simulator answers on COM2 through its own serial peer.
  ControllerSimulator com2;
  ControllerSerialPeer com2Line(com2);
  w.serialPorts.AddPort("COM2", &com2Line);
  CControllerFinder finder(w.ports);
  unsigned long long t0 = w.Now();
  int found = finder.Find(FIND_SERIAL_PORTS | FIND_DRIVER);
  std::printf("Find(7), driver and COM2 answering, other ports absent: %d found in %llu ms\n", found,
              w.Now() - t0);

  // A fresh clock and world, so the silent-port timing does not include the first search.
  SimClock silentClock;
  SimControllerWorld s(silentClock);
  s.AddControllerPort("COM1");
  // The port exists with DSR on, but the controller never answers.
  s.controller.SetSilent(true);
  CControllerFinder silent(s.ports);
  t0 = s.Now();
  silent.Find(FIND_SERIAL_PORTS);
  std::printf("Find(1), COM1 with DSR on but silent, other ports absent: %llu ms\n", s.Now() - t0);
}

}  // namespace

// Serial poll first, then driver poll, then the discovery timings.
int main() {
  Poll(false);
  Poll(true);
  Discovery();
  return 0;
}
