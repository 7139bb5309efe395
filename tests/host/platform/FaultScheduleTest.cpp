// The fault schedule shared by the sim ports: which call fails, counted by
// kind or over all kinds, from the moment the fault is planned.
#include "platform/sim/FaultSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace suite {
namespace {

enum class Op { kA, kB };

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
  Failing(schedule, {Op::kA, Op::kB});
  schedule.FailNthCall(3, 5);
  long code = -1;
  EXPECT_FALSE(schedule.Next(Op::kB, &code));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(schedule.Next(Op::kA));
  EXPECT_TRUE(schedule.Next(Op::kA, &code));
  EXPECT_EQ(code, 5);
  EXPECT_EQ(Failing(schedule, {Op::kA, Op::kB}), std::vector<int>{});  // it fires once
  EXPECT_EQ(schedule.TotalCalls(), 7);
  EXPECT_EQ(schedule.Calls(Op::kA), 4);
  EXPECT_EQ(schedule.Fired(), 1);
  EXPECT_EQ(schedule.Fired(Op::kA), 1);
  EXPECT_EQ(schedule.Fired(Op::kB), 0);
}

TEST(FaultScheduleTest, TheNthCallOfOneKindIgnoresTheOthers) {
  FaultSchedule schedule;
  schedule.Next(Op::kB);
  schedule.FailCall(Op::kB, 2);
  schedule.FailCall(Op::kA, 1);
  EXPECT_EQ(Failing(schedule, {Op::kB, Op::kA, Op::kA, Op::kB, Op::kB}), (std::vector<int>{2, 4}));
}

TEST(FaultScheduleTest, AKindSetToFailAlwaysFailsUntilSwitchedOff) {
  FaultSchedule schedule;
  schedule.FailAlways(Op::kA);
  EXPECT_EQ(Failing(schedule, {Op::kA, Op::kB, Op::kA}), (std::vector<int>{1, 3}));
  schedule.FailAlways(Op::kA, false);
  EXPECT_EQ(Failing(schedule, {Op::kA}), std::vector<int>{});
}

}  // namespace
}  // namespace suite
