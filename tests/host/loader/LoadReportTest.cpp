// The summary of a loader run: each problem once, with its entries, in the
// order met.
#include "loader/LoadReport.h"

#include <gtest/gtest.h>

namespace suite {
namespace {

TEST(LoadReport, ListsEachProblemOnceWithItsEntriesInTheOrderMet) {
  CLoadReport report;
  EXPECT_TRUE(report.Empty());
  report.Add("Not written (a)", "key 1");
  report.Add("Left as they were (b)", "X_RyxDx (RS232XDX)");
  report.Add("Not written (a)", "key 2");
  report.Add("Left as they were (b)", "X_RyxDx (RS232XDX)");  // the next screen meets it again
  report.Add("Not written (a)", "key 1");
  EXPECT_FALSE(report.Empty());
  EXPECT_EQ(report.Text(),
            "Not every default value was loaded.\n\nNot written (a):\nkey 1\nkey 2\n\n"
            "Left as they were (b):\nX_RyxDx (RS232XDX)");
}

TEST(LoadReport, AWithdrawnEntryGoesAndSoDoesAProblemLeftEmpty) {
  CLoadReport report;
  report.Add("Not written (a)", "key 1");
  report.Add("Not written (a)", "key 2");
  report.Add("Not written (c)", "key 3");
  report.Withdraw("Not written (a)", "key 1");
  report.Withdraw("Not written (c)", "key 3");
  report.Withdraw("Not written (d)", "key 4");  // never added: nothing happens
  EXPECT_EQ(report.Text(), "Not every default value was loaded.\n\nNot written (a):\nkey 2");
  report.Withdraw("Not written (a)", "key 2");
  EXPECT_TRUE(report.Empty());
}

}  // namespace
}  // namespace suite
