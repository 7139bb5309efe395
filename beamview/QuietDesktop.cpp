// A desktop that keeps its message boxes' texts instead of showing them.
#include "beamview/QuietDesktop.h"

#include <algorithm>

namespace suite {

// The lock is created once and owned here, for the life of the desktop.
CQuietDesktop::CQuietDesktop(IDesktop& desktop, ILockFactory& locks)
    : m_desktop(desktop), m_lock(locks.CreateLock()) {}

int CQuietDesktop::ShowMessageBox(OsHandle /*owner*/, const std::string& text, const char* caption,
                                  unsigned style) {
  // With caption "Setup" and text "Disk full", the note is "Setup: Disk full"; a null or empty
  // caption leaves the text alone.
  std::string note = caption != nullptr && *caption != '\0' ? std::string(caption) + ": " + text : text;
  {
    LockGuard guard(*m_lock);
    // Every box is counted, repeats and texts past MAX_NOTES included.
    ++m_nNotes;
    // A text is kept only while fewer than MAX_NOTES (20) are kept and it is not kept already, so
    // a 21st distinct text is only counted.
    if (m_notes.size() < MAX_NOTES && std::find(m_notes.begin(), m_notes.end(), note) == m_notes.end()) {
      m_notes.push_back(std::move(note));
    }
  }
  // The low four bits of style pick the box's buttons; any other button set is answered with
  // ID_OK.
  switch (style & 0xF) {
    case mb::OK_CANCEL:
    case mb::RETRY_CANCEL:
      return mb::ID_CANCEL;
    case mb::YES_NO:
      return mb::ID_NO;
    default:
      return mb::ID_OK;
  }
}

// This and the following calls pass straight to the real desktop.
OsHandle CQuietDesktop::FindWindowByClass(const std::string& className, const std::string& title) {
  return m_desktop.FindWindowByClass(className, title);
}

std::intptr_t CQuietDesktop::SendWindowMessage(OsHandle window, unsigned message, std::uintptr_t wParam,
                                               std::intptr_t lParam) {
  return m_desktop.SendWindowMessage(window, message, wParam, lParam);
}

OsHandle CQuietDesktop::GetDesktopWindow() { return m_desktop.GetDesktopWindow(); }

bool CQuietDesktop::ShellExecuteFile(OsHandle owner, const std::string& verb, const std::string& file) {
  return m_desktop.ShellExecuteFile(owner, verb, file);
}

int CQuietDesktop::GetSystemMetrics(Metric metric) { return m_desktop.GetSystemMetrics(metric); }

bool CQuietDesktop::SetSystemParameter(unsigned action, unsigned value, unsigned flags) {
  return m_desktop.SetSystemParameter(action, value, flags);
}

void CQuietDesktop::PlayTone(unsigned frequencyHz, unsigned milliseconds) {
  m_desktop.PlayTone(frequencyHz, milliseconds);
}

std::string CQuietDesktop::GetWindowsFolder() { return m_desktop.GetWindowsFolder(); }

int CQuietDesktop::CountDesktopMonitors() { return m_desktop.CountDesktopMonitors(); }

// A copy is returned under the lock, so the window's thread can read it while the worker adds
// notes.
std::vector<std::string> CQuietDesktop::GetNotes() const {
  LockGuard guard(*m_lock);
  return m_notes;
}

int CQuietDesktop::GetNoteCount() const {
  LockGuard guard(*m_lock);
  return m_nNotes;
}

}  // namespace suite
