// The generic Win32 dialog host: one static dialog procedure forwards
// WM_INITDIALOG, WM_COMMAND, WM_HSCROLL, WM_TIMER, WM_CLOSE and WM_DESTROY
// to the CDialog bound to the window, and the dialog's mouse messages to its
// balloon tooltips; nothing is thrown past it.
#include "platform/win32/DialogHost.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/win32/Win32Handle.h"

namespace suite {

static_assert(bn::CLICKED == BN_CLICKED && cbn::SEL_CHANGE == CBN_SELCHANGE, "notification codes");
static_assert(tb::THUMB_POSITION == TB_THUMBPOSITION && tb::THUMB_TRACK == TB_THUMBTRACK &&
                  tb::END_TRACK == TB_ENDTRACK,
              "trackbar scroll codes");
static_assert(tti::NONE == TTI_NONE && tti::INFO == TTI_INFO, "tooltip title icons");
static_assert(NO_LIST_SELECTION == CB_ERR, "no selection");
static_assert(sc::CLOSE == SC_CLOSE, "system commands");
static_assert(mb::RETRY_CANCEL == MB_RETRYCANCEL && mb::ID_RETRY == IDRETRY, "retry boxes");
static_assert(ID_OK_COMMAND == IDOK && ID_CANCEL_COMMAND == IDCANCEL, "standard button commands");

// The view of one running dialog; it lives on RunModal's stack.
class DialogHost::View : public IDialogView {
 public:
  View(DialogHost& host, CDialog& dialog) : m_host(host), m_dialog(dialog) {}

  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  WindowHandle Handle() override { return FromHwnd(m_hWindow); }
  void SetItemText(int id, const std::string& text) override {
    SetDlgItemTextA(m_hWindow, id, text.c_str());
    // Painted at once: a handler that works for a while without returning
    // to the message loop (the loader's walk) still shows its progress.
    // Under Wine the painting reaches the display only when the thread
    // looks at its queue; looking removes nothing.
    UpdateWindow(GetDlgItem(m_hWindow, id));
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
  std::string GetItemText(int id) override;
  bool StartTimer(unsigned id, unsigned milliseconds) override {
    return SetTimer(m_hWindow, id, milliseconds, nullptr) != 0;
  }
  void StopTimer(unsigned id) override { KillTimer(m_hWindow, id); }
  int ShowMessageBox(const std::string& text, const char* caption, unsigned style) override {
    return m_host.m_messageBoxes.ShowMessageBox(Handle(), text, caption, style);
  }
  int RunModalChild(CDialog& child) override { return m_host.RunModal(child, Handle()); }
  void SetIcon(int resourceId) override;
  bool GetWindowSize(int* width, int* height) override;
  void MoveTo(int x, int y) override {
    SetWindowPos(m_hWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  std::string LoadResourceString(int id) override;
  bool HasSystemMenu() override { return GetSystemMenu(m_hWindow, FALSE) != nullptr; }
  void AppendSystemMenuSeparator() override {
    HMENU menu = GetSystemMenu(m_hWindow, FALSE);
    if (menu != nullptr) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  }
  void AppendSystemMenuItem(unsigned commandId, const std::string& text) override {
    HMENU menu = GetSystemMenu(m_hWindow, FALSE);
    if (menu != nullptr) AppendMenuA(menu, MF_STRING, commandId, text.c_str());
  }
  void EndDialog(int result) override {
    m_bEnded = true;
    ::EndDialog(m_hWindow, result);
  }
  void RequestClose() override { PostMessageA(m_hWindow, WM_CLOSE, 0, 0); }

  void EnableItem(int id, bool enable) override { EnableWindow(GetDlgItem(m_hWindow, id), enable ? TRUE : FALSE); }
  bool IsItemEnabled(int id) override { return IsWindowEnabled(GetDlgItem(m_hWindow, id)) != FALSE; }
  void SetCheck(int id, bool checked) override {
    SendDlgItemMessageA(m_hWindow, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  bool IsChecked(int id) override { return SendDlgItemMessageA(m_hWindow, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  int AddListEntry(int id, const std::string& text) override {
    return Index(SendDlgItemMessageA(m_hWindow, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  }
  int InsertListEntry(int id, int position, const std::string& text) override {
    return Index(SendDlgItemMessageA(m_hWindow, id, CB_INSERTSTRING, static_cast<WPARAM>(position),
                                     reinterpret_cast<LPARAM>(text.c_str())));
  }
  void SelectListEntry(int id, int position) override {
    // Not every list clears its selection for a position it lacks: ask for
    // none outright.
    if (position < 0 || position >= GetListCount(id)) position = NO_LIST_SELECTION;
    SendDlgItemMessageA(m_hWindow, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  }
  int GetListSelection(int id) override { return Index(SendDlgItemMessageA(m_hWindow, id, CB_GETCURSEL, 0, 0)); }
  int GetListCount(int id) override {
    LRESULT count = SendDlgItemMessageA(m_hWindow, id, CB_GETCOUNT, 0, 0);
    return count > 0 ? static_cast<int>(count) : 0;
  }
  std::string GetListEntry(int id, int position) override;
  void SetSliderMin(int id, int minimum) override {
    SendDlgItemMessageA(m_hWindow, id, TBM_SETRANGEMIN, TRUE, minimum);
  }
  void SetSliderMax(int id, int maximum) override {
    SendDlgItemMessageA(m_hWindow, id, TBM_SETRANGEMAX, TRUE, maximum);
  }
  void SetSliderTickFrequency(int id, int every) override {
    SendDlgItemMessageA(m_hWindow, id, TBM_SETTICFREQ, static_cast<WPARAM>(every), 0);
  }
  void SetSliderPosition(int id, int position) override {
    SendDlgItemMessageA(m_hWindow, id, TBM_SETPOS, TRUE, position);
  }
  int GetSliderPosition(int id) override {
    return static_cast<int>(SendDlgItemMessageA(m_hWindow, id, TBM_GETPOS, 0, 0));
  }
  void FocusDialog() override { SetFocus(m_hWindow); }
  void FocusItem(int id) override { SetFocus(GetDlgItem(m_hWindow, id)); }
  WindowHandle CreateBalloonTip(int id, const std::string& text) override;
  void SetTipMaxWidth(WindowHandle tip, int width) override {
    SendMessageA(ToHwnd(tip), TTM_SETMAXTIPWIDTH, 0, width);
  }
  void SetTipTitle(WindowHandle tip, int icon, const std::string& title) override {
    SendMessageA(ToHwnd(tip), TTM_SETTITLEA, static_cast<WPARAM>(icon), reinterpret_cast<LPARAM>(title.c_str()));
  }

 private:
  // A list's answer as a position: CB_ERR and CB_ERRSPACE both mean none.
  static int Index(LRESULT answer) { return answer >= 0 ? static_cast<int>(answer) : NO_LIST_SELECTION; }
  INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void PaintIcon();
  // Hands a mouse message of the dialog's own window to its tooltips.
  void RelayToTips(UINT message, WPARAM wParam, LPARAM lParam);

  DialogHost& m_host;
  CDialog& m_dialog;
  HWND m_hWindow = nullptr;
  HICON m_hBigIcon = nullptr;  // the icon given by SetIcon, for dragging and drawing minimised
  // The balloon tooltips made by CreateBalloonTip, to which the dialog's
  // own mouse messages are relayed.
  std::vector<HWND> m_tips;
  // Handlers running for this dialog. A close message that arrives while
  // one runs (a box's or a child dialog's message loop dispatches it) waits
  // until the outermost one has returned.
  int m_nDepth = 0;
  bool m_bClosePending = false;
  bool m_bEnded = false;
};

std::string DialogHost::View::GetItemText(int id) {
  HWND item = GetDlgItem(m_hWindow, id);
  if (item == nullptr) return std::string();
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(item)) + 1, '\0');
  int length = GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
  return std::string(text.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string DialogHost::View::GetListEntry(int id, int position) {
  LRESULT length = SendDlgItemMessageA(m_hWindow, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(position), 0);
  if (length < 0) return std::string();
  std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
  LRESULT copied = SendDlgItemMessageA(m_hWindow, id, CB_GETLBTEXT, static_cast<WPARAM>(position),
                                       reinterpret_cast<LPARAM>(text.data()));
  if (copied < 0) return std::string();
  return std::string(text.data(), std::min(static_cast<std::size_t>(copied), static_cast<std::size_t>(length)));
}

WindowHandle DialogHost::View::CreateBalloonTip(int id, const std::string& text) {
  HWND control = GetDlgItem(m_hWindow, id);
  if (control == nullptr) return NO_HANDLE;
  INITCOMMONCONTROLSEX classes;
  classes.dwSize = sizeof classes;
  classes.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&classes);
  HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_BALLOON,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr, nullptr,
                             nullptr);
  if (tip == nullptr) return NO_HANDLE;
  SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TTTOOLINFOA tool = {};
  // The size up to lParam: what every tooltip version (XP's included) takes.
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = control;
  tool.uId = 0;
  GetClientRect(control, &tool.rect);
  tool.hinst = nullptr;
  // The tooltip copies the text.
  tool.lpszText = const_cast<char*>(text.c_str());
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  // A disabled control gets no mouse messages: with the pointer on it, its
  // dialog gets them, and the tool above never sees the pointer. A second
  // tool covers the control's place in the dialog, with the same text, and
  // the dialog relays its own mouse messages to its tooltips (RelayToTips).
  // TTF_SUBCLASS on the dialog would not do: the dialog takes that subclass
  // once, for the last tooltip only, and a dialog has several.
  TTTOOLINFOA place = {};
  place.cbSize = TTTOOLINFOA_V2_SIZE;
  place.uFlags = 0;
  place.hwnd = m_hWindow;
  place.uId = static_cast<UINT_PTR>(id);
  GetWindowRect(control, &place.rect);
  MapWindowPoints(nullptr, m_hWindow, reinterpret_cast<POINT*>(&place.rect), 2);
  place.hinst = nullptr;
  place.lpszText = const_cast<char*>(text.c_str());
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&place));
  m_tips.push_back(tip);
  return FromHwnd(tip);
}

void DialogHost::View::RelayToTips(UINT message, WPARAM wParam, LPARAM lParam) {
  MSG relayed = {};
  relayed.hwnd = m_hWindow;
  relayed.message = message;
  relayed.wParam = wParam;
  relayed.lParam = lParam;
  relayed.time = static_cast<DWORD>(GetMessageTime());
  DWORD position = GetMessagePos();
  relayed.pt.x = static_cast<short>(LOWORD(position));
  relayed.pt.y = static_cast<short>(HIWORD(position));
  for (HWND tip : m_tips) {
    if (IsWindow(tip)) SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
}

std::string DialogHost::View::LoadResourceString(int id) {
  char text[256] = {0};
  int length = LoadStringA(m_host.m_hInstance, static_cast<UINT>(id), text, sizeof text);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void DialogHost::View::SetIcon(int resourceId) {
  HINSTANCE instance = m_host.m_hInstance;
  HICON bigIcon =
      static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
  HICON smallIcon =
      static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  m_hBigIcon = bigIcon;
  SendMessageA(m_hWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
  SendMessageA(m_hWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

bool DialogHost::View::GetWindowSize(int* width, int* height) {
  RECT rect;
  if (!GetWindowRect(m_hWindow, &rect)) return false;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  return true;
}

void DialogHost::View::PaintIcon() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWindow, &paint);
  SendMessageA(m_hWindow, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(m_hWindow, &client);
  int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, m_hBigIcon);
  EndPaint(m_hWindow, &paint);
}

INT_PTR CALLBACK DialogHost::View::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  View* view = nullptr;
  if (message == WM_INITDIALOG) {
    view = reinterpret_cast<View*>(lParam);
    view->m_hWindow = window;
    SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(view));
  } else {
    view = reinterpret_cast<View*>(GetWindowLongPtrA(window, DWLP_USER));
  }
  if (view == nullptr) return FALSE;
  try {
    return view->Dispatch(message, wParam, lParam);
  } catch (...) {
    // A handler that fails ends its dialog rather than the program.
    view->m_bEnded = true;
    ::EndDialog(window, -1);
    return TRUE;
  }
}

INT_PTR DialogHost::View::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = TRUE;
  switch (message) {
    case WM_INITDIALOG:
      m_dialog.Attach(this);
      ++m_nDepth;
      result = m_dialog.OnInitDialog() ? TRUE : FALSE;
      --m_nDepth;
      break;
    case WM_COMMAND:
      ++m_nDepth;
      m_dialog.OnCommand(LOWORD(wParam), HIWORD(wParam));
      --m_nDepth;
      break;
    case WM_HSCROLL:
      // Only trackbars send it here: the dialog has no scroll bars of its own.
      if (lParam == 0) return FALSE;
      ++m_nDepth;
      m_dialog.OnHScroll(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), LOWORD(wParam));
      --m_nDepth;
      break;
    case WM_TIMER:
      // An ended dialog gets no more ticks, and a tick never runs inside
      // another one (a box shown during a tick dispatches timer messages).
      if (m_bEnded || m_nDepth > 0) break;
      ++m_nDepth;
      m_dialog.OnTimer(static_cast<unsigned>(wParam));
      --m_nDepth;
      break;
    case WM_SYSCOMMAND:
      ++m_nDepth;
      result = m_dialog.OnSysCommand(static_cast<unsigned>(wParam)) ? TRUE : FALSE;
      --m_nDepth;
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      // The pointer on the dialog, or on a disabled control of it: the
      // tooltips show or hide; the message then gets its default handling.
      RelayToTips(message, wParam, lParam);
      return FALSE;
    case WM_QUERYDRAGICON:
      // A dialog that set its icon is dragged, minimised, with that icon.
      if (m_hBigIcon == nullptr) return FALSE;
      SetWindowLongPtrA(m_hWindow, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(m_hBigIcon));
      return TRUE;
    case WM_PAINT:
      // Minimised, the client area shows the icon in its middle.
      if (m_hBigIcon == nullptr || !IsIconic(m_hWindow)) return FALSE;
      PaintIcon();
      return TRUE;
    case WM_CLOSE:
      if (m_nDepth > 0) {
        m_bClosePending = true;
        return TRUE;
      }
      if (!m_bEnded) m_dialog.OnClose();
      break;
    case WM_DESTROY:
      m_dialog.OnDestroy();
      m_dialog.Attach(nullptr);
      SetWindowLongPtrA(m_hWindow, DWLP_USER, 0);
      return TRUE;
    default:
      return FALSE;
  }
  if (m_nDepth == 0 && m_bClosePending) {
    m_bClosePending = false;
    if (!m_bEnded) m_dialog.OnClose();
  }
  return result;
}

int DialogHost::RunModal(CDialog& dialog, WindowHandle owner) {
  View view(*this, dialog);
  INT_PTR result = DialogBoxParamA(m_hInstance, MAKEINTRESOURCEA(dialog.TemplateId()), ToHwnd(owner),
                                   &View::Procedure, reinterpret_cast<LPARAM>(&view));
  dialog.Attach(nullptr);
  return static_cast<int>(result);
}

}  // namespace suite
