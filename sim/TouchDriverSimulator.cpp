// A simulated touch driver device (freestanding).
#include "sim/TouchDriverSimulator.h"

#include "controller/DriverBufferLayout.h"
#include "platform/LittleEndian.h"

namespace suite {

namespace {

// CODES and SIZES are parallel arrays. A code's position in CODES, found by CodeIndex, selects its
// required buffer size in SIZES and its slot in m_failError, m_failLeft and m_requests.
constexpr std::uint32_t CODES[TouchDriverSimulator::CODE_COUNT] = {
    TouchDriverSimulator::GET_VERSION,   TouchDriverSimulator::SET_ACCESS,      TouchDriverSimulator::ENUM_SCREENS,
    TouchDriverSimulator::SEND_PENDING,  TouchDriverSimulator::REPLY_AVAILABLE, TouchDriverSimulator::BEGIN,
    TouchDriverSimulator::SET_MODE,      TouchDriverSimulator::GET_MODE,        TouchDriverSimulator::SEND_PACKET,
    TouchDriverSimulator::RECEIVE_PACKET};
constexpr std::uint32_t SIZES[TouchDriverSimulator::CODE_COUNT] = {92, 24, 308, 24, 24, 20, 24, 24, 28, 28};

// Byte offsets in the request buffer: the 32-bit result word, the 16-bit screen word, the first
// byte after the head, and the enumeration's data block and text. The text runs from 288 to 308,
// the full enumeration size.
constexpr std::size_t RESULT = 8;
constexpr std::size_t SCREEN = 12;
constexpr std::size_t PAYLOAD = 20;
constexpr std::size_t DATA = 32;
constexpr std::size_t ENUM_TEXT_OFFSET = 288;

// The device's figures are those of the buffers' layout, as the monitor's are.
namespace layout = driver_buffer;
// Ties these figures to the driver_buffer structures, so a change to that layout stops the build
// instead of changing what the simulated device reads and writes.
static_assert(SIZES[0] == sizeof(layout::Version) && SIZES[1] == sizeof(layout::Access) &&
                  SIZES[2] == sizeof(layout::Enumeration) && SIZES[3] == sizeof(layout::ByteValue) &&
                  SIZES[4] == sizeof(layout::Count) && SIZES[5] == sizeof(layout::Begin) &&
                  SIZES[6] == sizeof(layout::ByteValue) && SIZES[7] == sizeof(layout::ByteValue) &&
                  SIZES[8] == sizeof(layout::Packet) && SIZES[9] == sizeof(layout::Packet),
              "buffer sizes, in the order of CODES");
static_assert(RESULT == offsetof(layout::Head, result) && SCREEN == offsetof(layout::Head, screen) &&
                  PAYLOAD == sizeof(layout::Head) && DATA == offsetof(layout::Enumeration, data) &&
                  ENUM_TEXT_OFFSET == offsetof(layout::Enumeration, text) &&
                  TouchDriverSimulator::TEXT_SIZE == sizeof(layout::Enumeration::text),
              "offsets");

}  // namespace

// Every slot up to MAX_SCREENS is reinitialised, not only those reported, so screen i gets number
// 0x10 + i, up to 0x27 for slot 23.
void TouchDriverSimulator::Reset() {
  m_nVersion = 12;
  m_nReturnValue = 0;
  for (unsigned i = 0; i < MAX_SCREENS; ++i) {
    Screen& s = m_screens[i];
    s.number = static_cast<std::uint16_t>(0x10 + i);
    s.values[0] = s.values[1] = s.values[2] = 0;
    for (unsigned k = 0; k < TEXT_SIZE; ++k) s.text[k] = 0;
    s.textLength = 0;
    s.mode = 0;
    s.begins = 0;
  }
  m_nScreenCount = 1;
  m_nEnumReplySize = 308;
  for (unsigned i = 0; i < CODE_COUNT; ++i) {
    m_failError[i] = 0;
    m_failLeft[i] = 0;
    m_requests[i] = 0;
  }
  m_nAccess = 0;
}

// A linear search over the ten codes. An unknown code gives CODE_COUNT, which every caller here
// checks before indexing.
unsigned TouchDriverSimulator::CodeIndex(std::uint32_t code) {
  for (unsigned i = 0; i < CODE_COUNT; ++i) {
    if (CODES[i] == code) return i;
  }
  return CODE_COUNT;
}

std::uint32_t TouchDriverSimulator::BufferSize(std::uint32_t code) {
  unsigned i = CodeIndex(code);
  return i < CODE_COUNT ? SIZES[i] : 0;
}

std::uint32_t TouchDriverSimulator::Requests(std::uint32_t code) const {
  unsigned i = CodeIndex(code);
  return i < CODE_COUNT ? m_requests[i] : 0;
}

// Clamps, e.g. 30 becomes 24. Slots past the count keep their settings, but FindScreen and the
// enumeration ignore them.
void TouchDriverSimulator::SetScreenCount(unsigned count) {
  m_nScreenCount = count > MAX_SCREENS ? MAX_SCREENS : count;
}

bool TouchDriverSimulator::SetScreenNumber(unsigned screen, std::uint16_t number) {
  if (screen >= MAX_SCREENS) return false;
  m_screens[screen].number = number;
  return true;
}

bool TouchDriverSimulator::SetScreenValues(unsigned screen, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  if (screen >= MAX_SCREENS) return false;
  m_screens[screen].values[0] = a;
  m_screens[screen].values[1] = b;
  m_screens[screen].values[2] = c;
  return true;
}

// The text is zero-padded to TEXT_SIZE, so a shorter text fully replaces a longer one. A length of
// 21 is rejected with nothing changed.
bool TouchDriverSimulator::SetScreenText(unsigned screen, const char* text, std::size_t length) {
  if (screen >= MAX_SCREENS || length > TEXT_SIZE) return false;
  Screen& s = m_screens[screen];
  for (unsigned k = 0; k < TEXT_SIZE; ++k) s.text[k] = k < length ? text[k] : 0;
  s.textLength = static_cast<std::uint8_t>(length);
  return true;
}

bool TouchDriverSimulator::SetScreenMode(unsigned screen, std::uint8_t mode) {
  if (screen >= MAX_SCREENS) return false;
  m_screens[screen].mode = mode;
  return true;
}

// times 0 clears the fault, since Control only fails while m_failLeft is above 0.
bool TouchDriverSimulator::FailCode(std::uint32_t code, std::uint32_t error, std::uint32_t times) {
  unsigned i = CodeIndex(code);
  if (i == CODE_COUNT) return false;
  m_failError[i] = error;
  m_failLeft[i] = times;
  return true;
}

// Matches the screen's number, not its index, among the reported screens only; if two screens
// share a number, the lower index wins.
unsigned TouchDriverSimulator::FindScreen(const std::uint8_t* buffer) const {
  std::uint16_t number = GetLe16(buffer, SCREEN);
  for (unsigned i = 0; i < m_nScreenCount; ++i) {
    if (m_screens[i].number == number) return i;
  }
  return MAX_SCREENS;
}

// Order matters. An unknown code is rejected before it is counted. A known code is counted, then
// any injected fault fires, even with a bad buffer. The size check comes next, then codes that
// need no screen, then per-screen codes.
std::uint32_t TouchDriverSimulator::Control(std::uint32_t code, std::uint8_t* buffer, std::uint32_t size,
                                            std::uint32_t* returned) {
  *returned = 0;
  unsigned c = CodeIndex(code);
  if (c == CODE_COUNT) return ERR_INVALID_FUNCTION;
  ++m_requests[c];
  // For example, after FailCode(BEGIN, 31, 2) the next two BEGIN requests return 31 and the third
  // proceeds. FOREVER is never decremented.
  if (m_failLeft[c] > 0) {
    if (m_failLeft[c] != FOREVER) --m_failLeft[c];
    return m_failError[c];
  }
  // The size must match exactly; a 24-byte buffer for BEGIN (20) fails.
  if (buffer == nullptr || size != SIZES[c]) return ERR_INVALID_PARAMETER;

  switch (code) {
    case GET_VERSION:
      PutLe16(buffer, 0, m_nVersion);
      PutLe32(buffer, RESULT, m_nReturnValue);
      *returned = size;
      return 0;
    case SET_ACCESS:
      m_nAccess = GetLe32(buffer, PAYLOAD);
      *returned = size;
      return 0;
    case ENUM_SCREENS: {
      // Here the screen word is read as an index from 0 to count - 1, not as a screen number. An
      // index past the end sets result 1, and the reply size is still reported.
      unsigned index = GetLe16(buffer, SCREEN);
      if (index >= m_nScreenCount) {
        PutLe32(buffer, RESULT, 1);
      } else {
        const Screen& s = m_screens[index];
        PutLe32(buffer, RESULT, 0);
        PutLe16(buffer, SCREEN, s.number);
        // The three values go to bytes 20, 24 and 28.
        for (unsigned k = 0; k < 3; ++k) PutLe32(buffer, PAYLOAD + 4 * k, s.values[k]);
        // A data block that tells screens apart: byte k of screen i is i + k.
        for (unsigned k = 0; k < 256; ++k) buffer[DATA + k] = static_cast<std::uint8_t>(index + k);
        for (unsigned k = 0; k < TEXT_SIZE; ++k)
          buffer[ENUM_TEXT_OFFSET + k] = static_cast<std::uint8_t>(s.text[k]);
      }
      *returned = m_nEnumReplySize;
      return 0;
    }
    default:
      break;
  }

  // Requests to one screen.
  unsigned screen = FindScreen(buffer);
  // A number that matches no reported screen fails every per-screen code below.
  if (screen == MAX_SCREENS) return ERR_INVALID_PARAMETER;
  switch (code) {
    case SEND_PENDING:
      // SEND_PENDING answers with one byte, while REPLY_AVAILABLE below writes a 16-bit count.
      buffer[PAYLOAD] = m_controller.DriverSendPending() ? 1 : 0;
      break;
    case REPLY_AVAILABLE:
      PutLe16(buffer, PAYLOAD, m_controller.DriverReplyAvailable());
      break;
    case BEGIN:
      ++m_screens[screen].begins;
      break;
    case SET_MODE:
      m_screens[screen].mode = buffer[PAYLOAD];
      break;
    case GET_MODE:
      buffer[PAYLOAD] = m_screens[screen].mode;
      break;
    case SEND_PACKET:
      // The packet is the 8 bytes after the head (28 - 20).
      m_controller.DriverSendPacket(buffer + PAYLOAD);
      break;
    case RECEIVE_PACKET:
      // With no packet to fetch, the error is returned and *returned stays 0.
      if (!m_controller.DriverReceivePacket(buffer + PAYLOAD)) return ERR_GEN_FAILURE;
      break;
    default:
      return ERR_INVALID_FUNCTION;
  }
  *returned = size;
  return 0;
}

}  // namespace suite
