// Beam make-ups for the request tests, and the check that the replies of
// requests 0 and 2 tell what the simulated controller was given.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "controller/ControllerLink.h"

namespace suite {
namespace wine {

struct BeamCase {
  const char* name;
  unsigned x;
  unsigned y;
  std::vector<unsigned> blockedX;
  std::vector<unsigned> blockedY;
};

inline void PrintTo(const BeamCase& c, std::ostream* out) { *out << c.name; }

inline const std::vector<BeamCase>& BeamCases() {
  static const std::vector<BeamCase> cases = {
      {"Small32x24", 32, 24, {0, 31}, {0, 23}},
      {"Full255x255", 255, 255, {0, 7, 8, 128, 254}, {0, 100, 101, 102, 254}},
      {"NoneBlocked", 10, 5, {}, {}},
  };
  return cases;
}

// The simulator commands that give the controller this make-up.
inline std::string BeamCommands(const BeamCase& c) {
  std::string text = "clear; beams " + std::to_string(c.x) + " " + std::to_string(c.y);
  auto block = [&text](const char* axis, const std::vector<unsigned>& beams) {
    if (beams.empty()) return;
    text += std::string("; block ") + axis + " ";
    for (std::size_t i = 0; i < beams.size(); ++i) text += (i ? "," : "") + std::to_string(beams[i]);
  };
  block("x", c.blockedX);
  block("y", c.blockedY);
  return text;
}

// Requests 0 and 2 on an open link, checked against the make-up.
inline void ExpectRequestsTell(CControllerLink& link, const BeamCase& c) {
  static ControllerPacket records[POLL_REPLY_CAPACITY];
  for (ControllerPacket& record : records) record = ControllerPacket();
  ASSERT_EQ(link.Request(0, records, POLL_REPLY_CAPACITY), 1);
  EXPECT_EQ(records[0][3], c.x);
  EXPECT_EQ(records[0][4], c.y);

  for (ControllerPacket& record : records) record = ControllerPacket();
  unsigned beams = c.x + c.y;
  ASSERT_EQ(link.Request(2, records, POLL_REPLY_CAPACITY), static_cast<std::int32_t>((beams + 31) / 32));
  std::set<unsigned> blocked(c.blockedX.begin(), c.blockedX.end());
  for (unsigned b : c.blockedY) blocked.insert(c.x + b);
  for (unsigned b = 0; b < beams; ++b) {
    bool set = (records[b / 32][3 + (b % 32) / 8] & (0x80 >> (b % 8))) != 0;
    EXPECT_EQ(set, blocked.count(b) == 1) << "beam " << b;
  }
}

// A type byte and the code Identify must make of it.
struct TypeCase {
  const char* name;
  std::uint8_t typeByte;
  std::int32_t typeCode;
};

inline void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.name; }

}  // namespace wine
}  // namespace suite
