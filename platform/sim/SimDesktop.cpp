// Recording desktop port with scripted answers.
#include "platform/sim/SimDesktop.h"

#include "platform/AsciiCase.h"

namespace suite {

int SimDesktop::ShowMessageBox(WindowHandle owner, const std::string& text, const char* caption, unsigned style) {
  // The box is recorded before onBox runs, so the callback already finds it in boxes. One scripted
  // answer is taken from the front for each box.
  Box box{owner, text, caption ? std::optional<std::string>(caption) : std::nullopt, style};
  boxes.push_back(box);
  if (onBox) onBox(box);
  if (boxAnswers.empty()) return mb::ID_OK;
  int answer = boxAnswers.front();
  boxAnswers.pop_front();
  return answer;
}

WindowHandle SimDesktop::FindWindowByClass(const std::string& className, const std::string& title) {
  // Windows are searched in handle order, so among matching windows the one added first wins.
  for (const auto& entry : m_windows) {
    // Windows compares class names without regard to case.
    if (EqualsIgnoringAsciiCase(entry.second.className, className) && entry.second.title == title) {
      return entry.first;
    }
  }
  return NO_HANDLE;
}

std::intptr_t SimDesktop::SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                            std::intptr_t lParam) {
  Message sentMessage{window, message, wParam, lParam};
  // Every message is recorded, even one sent to a window that is unknown or has no handler; such a
  // message answers 0.
  sent.push_back(sentMessage);
  auto it = m_windows.find(window);
  if (it == m_windows.end() || !it->second.onMessage) return 0;
  auto handler = it->second.onMessage;  // the handler may remove the window
  return handler(sentMessage);
}

bool SimDesktop::ShellExecuteFile(WindowHandle owner, const std::string& verb, const std::string& file) {
  Execution execution{owner, verb, file};
  executions.push_back(execution);
  // The execution is recorded before onExecute decides the result.
  return onExecute ? onExecute(execution) : true;
}

int SimDesktop::GetSystemMetrics(Metric metric) {
  auto it = m_metrics.find(metric);
  // Metrics never set answer 0. Screen size, caption height and dialog frames start with the
  // defaults in m_metrics.
  return it == m_metrics.end() ? 0 : it->second;
}

bool SimDesktop::SetSystemParameter(unsigned action, unsigned value, unsigned flags) {
  // A failing change is not added to systemParameters.
  if (systemParametersFail) return false;
  systemParameters.push_back({action, value, flags});
  return true;
}

void SimDesktop::PlayTone(unsigned frequencyHz, unsigned milliseconds) {
  tones.push_back({frequencyHz, milliseconds});
}

WindowHandle SimDesktop::AddWindow(Window window) {
  // Handles count up from 0x20000 and are not reused after RemoveWindow.
  WindowHandle handle{m_nNextWindow++};
  m_windows[handle] = std::move(window);
  return handle;
}

OsResult<bool> SimDesktop::IsWindowStationVisible() {
  if (windowStationQueryFails) return OsStatus::Failed(os_error::ACCESS_DENIED);
  return windowStationVisible;
}

}  // namespace suite
