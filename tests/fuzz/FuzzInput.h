// Reads a fuzz input front to back: header bytes, counts, byte runs. Past
// the end every read gives zeros, so a target never needs to check lengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace suite {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : m_pData(data), m_nSize(size) {}

  std::uint8_t Byte() { return m_nPos < m_nSize ? m_pData[m_nPos++] : 0; }
  std::uint16_t Word() {
    std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  // Up to n bytes, fewer at the end of the input.
  std::string Bytes(std::size_t n) {
    if (n > Left()) n = Left();
    std::string run(reinterpret_cast<const char*>(m_pData + m_nPos), n);
    m_nPos += n;
    return run;
  }
  std::string Rest() { return Bytes(Left()); }
  std::size_t Left() const { return m_nSize - m_nPos; }
  bool AtEnd() const { return m_nPos >= m_nSize; }

 private:
  const std::uint8_t* m_pData;
  std::size_t m_nSize;
  std::size_t m_nPos = 0;
};

// A broken property of the code under test: said plainly, then abort, which
// libFuzzer reports as a crash with the input that caused it.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

}  // namespace suite
