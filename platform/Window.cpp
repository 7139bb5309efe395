// The portable half of the plain-window layer.
#include "platform/Window.h"

namespace suite {

CWindow::~CWindow() {
  if (m_hWnd != kNoHandle) {
    OsHandle window = m_hWnd;
    m_hWnd = kNoHandle;
    m_host.DestroyUnbound(window);
  }
}

}  // namespace suite
