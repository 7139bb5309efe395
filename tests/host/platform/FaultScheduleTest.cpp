// The fault schedule shared by the sim ports: which call fails, counted by
// kind or over all kinds, from the moment the fault is planned.
#include "platform/sim/FaultSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace suite {
namespace {

enum class Op { A, B };

// Plays the calls and returns which of them failed (1-based positions).
std::vector<int> Failing(FaultSchedule& schedule, const std::vector<Op>& calls) {
  std::vector<int> failed;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (schedule.Next(calls[i])) failed.push_back(static_cast<int>(i) + 1);
  }
  return failed;
}

TEST(FaultScheduleTest, TheNthCallOfAnyKindCountsFromWhenItIsPlanned) {
  FaultSchedule schedule;
  Failing(schedule, {Op::A, Op::B});
  schedule.FailNthCall(3, 5);
  long code = -1;
  EXPECT_FALSE(schedule.Next(Op::B, &code));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(schedule.Next(Op::A));
  EXPECT_TRUE(schedule.Next(Op::A, &code));
  EXPECT_EQ(code, 5);
  EXPECT_EQ(Failing(schedule, {Op::A, Op::B}), std::vector<int>{});  // it fires once
  EXPECT_EQ(schedule.TotalCalls(), 7);
  EXPECT_EQ(schedule.Calls(Op::A), 4);
  EXPECT_EQ(schedule.Fired(), 1);
  EXPECT_EQ(schedule.Fired(Op::A), 1);
  EXPECT_EQ(schedule.Fired(Op::B), 0);
}

TEST(FaultScheduleTest, TheNthCallOfOneKindIgnoresTheOthers) {
  FaultSchedule schedule;
  schedule.Next(Op::B);
  schedule.FailCall(Op::B, 2);
  schedule.FailCall(Op::A, 1);
  EXPECT_EQ(Failing(schedule, {Op::B, Op::A, Op::A, Op::B, Op::B}), (std::vector<int>{2, 4}));
}

TEST(FaultScheduleTest, AKindSetToFailAlwaysFailsUntilSwitchedOff) {
  FaultSchedule schedule;
  schedule.FailAlways(Op::A);
  EXPECT_EQ(Failing(schedule, {Op::A, Op::B, Op::A}), (std::vector<int>{1, 3}));
  schedule.FailAlways(Op::A, false);
  EXPECT_EQ(Failing(schedule, {Op::A}), std::vector<int>{});
}

}  // namespace
}  // namespace suite
