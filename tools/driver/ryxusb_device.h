/* The touch-driver device that the test driver serves: the simulated touch
 * driver (sim/TouchDriverSimulator) over its simulated controller,
 * with a C face for the kernel glue, which must stay C (the kernel headers
 * do not build as C++). The caller provides the memory; nothing here
 * allocates or calls the kernel. */
#ifndef SUITE_TOOLS_DRIVER_RYXUSB_DEVICE_H
#define SUITE_TOOLS_DRIVER_RYXUSB_DEVICE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ryxusb_device ryxusb_device;

/* What a test sets; read from the registry before each request. */
typedef struct ryxusb_settings {
  uint16_t version;       /* answer of the version request (12 is right) */
  uint32_t return_value;  /* dword at 8 of the version reply */
  uint32_t screens;       /* screens the enumeration reports */
  uint32_t fail_requests; /* bit (function & 31) set: requests with that code fail */
} ryxusb_settings;

/* What the monitor did to the device; written to the registry. */
typedef struct ryxusb_state {
  uint32_t access; /* last access value, 0 before any */
  uint32_t begins; /* begin requests to the first screen */
  uint32_t mode;   /* mode byte of the first screen */
} ryxusb_state;

void ryxusb_settings_default(ryxusb_settings* settings);

size_t ryxusb_device_size(void);
/* A device in its power-on state in memory; NULL when memory is NULL, too
 * small or not aligned for any scalar type. */
ryxusb_device* ryxusb_device_create(void* memory, size_t size);
void ryxusb_device_apply_settings(ryxusb_device* device, const ryxusb_settings* settings);
/* Simulator commands (sim/ctlsim.h); 0 when all were applied. */
unsigned ryxusb_device_command(ryxusb_device* device, const char* text, size_t length);
/* One control request on one buffer used as input and output. Returns 0
 * and sets *returned, or the Windows error code the request fails with. */
uint32_t ryxusb_device_control(ryxusb_device* device, uint32_t code, uint8_t* buffer, uint32_t size,
                               uint32_t* returned);
void ryxusb_device_state(const ryxusb_device* device, ryxusb_state* state);

#ifdef __cplusplus
}
#endif

#endif /* SUITE_TOOLS_DRIVER_RYXUSB_DEVICE_H */
