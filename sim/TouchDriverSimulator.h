// A simulated touch driver device: answers the driver's control requests
// (version, access, screen enumeration, mode, begin, packets) on one request
// buffer, and carries packets to and from a ControllerSimulator.
//
// Freestanding like ControllerSimulator: the kernel-mode test driver runs
// the same code behind "\\.\RYXUSB" and "\\.\kvpoint".
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/ControllerSimulator.h"

namespace suite {

class TouchDriverSimulator {
 public:
  // The driver's control codes and their buffer sizes.
  static constexpr std::uint32_t GET_VERSION = 0x9C40243C;      // 92 bytes
  static constexpr std::uint32_t SET_ACCESS = 0x9C402438;       // 24
  static constexpr std::uint32_t ENUM_SCREENS = 0x9C402400;     // 308
  static constexpr std::uint32_t SEND_PENDING = 0x9C402010;     // 24
  static constexpr std::uint32_t REPLY_AVAILABLE = 0x9C402014;  // 24
  static constexpr std::uint32_t BEGIN = 0x9C402018;            // 20
  static constexpr std::uint32_t SET_MODE = 0x9C40201C;         // 24
  static constexpr std::uint32_t GET_MODE = 0x9C402020;         // 24
  static constexpr std::uint32_t SEND_PACKET = 0x9C402024;      // 28
  static constexpr std::uint32_t RECEIVE_PACKET = 0x9C402028;   // 28
  static constexpr unsigned CODE_COUNT = 10;

  // Error codes the device fails a request with (as GetLastError sees them).
  static constexpr std::uint32_t ERR_INVALID_FUNCTION = 1;    // unknown code
  static constexpr std::uint32_t ERR_GEN_FAILURE = 31;        // no packet to fetch
  static constexpr std::uint32_t ERR_INVALID_PARAMETER = 87;  // wrong size, unknown screen

  static constexpr unsigned MAX_SCREENS = 24;  // more than the monitor keeps (16)
  static constexpr unsigned TEXT_SIZE = 20;    // bytes 288..307 of the enumeration reply
  static constexpr std::uint32_t FOREVER = 0xFFFFFFFFu;

  explicit TouchDriverSimulator(ControllerSimulator& controller) : m_controller(controller) { Reset(); }

  // Version 12, return value 0, one screen (number 0x10, mode 0), full-size
  // replies, no faults, counters at zero. The controller is not reset.
  void Reset();
  ControllerSimulator& Controller() { return m_controller; }

  // ---- Make-up --------------------------------------------------------------
  void SetVersion(std::uint16_t version) { m_nVersion = version; }
  void SetReturnValue(std::uint32_t value) { m_nReturnValue = value; }
  // Screens the enumeration reports (at most MAX_SCREENS). Screen i has the
  // number 0x10 + i unless set otherwise.
  void SetScreenCount(unsigned count);
  unsigned ScreenCount() const { return m_nScreenCount; }
  bool SetScreenNumber(unsigned screen, std::uint16_t number);
  bool SetScreenValues(unsigned screen, std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Up to TEXT_SIZE bytes; a text of exactly TEXT_SIZE bytes has no NUL in
  // the reply.
  bool SetScreenText(unsigned screen, const char* text, std::size_t length);
  bool SetScreenMode(unsigned screen, std::uint8_t mode);
  // Bytes the enumeration reports as written back (at most 308; default 308).
  void SetEnumReplySize(std::uint32_t size) { m_nEnumReplySize = size > 308 ? 308 : size; }
  // The next `times` requests with this code fail with `error` (FOREVER:
  // all of them; times 0 ends a fault). False for an unknown code.
  bool FailCode(std::uint32_t code, std::uint32_t error, std::uint32_t times);

  // ---- The device ----------------------------------------------------------
  // One DeviceIoControl with `buffer` as input and output. Returns 0 and sets
  // *returned on success, else the error code (buffer then unchanged).
  std::uint32_t Control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t size, std::uint32_t* returned);

  // ---- What happened ---------------------------------------------------------
  // Last access value set (0 before any).
  std::uint32_t Access() const { return m_nAccess; }
  std::uint8_t ScreenMode(unsigned screen) const { return screen < MAX_SCREENS ? m_screens[screen].mode : 0; }
  std::uint32_t BeginCount(unsigned screen) const { return screen < MAX_SCREENS ? m_screens[screen].begins : 0; }
  // Requests seen with this code, failed ones included.
  std::uint32_t Requests(std::uint32_t code) const;

  static unsigned CodeIndex(std::uint32_t code);  // CODE_COUNT for an unknown code
  static std::uint32_t BufferSize(std::uint32_t code);

 private:
  struct Screen {
    std::uint16_t number;
    std::uint32_t values[3];
    char text[TEXT_SIZE];
    std::uint8_t textLength;
    std::uint8_t mode;
    std::uint32_t begins;
  };
  // The screen addressed by the number in word 12; MAX_SCREENS when none.
  unsigned FindScreen(const std::uint8_t* buffer) const;

  ControllerSimulator& m_controller;
  std::uint16_t m_nVersion;
  std::uint32_t m_nReturnValue;
  unsigned m_nScreenCount;
  Screen m_screens[MAX_SCREENS];
  std::uint32_t m_nEnumReplySize;
  std::uint32_t m_failError[CODE_COUNT];
  std::uint32_t m_failLeft[CODE_COUNT];
  std::uint32_t m_requests[CODE_COUNT];
  std::uint32_t m_nAccess;
};

}  // namespace suite
