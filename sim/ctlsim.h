/* C interface to the simulated touch controller, for C programs such as the
 * kernel-mode test driver. The caller provides the memory (ctlsim_size()
 * bytes, aligned for any scalar type); nothing here allocates. Every
 * function takes the object made by ctlsim_create. */
#ifndef SUITE_TOOLS_SIM_CTLSIM_H
#define SUITE_TOOLS_SIM_CTLSIM_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ctlsim ctlsim;

#define CTLSIM_PACKET_SIZE 8
#define CTLSIM_FOREVER 0xFFFFFFFFu
#define CTLSIM_AXIS_X 0
#define CTLSIM_AXIS_Y 1

/* Bytes that ctlsim_create needs. */
size_t ctlsim_size(void);
/* Builds a controller in its power-on state in `memory`. NULL when memory
 * is NULL, smaller than ctlsim_size() or not aligned. */
ctlsim* ctlsim_create(void* memory, size_t size);
/* Back to the power-on state (32 X and 24 Y beams, none blocked, type byte
 * 10, DSR on, no faults, queues empty). */
void ctlsim_reset(ctlsim* sim);

/* Make-up. Counts above 255 are taken as 255. Functions returning int give
 * 1 for done, 0 for an argument out of range. */
void ctlsim_set_beam_counts(ctlsim* sim, unsigned x, unsigned y);
int ctlsim_set_beam_blocked(ctlsim* sim, int axis, unsigned index, int blocked);
int ctlsim_is_beam_blocked(const ctlsim* sim, int axis, unsigned index);
void ctlsim_clear_blocked_beams(ctlsim* sim);
void ctlsim_set_type_byte(ctlsim* sim, unsigned char type_byte);
void ctlsim_set_dsr(ctlsim* sim, int on);
int ctlsim_dsr(const ctlsim* sim);

/* Behaviour and faults (see ControllerSimulator.h for each). */
void ctlsim_set_touch_packet_every(ctlsim* sim, unsigned n);
void ctlsim_set_silent(ctlsim* sim, int silent);
void ctlsim_ignore_requests(ctlsim* sim, unsigned n);
void ctlsim_set_never_acknowledge(ctlsim* sim, int never);
void ctlsim_set_reply_cut(ctlsim* sim, unsigned n);
void ctlsim_set_stray_bytes(ctlsim* sim, unsigned n);
void ctlsim_set_bad_frame_before_each(ctlsim* sim, int on);
void ctlsim_corrupt_next_frames(ctlsim* sim, unsigned n);
void ctlsim_set_send_pending_polls(ctlsim* sim, unsigned n);
void ctlsim_set_reply_delay_polls(ctlsim* sim, unsigned n);

/* Applies a text of commands, one per line or separated by ';':
 *   reset | beams X Y | block AXIS LIST | unblock AXIS LIST | clear
 *   type N | dsr on|off | touch N | silent on|off | ignore N | noack on|off
 *   cut N|off | stray N | badcopy on|off | flood on|off | corrupt N | drop N | garble N
 *   pending N|forever | delay N|forever
 * AXIS is x or y; LIST is numbers and ranges such as 3,7-9. Numbers are
 * decimal or 0x hexadecimal. Returns 0 when every command was applied, else
 * the 1-based number of the first bad command (the ones before it were
 * applied, it and the rest were not). */
unsigned ctlsim_command(ctlsim* sim, const char* text, size_t length);

/* Serial line: bytes from the host, and bytes to the host (returns how
 * many were written to data; 0 when the line is silent). */
void ctlsim_serial_write(ctlsim* sim, const unsigned char* data, size_t size);
size_t ctlsim_serial_read(ctlsim* sim, unsigned char* data, size_t size);

/* Driver packets, with the meaning of IOCTL_TOUCH_SEND_PACKET,
 * IOCTL_TOUCH_SEND_PENDING (nonzero while pending),
 * IOCTL_TOUCH_REPLY_AVAILABLE (count of packets ready) and
 * IOCTL_TOUCH_RECEIVE_PACKET (1 when a packet was fetched). */
void ctlsim_driver_send_packet(ctlsim* sim, const unsigned char packet[CTLSIM_PACKET_SIZE]);
int ctlsim_driver_send_pending(ctlsim* sim);
unsigned ctlsim_driver_reply_available(ctlsim* sim);
int ctlsim_driver_receive_packet(ctlsim* sim, unsigned char packet[CTLSIM_PACKET_SIZE]);

/* Counters. */
unsigned ctlsim_requests_received(const ctlsim* sim);
unsigned ctlsim_bad_frames_received(const ctlsim* sim);
unsigned ctlsim_packets_sent(const ctlsim* sim);

#ifdef __cplusplus
}
#endif

#endif /* SUITE_TOOLS_SIM_CTLSIM_H */
