// A dialog host for host tests: runs a CDialog in virtual time and records
// what its handlers do to the view.
#include "platform/sim/SimDialogHost.h"

#include <algorithm>

namespace suite {

SimDialogView::SimDialogView(SimDialogHost& host, int id, OsHandle window, OsHandle ownerWindow)
    : templateId(id),
      handle(window),
      owner(ownerWindow),
      width(host.windowWidth),
      height(host.windowHeight),
      host_(host) {}

void SimDialogView::SetItemText(int id, const std::string& text) {
  texts[id] = text;
  history[id].push_back(text);
}

std::string SimDialogView::GetItemText(int id) {
  auto it = texts.find(id);
  return it == texts.end() ? std::string() : it->second;
}

bool SimDialogView::StartTimer(unsigned id, unsigned milliseconds) {
  timers[id] = Timer{milliseconds, host_.clock_.Elapsed() + milliseconds, ++timerStarts_};
  return true;
}

int SimDialogView::ShowMessageBox(const std::string& text, const char* caption, unsigned style) {
  return host_.desktop_.ShowMessageBox(handle, text, caption, style);
}

int SimDialogView::RunModalChild(CDialog& child) { return host_.RunModal(child, handle); }

bool SimDialogView::GetWindowSize(int* w, int* h) {
  *w = width;
  *h = height;
  return true;
}

void SimDialogView::MoveTo(int newX, int newY) {
  x = newX;
  y = newY;
  moved = true;
}

void SimDialogView::EndDialog(int value) {
  if (ended) return;
  ended = true;
  result = value;
}

void SimDialogView::RequestClose() {
  ++closeRequests;
  closePending = true;
}

SimDialogView* SimDialogHost::Find(int templateId) const {
  for (const auto& run : runs) {
    if (run->templateId == templateId) return run.get();
  }
  return nullptr;
}

int SimDialogHost::RunModal(CDialog& dialog, OsHandle owner) {
  OsHandle handle = 0x30000 + 0x10 * static_cast<OsHandle>(runs.size());
  runs.push_back(std::make_unique<SimDialogView>(*this, dialog.TemplateId(), handle, owner));
  SimDialogView& view = *runs.back();
  dialog.Attach(&view);
  dialog.OnInitDialog();
  Loop(dialog, view);
  dialog.OnDestroy();
  dialog.Attach(nullptr);
  return view.stopped ? -1 : view.result;
}

void SimDialogHost::Loop(CDialog& dialog, SimDialogView& view) {
  int idleTurns = 0;
  while (!view.ended) {
    if (view.closePending) {
      view.closePending = false;
      dialog.OnClose();
      continue;
    }
    if (view.timers.empty()) {
      // Waiting for the user; give up if the user's action changes nothing.
      view.idled = true;
      if (++idleTurns > 2) {
        view.stopped = true;
        return;
      }
      if (onIdle) {
        onIdle(dialog, view);
      } else {
        dialog.OnCommand(kIdCancelCommand, 0);
      }
      continue;
    }
    if (view.tickTimes.size() >= maxTicks) {
      view.stopped = true;
      return;
    }
    Tick(dialog, view);
  }
}

void SimDialogHost::Tick(CDialog& dialog, SimDialogView& view) {
  auto next = std::min_element(view.timers.begin(), view.timers.end(), [](const auto& a, const auto& b) {
    return a.second.due < b.second.due;
  });
  unsigned id = next->first;
  std::uint64_t due = next->second.due;
  if (due > clock_.Elapsed()) clock_.Advance(static_cast<std::uint32_t>(due - clock_.Elapsed()));
  if (beforeTick) beforeTick(dialog, view);
  // beforeTick may have ended the dialog, stopped the timer or moved time on.
  auto timer = view.timers.find(id);
  if (view.ended || view.closePending || timer == view.timers.end()) return;
  timer->second.due = due + timer->second.milliseconds;
  std::uint64_t start = timer->second.start;
  view.tickTimes.push_back(clock_.Elapsed());
  dialog.OnTimer(id);
  timer = view.timers.find(id);
  if (timer != view.timers.end() && timer->second.start == start && timer->second.due < clock_.Elapsed()) {
    timer->second.due = clock_.Elapsed();
  }
}

}  // namespace suite
