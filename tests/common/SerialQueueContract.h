// How the serial-ports port hands over what the line has brought: the
// queued count, a read of queued bytes, a read of more than is queued.
// Checked against the sim port on the host and the Win32 port under Wine,
// so that the receive that counts on it meets the same port in both.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/SerialPorts.h"

namespace suite {
namespace testcontract {

// `port` is open at 9600 baud with the suite's time-outs (100, 100, 100),
// with a controller on the line that answers the "a" frame with the "A"
// frame. wait(ms) lets time pass, now() tells it in milliseconds; slackMs is
// what the system may add to a wait (0 in virtual time).
template <typename Wait, typename Now>
void CheckQueuedReads(ISerialPorts& ports, OsHandle port, Wait wait, Now now, std::uint32_t slackMs) {
  const std::array<std::uint8_t, 10> sync = {0x55, 0x61, 0, 0, 0, 0, 0, 0, 0, 0x60};
  const std::array<std::uint8_t, 10> ack = {0x55, 0x41, 0, 0, 0, 0, 0, 0, 0, 0x40};
  std::size_t n = 0;
  ASSERT_TRUE(ports.Write(port, sync.data(), sync.size(), &n));
  // Request and reply take 21 ms on the line; then the reply waits, whole.
  wait(300);
  std::size_t queued = 0;
  ASSERT_TRUE(ports.GetQueued(port, &queued));
  EXPECT_EQ(queued, 10u);

  // A read of fewer bytes than are queued takes them at once and leaves
  // the rest queued.
  std::array<std::uint8_t, 16> reply = {};
  std::uint32_t start = now();
  ASSERT_TRUE(ports.Read(port, reply.data(), 4, &n));
  EXPECT_EQ(n, 4u);
  EXPECT_LE(now() - start, slackMs);
  ASSERT_TRUE(ports.GetQueued(port, &queued));
  EXPECT_EQ(queued, 6u);

  // A read of more than is queued gets what there is once no byte has come
  // for the interval time-out (100 ms), long before its total time-out
  // (100 ms x 12 + 100 ms).
  start = now();
  ASSERT_TRUE(ports.Read(port, reply.data() + 4, 12, &n));
  std::uint32_t took = now() - start;
  EXPECT_EQ(n, 6u);
  EXPECT_GE(took + slackMs, 100u);
  EXPECT_LE(took, 100u + slackMs);
  for (std::size_t i = 0; i < ack.size(); ++i) EXPECT_EQ(reply[i], ack[i]) << "byte " << i;
  ASSERT_TRUE(ports.GetQueued(port, &queued));
  EXPECT_EQ(queued, 0u);
}

}  // namespace testcontract
}  // namespace suite
