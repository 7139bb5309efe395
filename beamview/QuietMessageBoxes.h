// Message boxes that are never shown: the report runs unattended, where a
// box would wait for a person who is not there. The texts are kept for the
// report instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Lock.h"
#include "platform/MessageBoxes.h"

namespace suite {

class CQuietMessageBoxes final : public IMessageBoxes {
 public:
  // Texts kept, at most; the rest are dropped.
  static constexpr std::size_t MAX_NOTES = 20;

  // The lock guards the kept texts: the live view's worker adds them while
  // the window reads them.
  explicit CQuietMessageBoxes(ILockFactory& locks);

  // Keeps the text (the caption before it when there is one) and answers
  // as a person who pressed the box's safe button would: OK, Cancel or No.
  int ShowMessageBox(WindowHandle owner, const std::string& text, const char* caption, unsigned style) override;

  // The texts of the boxes not shown, oldest first, each once.
  std::vector<std::string> GetNotes() const;

 private:
  std::unique_ptr<ILock> m_lock;
  std::vector<std::string> m_notes;
};

}  // namespace suite
