// A dialog host for host tests: runs a CDialog in virtual time and records
// what its handlers do to the view.
#include "platform/sim/SimDialogHost.h"

#include <algorithm>

namespace suite {

// The system menu exists unless the host lists this template in withoutSystemMenu. The size is
// copied from the host's settings when the view is made.
SimDialogView::SimDialogView(SimDialogHost& host, int id, WindowHandle window, WindowHandle ownerWindow)
    : templateId(id),
      handle(window),
      owner(ownerWindow),
      hasSystemMenu(host.withoutSystemMenu.count(id) == 0),
      width(host.windowWidth),
      height(host.windowHeight),
      m_host(host) {}

void SimDialogView::SetItemText(int id, const std::string& text) {
  texts[id] = text;
  // texts keeps only the latest text, while history keeps every text set, in order.
  history[id].push_back(text);
}

std::string SimDialogView::GetItemText(int id) {
  // A drop-down list's text is its selected entry.
  auto control = controls.find(id);
  // A control with list entries answers with its selected entry, which is empty when the selection
  // lies outside the list.
  if (control != controls.end() && !control->second.entries.empty()) {
    return GetListEntry(id, control->second.selection);
  }
  auto it = texts.find(id);
  return it == texts.end() ? std::string() : it->second;
}

bool SimDialogView::StartTimer(unsigned id, unsigned milliseconds) {
  if (m_host.m_faults.Next(DialogOp::START_TIMER)) return false;
  // Starting an id again replaces its timer. Due is counted on the clock's elapsed scale, and the
  // start number lets Tick tell a restarted timer from the one it fired.
  timers[id] = Timer{milliseconds, m_host.m_clock.Elapsed() + milliseconds, ++m_nTimerStarts};
  return true;
}

int SimDialogView::ShowMessageBox(const std::string& text, const char* caption, unsigned style) {
  return m_host.m_messageBoxes.ShowMessageBox(handle, text, caption, style);
}

int SimDialogView::RunModalChild(CDialog& child) { return m_host.RunModal(child, handle); }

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
  // Only the first EndDialog sets the result; later calls leave it as it is.
  if (ended) return;
  ended = true;
  result = value;
}

void SimDialogView::RequestClose() {
  ++closeRequests;
  // The close is only flagged here; Loop delivers it as OnClose on its next turn.
  closePending = true;
}

int SimDialogView::AddListEntry(int id, const std::string& text) {
  Control& list = controls[id];
  list.entries.push_back(text);
  return static_cast<int>(list.entries.size()) - 1;
}

int SimDialogView::InsertListEntry(int id, int position, const std::string& text) {
  Control& list = controls[id];
  // -1 appends; a position beyond the end is refused, as CB_INSERTSTRING does.
  if (position == -1) position = static_cast<int>(list.entries.size());
  if (position < 0 || position > static_cast<int>(list.entries.size())) return NO_LIST_SELECTION;
  list.entries.insert(list.entries.begin() + position, text);
  // An entry inserted at or before the selection moves the selection along: with [a, b] and b
  // selected, inserting at 0 leaves b selected at index 2.
  if (list.selection >= position) ++list.selection;
  return position;
}

void SimDialogView::SelectListEntry(int id, int position) {
  Control& list = controls[id];
  bool inside = position >= 0 && position < static_cast<int>(list.entries.size());
  list.selection = inside ? position : NO_LIST_SELECTION;
}

std::string SimDialogView::GetListEntry(int id, int position) {
  const Control& list = controls[id];
  if (position < 0 || position >= static_cast<int>(list.entries.size())) return std::string();
  return list.entries[static_cast<std::size_t>(position)];
}

void SimDialogView::SetSliderMin(int id, int minimum) {
  Control& slider = controls[id];
  slider.sliderMin = minimum;
  // Raising min above max pulls max up with it, and the position is clamped again. With 0..10 at
  // 5, SetSliderMin(20) gives 20..20 at 20.
  if (slider.sliderMax < minimum) slider.sliderMax = minimum;
  SetSliderPosition(id, slider.sliderPosition);
}

void SimDialogView::SetSliderMax(int id, int maximum) {
  Control& slider = controls[id];
  slider.sliderMax = maximum;
  if (slider.sliderMin > maximum) slider.sliderMin = maximum;
  SetSliderPosition(id, slider.sliderPosition);
}

void SimDialogView::SetSliderPosition(int id, int position) {
  Control& slider = controls[id];
  slider.sliderPosition = std::clamp(position, slider.sliderMin, slider.sliderMax);
}

WindowHandle SimDialogView::CreateBalloonTip(int id, const std::string& text) {
  // Tip handles follow the dialog's handle: for a dialog at 0x30000, the first tip is 0x31000 and
  // the second 0x31001.
  WindowHandle tip{handle.Value() + 0x1000 + tips.size()};
  Tip created;
  created.handle = tip;
  created.control = id;
  created.text = text;
  tips.push_back(created);
  return tip;
}

void SimDialogView::SetTipMaxWidth(WindowHandle tip, int maxWidth) {
  for (Tip& each : tips) {
    if (each.handle == tip) each.maxWidth = maxWidth;
  }
}

void SimDialogView::SetTipTitle(WindowHandle tip, int titleIcon, const std::string& title) {
  for (Tip& each : tips) {
    if (each.handle == tip) {
      each.titleIcon = titleIcon;
      each.title = title;
    }
  }
}

std::vector<const SimDialogView::Tip*> SimDialogView::TipsOf(int id) const {
  std::vector<const Tip*> found;
  for (const Tip& each : tips) {
    if (each.control == id) found.push_back(&each);
  }
  return found;
}

std::string SimDialogView::LoadResourceString(int id) {
  auto it = m_host.strings.find(id);
  // Strings are cut to 255 characters, and an unknown id gives an empty string.
  return it == m_host.strings.end() ? std::string() : it->second.substr(0, 255);
}

void SimDialogView::AppendSystemMenuSeparator() {
  // Without a system menu, additions are dropped, so ChooseSystemCommand never offers them.
  if (hasSystemMenu) systemMenuAdded.push_back(MenuItem{true, 0, std::string()});
}

void SimDialogView::AppendSystemMenuItem(unsigned commandId, const std::string& text) {
  if (hasSystemMenu) systemMenuAdded.push_back(MenuItem{false, commandId, text});
}

bool SimDialogView::ChooseSystemCommand(CDialog& dialog, unsigned command) {
  if (ended || !hasSystemMenu) return false;
  // Close is offered on every system menu; other commands only once appended as items.
  bool offered = command == sc::CLOSE;
  for (const MenuItem& item : systemMenuAdded) {
    if (!item.separator && item.id == command) offered = true;
  }
  if (!offered) return false;
  // When OnSysCommand does not handle the close command, default handling follows and OnClose
  // runs.
  if (!dialog.OnSysCommand(command) && command == sc::CLOSE) dialog.OnClose();
  return true;
}

bool SimDialogView::ClickButton(CDialog& dialog, int id) {
  // Indexing creates the control when it is absent. A refused click changes nothing and sends no
  // command.
  if (ended || !controls[id].enabled) return false;
  dialog.OnCommand(id, bn::CLICKED);
  return true;
}

bool SimDialogView::ClickCheckBox(CDialog& dialog, int id) {
  if (ended || !controls[id].enabled) return false;
  // The state flips before the handler runs, so OnCommand reads the new check state.
  controls[id].checked = !controls[id].checked;
  dialog.OnCommand(id, bn::CLICKED);
  return true;
}

bool SimDialogView::ClickRadio(CDialog& dialog, int id) {
  if (ended || !controls[id].enabled) return false;
  controls[id].checked = true;
  dialog.OnCommand(id, bn::CLICKED);
  return true;
}

bool SimDialogView::PickListEntry(CDialog& dialog, int id, int position) {
  Control& list = controls[id];
  // Out-of-range positions are refused here, whereas SelectListEntry clears the selection. The
  // selection is set before the handler is notified.
  if (ended || !list.enabled || position < 0 || position >= static_cast<int>(list.entries.size())) return false;
  list.selection = position;
  dialog.OnCommand(id, cbn::SEL_CHANGE);
  return true;
}

bool SimDialogView::MoveSlider(CDialog& dialog, int id, int position) {
  if (ended || !controls[id].enabled) return false;
  SetSliderPosition(id, position);
  // A drag is reported as its final position, then the end of tracking.
  dialog.OnHScroll(id, tb::THUMB_POSITION);
  dialog.OnHScroll(id, tb::END_TRACK);
  return true;
}

SimDialogView* SimDialogHost::Find(int templateId) const {
  // Runs are kept in creation order, so this returns the first run of the template.
  for (const auto& run : runs) {
    if (run->templateId == templateId) return run.get();
  }
  return nullptr;
}

int SimDialogHost::RunModal(CDialog& dialog, WindowHandle owner) {
  // A failed creation returns -1 with no view, no run entry and no handler calls.
  if (m_faults.Next(DialogOp::CREATE)) return -1;
  // Each run gets its own handle: the third run gets 0x30020.
  WindowHandle handle{0x30000 + 0x10 * runs.size()};
  runs.push_back(std::make_unique<SimDialogView>(*this, dialog.TemplateId(), handle, owner));
  SimDialogView& view = *runs.back();
  // The view is attached before OnInitDialog and detached only after OnDestroy, so every handler
  // runs with a view.
  dialog.Attach(&view);
  dialog.OnInitDialog();
  Loop(dialog, view);
  dialog.OnDestroy();
  dialog.Attach(nullptr);
  return view.stopped ? -1 : view.result;
}

void SimDialogHost::Loop(CDialog& dialog, SimDialogView& view) {
  // idleTurns is never reset within a run, so at most two idle actions run in all before the run
  // is stopped.
  int idleTurns = 0;
  while (!view.ended) {
    // Each turn handles one thing and then looks again. A pending close comes before script steps,
    // idle actions and timers.
    if (view.closePending) {
      view.closePending = false;
      dialog.OnClose();
      continue;
    }
    // Script steps run here only while no timer is running; while timers run, Tick takes one step
    // per tick.
    if (view.timers.empty() && !script.empty()) {
      RunScriptStep(dialog, view);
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
        dialog.OnCommand(ID_CANCEL_COMMAND, 0);
      }
      continue;
    }
    // maxTicks bounds a dialog whose timers never end it; the run is then marked stopped.
    if (view.tickTimes.size() >= maxTicks) {
      view.stopped = true;
      return;
    }
    Tick(dialog, view);
  }
}

void SimDialogHost::RunScriptStep(CDialog& dialog, SimDialogView& view) {
  auto action = std::move(script.front());
  script.pop_front();
  action(dialog, view);
}

void SimDialogHost::Tick(CDialog& dialog, SimDialogView& view) {
  // The earliest due timer fires next. Among equal due times the lowest id wins, since
  // std::min_element keeps the first match in map order.
  auto next = std::min_element(view.timers.begin(), view.timers.end(),
                               [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
  unsigned id = next->first;
  std::uint64_t due = next->second.due;
  // Advancing the clock also fires any clock events up to the due time.
  if (due > m_clock.Elapsed()) m_clock.Advance(static_cast<std::uint32_t>(due - m_clock.Elapsed()));
  if (!script.empty()) RunScriptStep(dialog, view);
  if (beforeTick) beforeTick(dialog, view);
  // The user or beforeTick may have ended the dialog, stopped the timer or moved time on.
  auto timer = view.timers.find(id);
  if (view.ended || view.closePending || timer == view.timers.end()) return;
  // The next due counts from this due, not from now, so a 100 ms timer due at 1100 is next due at
  // 1200 however late this tick runs.
  timer->second.due = due + timer->second.milliseconds;
  std::uint64_t start = timer->second.start;
  view.tickTimes.push_back(m_clock.Elapsed());
  dialog.OnTimer(id);
  timer = view.timers.find(id);
  // Suppose the handler kept the same timer but moved time past its next due. Then the due is
  // pulled up to now, so the timer fires once rather than catching up tick after tick: due 1200
  // with the clock at 1550 becomes 1550. A timer restarted in the handler has a new start and
  // keeps its own due.
  if (timer != view.timers.end() && timer->second.start == start && timer->second.due < m_clock.Elapsed()) {
    timer->second.due = m_clock.Elapsed();
  }
}

}  // namespace suite
