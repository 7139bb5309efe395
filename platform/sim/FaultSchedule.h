// Call counts and planned failures of one sim port, shared by every sim port.
#pragma once

#include <map>
#include <vector>

#include "platform/OsResult.h"

namespace suite {

// A port counts each call it takes by kind (its own enum of operations) and
// asks the schedule whether that call fails. Faults are planned by kind (the
// nth call of one operation) or over all kinds at once (the nth call the port
// takes, whatever it is), which is what a fault sweep walks through. A
// planned fault fires once; a kind set to fail always fails until reset.
class FaultSchedule {
 public:
  // Counts a call of kind; true when it is to fail. code (optional) receives
  // the fault's code, 0 when the fault was planned without one.
  bool Next(int kind, long* code = nullptr);

  // The nth call of kind from now on (1 = the next one) fails.
  void FailCall(int kind, int nth = 1, long code = 0);
  // The nth call of any kind from now on fails.
  void FailNthCall(int nth, long code = 0);
  // Every call of kind fails (until switched off).
  void FailAlways(int kind, bool fail = true);

  int Calls(int kind) const;
  int TotalCalls() const { return m_nTotal; }
  // Faults that fired so far.
  int Fired() const { return m_nFired; }
  int Fired(int kind) const;

  template <typename Op>
  bool Next(Op op, long* code = nullptr) {
    return Next(static_cast<int>(op), code);
  }
  // Counts a call of op; when it is to fail, the failure with the fault's
  // code, or with `usual` (the code such a call fails with most) when the
  // fault was planned without one. Success otherwise.
  template <typename Op>
  OsStatus NextStatus(Op op, OsError usual) {
    long code = 0;
    if (!Next(static_cast<int>(op), &code)) return OsStatus();
    return OsStatus::Failed(code != 0 ? static_cast<OsError>(code) : usual);
  }
  template <typename Op>
  void FailCall(Op op, int nth = 1, long code = 0) {
    FailCall(static_cast<int>(op), nth, code);
  }
  template <typename Op>
  void FailAlways(Op op, bool fail = true) {
    FailAlways(static_cast<int>(op), fail);
  }
  template <typename Op>
  int Calls(Op op) const {
    return Calls(static_cast<int>(op));
  }
  template <typename Op>
  int Fired(Op op) const {
    return Fired(static_cast<int>(op));
  }

 private:
  static constexpr int ANY_KIND = -1;
  struct Fault {
    int kind;  // ANY_KIND: counted over all kinds
    int call;
    long code;
  };

  std::map<int, int> m_calls;
  std::map<int, bool> m_always;
  std::map<int, int> m_firedByKind;
  std::vector<Fault> m_faults;
  int m_nTotal = 0;
  int m_nFired = 0;
};

}  // namespace suite
