/* The touch driver's control interface over the simulated controller. */
#include "tools/driver/touch_device.h"

#include <string.h>

/* Control codes: device type 0x9C40, any access, buffered. */
#define TOUCH_CODE(function) ((0x9C40u << 16) | ((uint32_t)(function) << 2))
/* Each function number sits two bits up, so touch_device_control recovers it with (code >> 2) & 31
   to pick a bit of fail_requests; for example, 0x90F gives bit 15 and 0x806 gives bit 6, and the
   ten codes here land on ten different bits. */
#define IOCTL_TOUCH_ENUM_SCREENS TOUCH_CODE(0x900)
#define IOCTL_TOUCH_SET_ACCESS TOUCH_CODE(0x90E)
#define IOCTL_TOUCH_GET_VERSION TOUCH_CODE(0x90F)
#define IOCTL_TOUCH_SEND_PENDING TOUCH_CODE(0x804)
#define IOCTL_TOUCH_REPLY_AVAILABLE TOUCH_CODE(0x805)
#define IOCTL_TOUCH_BEGIN TOUCH_CODE(0x806)
#define IOCTL_TOUCH_SET_MODE TOUCH_CODE(0x807)
#define IOCTL_TOUCH_GET_MODE TOUCH_CODE(0x808)
#define IOCTL_TOUCH_SEND_PACKET TOUCH_CODE(0x809)
#define IOCTL_TOUCH_RECEIVE_PACKET TOUCH_CODE(0x80A)

/* Buffer layout. */
#define HEAD_RESULT 8  /* dword: return value, or the end marker of the enumeration */
/* On input this holds the index or number the caller asks for; a filled enumeration entry
   overwrites it with the screen number it hands out. */
#define HEAD_SCREEN 12 /* word: screen index asked for / screen number */
#define PAYLOAD 20
#define ENUM_VALUES 20 /* three dwords */
#define ENUM_DATA 32   /* 256 bytes */
/* The text field is the last 20 bytes of the 308-byte buffer. */
#define ENUM_TEXT 288  /* up to the end of the 308-byte buffer */

/* Smallest buffer each request accepts; required_size maps codes to these, and the same value
   becomes *returned on success. */
#define VERSION_SIZE 92u
#define ENUM_SIZE 308u
#define DEVICE_REQUEST_SIZE 24u
#define BEGIN_SIZE 20u
#define PACKET_REQUEST_SIZE 28u

/* Little-endian, low byte first, whatever the host's byte order; get16 and get32 read the same
   layout back. */
static void put16(uint8_t* at, uint16_t value) {
  at[0] = (uint8_t)value;
  at[1] = (uint8_t)(value >> 8);
}

static void put32(uint8_t* at, uint32_t value) {
  put16(at, (uint16_t)value);
  put16(at + 2, (uint16_t)(value >> 16));
}

static uint16_t get16(const uint8_t* at) { return (uint16_t)(at[0] | (at[1] << 8)); }

static uint32_t get32(const uint8_t* at) { return (uint32_t)get16(at) | ((uint32_t)get16(at + 2) << 16); }

void touch_device_settings_default(touch_device_settings* settings) {
  settings->version = 12;
  settings->return_value = 0;
  settings->screens = 1;
  settings->fail_requests = 0;
}

/* Zeroes access, begins and every mode byte. */
void touch_device_state_init(touch_device_state* state) { memset(state, 0, sizeof *state); }

/* Caps the configured count at the state's table size, so that screens = 30 reports 24 and mode[]
   is never indexed past its end. */
static uint32_t reported_screens(const touch_device_settings* settings) {
  return settings->screens < TOUCH_DEVICE_MAX_SCREENS ? settings->screens : TOUCH_DEVICE_MAX_SCREENS;
}

/* One entry of the enumeration: made-up values that a test can recognise. */
static void fill_screen_entry(uint8_t* buffer, uint32_t index) {
  /* 16 characters; the screen letter follows at byte 304, and the three bytes after it stay zero
     from the memset, so the text is zero-terminated. */
  static const char kText[] = "Ryx test screen ";
  put32(buffer + HEAD_RESULT, 0);
  put16(buffer + HEAD_SCREEN, (uint16_t)(TOUCH_DEVICE_FIRST_SCREEN_NUMBER + index));
  put32(buffer + ENUM_VALUES, 0x1000 + index);
  put32(buffer + ENUM_VALUES + 4, 0x2000 + index);
  put32(buffer + ENUM_VALUES + 8, 0x3000 + index);
  /* Index 1 gives byte 2 the value 2 ^ 1 = 3, so each screen's data block differs. */
  for (uint32_t i = 0; i < 256; ++i) buffer[ENUM_DATA + i] = (uint8_t)(i ^ index);
  memset(buffer + ENUM_TEXT, 0, ENUM_SIZE - ENUM_TEXT);
  memcpy(buffer + ENUM_TEXT, kText, sizeof kText - 1);
  buffer[ENUM_TEXT + sizeof kText - 1] = (uint8_t)('A' + index);
}

/* 0 marks a code this device does not serve. */
static uint32_t required_size(uint32_t code) {
  switch (code) {
    case IOCTL_TOUCH_GET_VERSION: return VERSION_SIZE;
    case IOCTL_TOUCH_ENUM_SCREENS: return ENUM_SIZE;
    case IOCTL_TOUCH_BEGIN: return BEGIN_SIZE;
    case IOCTL_TOUCH_SEND_PACKET:
    case IOCTL_TOUCH_RECEIVE_PACKET: return PACKET_REQUEST_SIZE;
    case IOCTL_TOUCH_SET_ACCESS:
    case IOCTL_TOUCH_SEND_PENDING:
    case IOCTL_TOUCH_REPLY_AVAILABLE:
    case IOCTL_TOUCH_SET_MODE:
    case IOCTL_TOUCH_GET_MODE: return DEVICE_REQUEST_SIZE;
    default: return 0;
  }
}

touch_result touch_device_control(const touch_device_settings* settings, touch_device_state* state,
                                  ctlsim* sim, uint32_t code, uint8_t* buffer, uint32_t size,
                                  uint32_t* returned, int* changed) {
  *returned = 0;
  *changed = 0;
  /* The order is fixed: an unknown code, then a failure a test asked for, then a short buffer,
     each returning before the buffer is read or written. */
  uint32_t need = required_size(code);
  if (need == 0) return TOUCH_UNKNOWN_REQUEST;
  /* With bit 15 set in fail_requests, the version request fails as unknown while every other
     request still works. */
  if (settings->fail_requests & (1u << ((code >> 2) & 31))) return TOUCH_UNKNOWN_REQUEST;
  if (size < need) return TOUCH_BUFFER_TOO_SMALL;

  /* The same buffer is read for the request and overwritten with the reply in place. */
  switch (code) {
    case IOCTL_TOUCH_GET_VERSION:
      put16(buffer, settings->version);
      put32(buffer + HEAD_RESULT, settings->return_value);
      break;
    case IOCTL_TOUCH_SET_ACCESS:
      state->access = get32(buffer + PAYLOAD);
      *changed = 1;
      break;
    case IOCTL_TOUCH_ENUM_SCREENS: {
      uint32_t index = get16(buffer + HEAD_SCREEN);
      if (index < reported_screens(settings)) {
        fill_screen_entry(buffer, index);
      } else {
        /* Past the last screen, only the end marker is written; the returned size is still the
           full 308 bytes. */
        put32(buffer + HEAD_RESULT, 1);
      }
      break;
    }
    default: {
      /* A per-screen request, addressed by the screen number. */
      uint32_t number = get16(buffer + HEAD_SCREEN);
      /* The first test keeps the unsigned subtraction from wrapping; with 0x40 as the first number
         and 2 screens, 0x41 is screen 1, while 1 (a table index) and 0x42 fail. */
      if (number < TOUCH_DEVICE_FIRST_SCREEN_NUMBER ||
          number - TOUCH_DEVICE_FIRST_SCREEN_NUMBER >= reported_screens(settings)) {
        return TOUCH_NO_SUCH_SCREEN;
      }
      uint32_t screen = number - TOUCH_DEVICE_FIRST_SCREEN_NUMBER;
      switch (code) {
        case IOCTL_TOUCH_SEND_PENDING:
          buffer[PAYLOAD] = ctlsim_driver_send_pending(sim) ? 1 : 0;
          break;
        case IOCTL_TOUCH_REPLY_AVAILABLE: {
          unsigned count = ctlsim_driver_reply_available(sim);
          /* The count is capped to fit the 16-bit reply field. */
          put16(buffer + PAYLOAD, (uint16_t)(count > 0xFFFF ? 0xFFFF : count));
          break;
        }
        case IOCTL_TOUCH_BEGIN:
          /* Counted once per request, whichever valid screen it names. */
          ++state->begins;
          *changed = 1;
          break;
        case IOCTL_TOUCH_SET_MODE:
          state->mode[screen] = buffer[PAYLOAD];
          *changed = 1;
          break;
        case IOCTL_TOUCH_GET_MODE:
          buffer[PAYLOAD] = state->mode[screen];
          break;
        case IOCTL_TOUCH_SEND_PACKET:
          ctlsim_driver_send_packet(sim, buffer + PAYLOAD);
          break;
        case IOCTL_TOUCH_RECEIVE_PACKET:
          /* With no reply ready, *returned stays 0 and nothing is copied back. */
          if (!ctlsim_driver_receive_packet(sim, buffer + PAYLOAD)) return TOUCH_NO_REPLY;
          break;
        default:
          return TOUCH_UNKNOWN_REQUEST;
      }
    }
  }
  *returned = need;
  return TOUCH_OK;
}
