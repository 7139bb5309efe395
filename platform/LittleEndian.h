// Little-endian 16- and 32-bit fields in byte buffers: the touch driver's
// request buffers and REG_DWORD values are laid out this way on every
// Windows machine. Freestanding (the kernel-mode test driver uses it too).
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {

inline void PutLe16(std::uint8_t* buffer, std::size_t offset, std::uint16_t value) {
  buffer[offset] = static_cast<std::uint8_t>(value);
  buffer[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutLe32(std::uint8_t* buffer, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) buffer[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint16_t GetLe16(const std::uint8_t* buffer, std::size_t offset) {
  return static_cast<std::uint16_t>(buffer[offset] | (buffer[offset + 1] << 8));
}

inline std::uint32_t GetLe32(const std::uint8_t* buffer, std::size_t offset) {
  return static_cast<std::uint32_t>(buffer[offset]) | (static_cast<std::uint32_t>(buffer[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(buffer[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(buffer[offset + 3]) << 24);
}

}  // namespace suite
