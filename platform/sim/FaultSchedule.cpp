// Call counts and planned failures of one sim port.
#include "platform/sim/FaultSchedule.h"

namespace suite {

// Both counters go up before any check, so a fault planned for call n matches the nth call counted
// here, counting from 1. At most one planned fault fires per call, and it is erased; another fault
// due on the same call stays in the list.
bool FaultSchedule::Next(int kind, long* code) {
  int call = ++m_calls[kind];
  int overall = ++m_nTotal;
  if (code != nullptr) *code = 0;
  bool fail = false;
  for (auto it = m_faults.begin(); it != m_faults.end();) {
    bool due = it->kind == ANY_KIND ? it->call == overall : (it->kind == kind && it->call == call);
    if (due && !fail) {
      fail = true;
      if (code != nullptr) *code = it->code;
      it = m_faults.erase(it);
    } else {
      ++it;
    }
  }
  // A kind set to fail always fails only when no planned fault fired. Either way, a failing call
  // counts once as fired, in total and for its kind.
  auto always = m_always.find(kind);
  if (!fail && always != m_always.end() && always->second) fail = true;
  if (fail) {
    ++m_nFired;
    ++m_firedByKind[kind];
  }
  return fail;
}

void FaultSchedule::FailCall(int kind, int nth, long code) {
  // The target is absolute: with 3 calls of kind already counted, nth 2 plans call 5.
  m_faults.push_back(Fault{kind, Calls(kind) + nth, code});
}

void FaultSchedule::FailNthCall(int nth, long code) { m_faults.push_back(Fault{ANY_KIND, m_nTotal + nth, code}); }

void FaultSchedule::FailAlways(int kind, bool fail) { m_always[kind] = fail; }

int FaultSchedule::Fired(int kind) const {
  auto it = m_firedByKind.find(kind);
  return it == m_firedByKind.end() ? 0 : it->second;
}

int FaultSchedule::Calls(int kind) const {
  auto it = m_calls.find(kind);
  return it == m_calls.end() ? 0 : it->second;
}

}  // namespace suite
