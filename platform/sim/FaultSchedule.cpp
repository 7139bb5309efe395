// Call counts and planned failures of one sim port.
#include "platform/sim/FaultSchedule.h"

namespace suite {

bool FaultSchedule::Next(int kind, long* code) {
  int call = ++calls_[kind];
  int overall = ++total_;
  if (code != nullptr) *code = 0;
  bool fail = false;
  for (auto it = faults_.begin(); it != faults_.end();) {
    bool due = it->kind == kAnyKind ? it->call == overall : (it->kind == kind && it->call == call);
    if (due && !fail) {
      fail = true;
      if (code != nullptr) *code = it->code;
      it = faults_.erase(it);
    } else {
      ++it;
    }
  }
  auto always = always_.find(kind);
  if (!fail && always != always_.end() && always->second) fail = true;
  if (fail) {
    ++fired_;
    ++firedByKind_[kind];
  }
  return fail;
}

void FaultSchedule::FailCall(int kind, int nth, long code) { faults_.push_back(Fault{kind, Calls(kind) + nth, code}); }

void FaultSchedule::FailNthCall(int nth, long code) { faults_.push_back(Fault{kAnyKind, total_ + nth, code}); }

void FaultSchedule::FailAlways(int kind, bool fail) { always_[kind] = fail; }

int FaultSchedule::Fired(int kind) const {
  auto it = firedByKind_.find(kind);
  return it == firedByKind_.end() ? 0 : it->second;
}

int FaultSchedule::Calls(int kind) const {
  auto it = calls_.find(kind);
  return it == calls_.end() ? 0 : it->second;
}

}  // namespace suite
