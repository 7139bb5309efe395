// Message boxes that keep their texts instead of showing them.
#include "beamview/QuietMessageBoxes.h"

#include <algorithm>

#include "common/Audience.h"

namespace suite {

// The lock comes from the factory and is owned here, so it lives exactly as long as the kept texts
// it guards.
CQuietMessageBoxes::CQuietMessageBoxes(ILockFactory& locks) : m_lock(locks.CreateLock()) {}

int CQuietMessageBoxes::ShowMessageBox(WindowHandle /*owner*/, const std::string& text, const char* caption,
                                       unsigned style) {
  // A null or empty caption leaves the text alone; otherwise a caption "Touch" and text "No
  // screen" become "Touch: No screen".
  std::string note = caption != nullptr && *caption != '\0' ? std::string(caption) + ": " + text : text;
  {
    LockGuard guard(*m_lock);
    // A text already kept is dropped even below the cap, so a box repeated at every search is kept
    // once.
    if (m_notes.size() < MAX_NOTES && std::find(m_notes.begin(), m_notes.end(), note) == m_notes.end()) {
      m_notes.push_back(std::move(note));
    }
  }
  // The answer depends only on the style, so it is worked out after the lock is released.
  return SafeAnswer(style);
}

std::vector<std::string> CQuietMessageBoxes::GetNotes() const {
  LockGuard guard(*m_lock);
  // Returns a copy taken under the lock, so the caller can read it while the worker keeps adding.
  return m_notes;
}

}  // namespace suite
