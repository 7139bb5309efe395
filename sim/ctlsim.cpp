// C interface to the simulated touch controller.
#include "sim/ctlsim.h"

#include <cstdint>
#include <new>

#include "sim/ControllerSimulator.h"
#include "sim/SimulatorCommands.h"

using suite::ControllerSimulator;

// The C handle is the simulator itself.
struct ctlsim {
  // Wraps the simulator so the C side sees an opaque type whose size and alignment ctlsim_size and
  // ctlsim_create can report and check.
  ControllerSimulator controller;
};

namespace {
// Any value other than X maps to Y, so callers test ValidAxis first; the && in the functions below
// short-circuits before AxisOf runs.
ControllerSimulator::Axis AxisOf(int axis) {
  return axis == CTLSIM_AXIS_X ? ControllerSimulator::AXIS_X : ControllerSimulator::AXIS_Y;
}
bool ValidAxis(int axis) { return axis == CTLSIM_AXIS_X || axis == CTLSIM_AXIS_Y; }
}  // namespace

extern "C" {

size_t ctlsim_size(void) { return sizeof(ctlsim); }

// All three checks come before construction; on any failure nothing is built and the memory is
// untouched.
ctlsim* ctlsim_create(void* memory, size_t size) {
  if (memory == nullptr || size < sizeof(ctlsim) ||
      reinterpret_cast<std::uintptr_t>(memory) % alignof(ctlsim) != 0) {
    return nullptr;
  }
  // Placement new builds the object in the caller's memory, so nothing is allocated. No function
  // here runs its destructor, so there is nothing to free.
  return new (memory) ctlsim();
}

// Like every function below, this dereferences sim with no null check, so sim must be the pointer
// returned by ctlsim_create.
void ctlsim_reset(ctlsim* sim) { sim->controller.Reset(); }

void ctlsim_set_beam_counts(ctlsim* sim, unsigned x, unsigned y) { sim->controller.SetBeamCounts(x, y); }

int ctlsim_set_beam_blocked(ctlsim* sim, int axis, unsigned index, int blocked) {
  // Returns 1 only when the axis is valid and the controller accepted the index. Any nonzero
  // blocked value means blocked.
  return ValidAxis(axis) && sim->controller.SetBeamBlocked(AxisOf(axis), index, blocked != 0) ? 1 : 0;
}

int ctlsim_is_beam_blocked(const ctlsim* sim, int axis, unsigned index) {
  return ValidAxis(axis) && sim->controller.IsBeamBlocked(AxisOf(axis), index) ? 1 : 0;
}

void ctlsim_clear_blocked_beams(ctlsim* sim) { sim->controller.ClearBlockedBeams(); }
void ctlsim_set_type_byte(ctlsim* sim, unsigned char type_byte) { sim->controller.SetTypeByte(type_byte); }
void ctlsim_set_dsr(ctlsim* sim, int on) { sim->controller.SetDsr(on != 0); }
int ctlsim_dsr(const ctlsim* sim) { return sim->controller.Dsr() ? 1 : 0; }

void ctlsim_set_touch_packet_every(ctlsim* sim, unsigned n) { sim->controller.SetTouchPacketEvery(n); }
void ctlsim_set_silent(ctlsim* sim, int silent) { sim->controller.SetSilent(silent != 0); }
void ctlsim_ignore_requests(ctlsim* sim, unsigned n) { sim->controller.IgnoreRequests(n); }
void ctlsim_set_never_acknowledge(ctlsim* sim, int never) { sim->controller.SetNeverAcknowledge(never != 0); }
void ctlsim_set_reply_cut(ctlsim* sim, unsigned n) { sim->controller.SetReplyCut(n); }
void ctlsim_set_stray_bytes(ctlsim* sim, unsigned n) { sim->controller.SetStrayBytes(n); }
void ctlsim_set_bad_frame_before_each(ctlsim* sim, int on) { sim->controller.SetBadFrameBeforeEach(on != 0); }
void ctlsim_corrupt_next_frames(ctlsim* sim, unsigned n) { sim->controller.CorruptNextFrames(n); }
void ctlsim_set_send_pending_polls(ctlsim* sim, unsigned n) { sim->controller.SetSendPendingPolls(n); }
void ctlsim_set_reply_delay_polls(ctlsim* sim, unsigned n) { sim->controller.SetReplyDelayPolls(n); }

// Runs the same command text as the pty server and test driver against the embedded controller;
// returns 0 or the 1-based number of the first bad command.
unsigned ctlsim_command(ctlsim* sim, const char* text, size_t length) {
  return suite::ApplySimulatorCommands(sim->controller, text, length);
}

void ctlsim_serial_write(ctlsim* sim, const unsigned char* data, size_t size) {
  sim->controller.SerialWrite(data, size);
}

// Returns the controller's byte count, at most size by the header's contract.
size_t ctlsim_serial_read(ctlsim* sim, unsigned char* data, size_t size) {
  return sim->controller.SerialRead(data, size);
}

// Reads CTLSIM_PACKET_SIZE bytes, the same 8 bytes TouchDriverSimulator passes from its request
// buffer.
void ctlsim_driver_send_packet(ctlsim* sim, const unsigned char packet[CTLSIM_PACKET_SIZE]) {
  sim->controller.DriverSendPacket(packet);
}

int ctlsim_driver_send_pending(ctlsim* sim) { return sim->controller.DriverSendPending() ? 1 : 0; }

unsigned ctlsim_driver_reply_available(ctlsim* sim) { return sim->controller.DriverReplyAvailable(); }

// 0 means no packet was ready; TouchDriverSimulator turns the same case into error 31.
int ctlsim_driver_receive_packet(ctlsim* sim, unsigned char packet[CTLSIM_PACKET_SIZE]) {
  return sim->controller.DriverReceivePacket(packet) ? 1 : 0;
}

// These counters report only what the controller tracks; none of them is reset here.
unsigned ctlsim_requests_received(const ctlsim* sim) { return sim->controller.RequestsReceived(); }
unsigned ctlsim_bad_frames_received(const ctlsim* sim) { return sim->controller.BadFramesReceived(); }
unsigned ctlsim_packets_sent(const ctlsim* sim) { return sim->controller.PacketsSent(); }

}  // extern "C"
