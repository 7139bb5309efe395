// The generic Win32 dialog host: one static dialog procedure forwards
// WM_INITDIALOG, WM_COMMAND, WM_TIMER, WM_CLOSE and WM_DESTROY to the
// CDialog bound to the window; nothing is thrown past it.
#include "platform/win32/DialogHost.h"

#include <windows.h>

#include <vector>

#include "platform/win32/Win32Handle.h"

namespace suite {

// The view of one running dialog; it lives on RunModal's stack.
class DialogHost::View : public IDialogView {
 public:
  View(DialogHost& host, CDialog& dialog) : host_(host), dialog_(dialog) {}

  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  OsHandle Handle() override { return FromHwnd(window_); }
  void SetItemText(int id, const std::string& text) override { SetDlgItemTextA(window_, id, text.c_str()); }
  std::string GetItemText(int id) override;
  bool StartTimer(unsigned id, unsigned milliseconds) override {
    return SetTimer(window_, id, milliseconds, nullptr) != 0;
  }
  void StopTimer(unsigned id) override { KillTimer(window_, id); }
  int ShowMessageBox(const std::string& text, const char* caption, unsigned style) override {
    return host_.desktop_.ShowMessageBox(Handle(), text, caption, style);
  }
  int RunModalChild(CDialog& child) override { return host_.RunModal(child, Handle()); }
  void SetIcon(int resourceId) override;
  bool GetWindowSize(int* width, int* height) override;
  void MoveTo(int x, int y) override {
    SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void EndDialog(int result) override {
    ended_ = true;
    ::EndDialog(window_, result);
  }
  void RequestClose() override { PostMessageA(window_, WM_CLOSE, 0, 0); }

 private:
  INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  DialogHost& host_;
  CDialog& dialog_;
  HWND window_ = nullptr;
  // Handlers running for this dialog. A close message that arrives while
  // one runs (a box's or a child dialog's message loop dispatches it) waits
  // until the outermost one has returned.
  int depth_ = 0;
  bool closePending_ = false;
  bool ended_ = false;
};

std::string DialogHost::View::GetItemText(int id) {
  HWND item = GetDlgItem(window_, id);
  if (item == nullptr) return std::string();
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(item)) + 1, '\0');
  int length = GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
  return std::string(text.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

void DialogHost::View::SetIcon(int resourceId) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(host_.instance_);
  HICON bigIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
  HICON smallIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                              LR_SHARED));
  SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
  SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

bool DialogHost::View::GetWindowSize(int* width, int* height) {
  RECT rect;
  if (!GetWindowRect(window_, &rect)) return false;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  return true;
}

INT_PTR CALLBACK DialogHost::View::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  View* view = nullptr;
  if (message == WM_INITDIALOG) {
    view = reinterpret_cast<View*>(lParam);
    view->window_ = window;
    SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(view));
  } else {
    view = reinterpret_cast<View*>(GetWindowLongPtrA(window, DWLP_USER));
  }
  if (view == nullptr) return FALSE;
  try {
    return view->Dispatch(message, wParam, lParam);
  } catch (...) {
    // A handler that fails ends its dialog rather than the program.
    view->ended_ = true;
    ::EndDialog(window, -1);
    return TRUE;
  }
}

INT_PTR DialogHost::View::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  INT_PTR result = TRUE;
  switch (message) {
    case WM_INITDIALOG:
      dialog_.Attach(this);
      ++depth_;
      result = dialog_.OnInitDialog() ? TRUE : FALSE;
      --depth_;
      break;
    case WM_COMMAND:
      ++depth_;
      dialog_.OnCommand(LOWORD(wParam), HIWORD(wParam));
      --depth_;
      break;
    case WM_TIMER:
      // An ended dialog gets no more ticks, and a tick never runs inside
      // another one (a box shown during a tick dispatches timer messages).
      if (ended_ || depth_ > 0) break;
      ++depth_;
      dialog_.OnTimer(static_cast<unsigned>(wParam));
      --depth_;
      break;
    case WM_CLOSE:
      if (depth_ > 0) {
        closePending_ = true;
        return TRUE;
      }
      if (!ended_) dialog_.OnClose();
      break;
    case WM_DESTROY:
      dialog_.OnDestroy();
      dialog_.Attach(nullptr);
      SetWindowLongPtrA(window_, DWLP_USER, 0);
      return TRUE;
    default:
      return FALSE;
  }
  if (depth_ == 0 && closePending_) {
    closePending_ = false;
    if (!ended_) dialog_.OnClose();
  }
  return result;
}

int DialogHost::RunModal(CDialog& dialog, OsHandle owner) {
  View view(*this, dialog);
  INT_PTR result = DialogBoxParamA(reinterpret_cast<HINSTANCE>(instance_), MAKEINTRESOURCEA(dialog.TemplateId()),
                                   ToHwnd(owner), &View::Procedure, reinterpret_cast<LPARAM>(&view));
  dialog.Attach(nullptr);
  return static_cast<int>(result);
}

}  // namespace suite
