// A desktop that shows no message box: the report runs unattended, where a
// box would wait for a person who is not there. The texts are kept for the
// report instead; everything else goes to the real desktop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Lock.h"

namespace suite {

class CQuietDesktop final : public IDesktop {
 public:
  // Texts kept, at most; the rest are counted only.
  static constexpr std::size_t MAX_NOTES = 20;

  // The lock guards the kept texts: the live view's worker adds them while
  // the window reads them.
  CQuietDesktop(IDesktop& desktop, ILockFactory& locks);

  // Keeps the text (the caption before it when there is one) and answers
  // as a person who pressed the box's safe button would: OK, Cancel or No.
  int ShowMessageBox(OsHandle owner, const std::string& text, const char* caption, unsigned style) override;
  OsHandle FindWindowByClass(const std::string& className, const std::string& title) override;
  std::intptr_t SendWindowMessage(OsHandle window, unsigned message, std::uintptr_t wParam,
                                  std::intptr_t lParam) override;
  OsHandle GetDesktopWindow() override;
  bool ShellExecuteFile(OsHandle owner, const std::string& verb, const std::string& file) override;
  int GetSystemMetrics(Metric metric) override;
  bool SetSystemParameter(unsigned action, unsigned value, unsigned flags) override;
  void PlayTone(unsigned frequencyHz, unsigned milliseconds) override;
  std::string GetWindowsFolder() override;
  int CountDesktopMonitors() override;

  // The texts of the boxes not shown, oldest first, each once.
  std::vector<std::string> GetNotes() const;
  // Boxes not shown, repeats included.
  int GetNoteCount() const;

 private:
  IDesktop& m_desktop;
  std::unique_ptr<ILock> m_lock;
  std::vector<std::string> m_notes;
  int m_nNotes = 0;
};

}  // namespace suite
