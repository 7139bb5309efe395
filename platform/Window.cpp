// The portable half of the plain-window layer.
#include "platform/Window.h"

namespace suite {

CWindow::~CWindow() {
  if (m_hWnd != NO_HANDLE) {
    WindowHandle window = m_hWnd;
    m_hWnd = NO_HANDLE;
    m_host.DestroyUnbound(window);
  }
}

}  // namespace suite
