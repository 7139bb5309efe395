// The fault sweep: a scenario is played once to count the port calls it
// makes, then once more per call with exactly that call failing.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/OsResult.h"
#include "platform/sim/FaultSchedule.h"

namespace suite {

// One world of a scenario, built fresh for every run.
class SweepRun {
 public:
  struct Port {
    std::string name;
    FaultSchedule* faults;
    long code;  // the system error code the failing call gives, where the port has codes
  };
  virtual ~SweepRun() = default;
  // The ports whose calls the sweep fails, in a fixed order.
  virtual std::vector<Port> Ports() = 0;
  // Plays the scenario to its end, the world torn down as the program does.
  virtual void Play() = 0;
  // Checks that must hold after every run: handles closed, settings files
  // whole, virtual time within its bounds. Reports through gtest.
  virtual void CheckEnd() = 0;
  // Checks of the clean run only: the scenario really did its work.
  virtual void CheckClean() = 0;
};

struct SweepFigures {
  std::vector<int> calls;  // per port, in the clean run
  int runs = 0;
};

// Plays makeRun() clean, then once per port call with that call failing.
inline SweepFigures Sweep(const std::string& scenario, const std::function<std::unique_ptr<SweepRun>()>& makeRun) {
  SweepFigures figures;
  std::vector<std::string> names;
  {
    SCOPED_TRACE(scenario + ", clean run");
    std::unique_ptr<SweepRun> run = makeRun();
    run->Play();
    run->CheckEnd();
    run->CheckClean();
    for (const SweepRun::Port& port : run->Ports()) {
      figures.calls.push_back(port.faults->TotalCalls());
      names.push_back(port.name);
    }
  }
  for (std::size_t p = 0; p < figures.calls.size(); ++p) {
    for (int n = 1; n <= figures.calls[p]; ++n) {
      SCOPED_TRACE(scenario + ", " + names[p] + " call " + std::to_string(n) + " fails");
      std::unique_ptr<SweepRun> run = makeRun();
      SweepRun::Port port = run->Ports()[p];
      port.faults->FailNthCall(n, port.code);
      run->Play();
      // The run is deterministic up to the failing call, so the call was made.
      EXPECT_EQ(port.faults->Fired(), 1);
      run->CheckEnd();
      ++figures.runs;
      if (::testing::Test::HasFatalFailure()) return figures;
    }
  }
  std::string line = scenario + ":";
  for (std::size_t p = 0; p < names.size(); ++p) {
    line += " " + names[p] + " " + std::to_string(figures.calls[p]);
  }
  std::printf("sweep %s; %d runs with one call failing\n", line.c_str(), figures.runs);
  return figures;
}

}  // namespace suite
