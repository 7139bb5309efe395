/* The control interface of the touch driver, as the test driver serves it:
 * the control codes, buffer layouts and the per-screen state, over the
 * simulated controller. Plain freestanding C with no kernel calls, so the
 * kernel glue (ryxusb_driver.c) stays a thin translation. */
#ifndef SUITE_TOOLS_DRIVER_TOUCH_DEVICE_H
#define SUITE_TOOLS_DRIVER_TOUCH_DEVICE_H

#include <stddef.h>
#include <stdint.h>

#include "tools/sim/ctlsim.h"

/* Screens the test driver can report; more than the monitor's table holds,
 * so that a test can show that the monitor keeps the first 16. */
#define TOUCH_DEVICE_MAX_SCREENS 24
/* Screen numbers handed out by the enumeration: screen index + this, so that
 * a request addressed by table index instead of screen number fails. */
#define TOUCH_DEVICE_FIRST_SCREEN_NUMBER 0x40

/* What a test sets (read from the registry before each request). */
typedef struct touch_device_settings {
  uint16_t version;       /* returned by the version request (12 is right) */
  uint32_t return_value;  /* dword at 8 of the version reply */
  uint32_t screens;       /* screens reported by the enumeration */
  uint32_t fail_requests; /* bit (function & 31) set: that request fails */
} touch_device_settings;

/* What a test reads back (written to the registry when it changes). */
typedef struct touch_device_state {
  uint32_t access;                            /* last access value, 0 before any */
  uint32_t begins;                            /* begin requests served */
  uint8_t mode[TOUCH_DEVICE_MAX_SCREENS];     /* mode byte of each screen */
} touch_device_state;

/* Results of a request, mapped to NTSTATUS values by the glue. */
typedef enum touch_result {
  TOUCH_OK = 0,
  TOUCH_UNKNOWN_REQUEST, /* unknown code, or a failure a test asked for */
  TOUCH_BUFFER_TOO_SMALL,
  TOUCH_NO_SUCH_SCREEN,
  TOUCH_NO_REPLY         /* receive with no reply packet ready */
} touch_result;

void touch_device_settings_default(touch_device_settings* settings);
void touch_device_state_init(touch_device_state* state);

/* One control request on the buffer (input and output alike, `size` bytes).
 * *returned is the number of bytes to copy back. *changed is set to 1 when
 * the request changed the state. */
touch_result touch_device_control(const touch_device_settings* settings, touch_device_state* state,
                                  ctlsim* sim, uint32_t code, uint8_t* buffer, uint32_t size,
                                  uint32_t* returned, int* changed);

#endif /* SUITE_TOOLS_DRIVER_TOUCH_DEVICE_H */
