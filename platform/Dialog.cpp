// The suite's dialog base class.
#include "platform/Dialog.h"

namespace suite {

CDialog::CDialog(int templateId) : m_nTemplateId(templateId) {}

CDialog::~CDialog() = default;

bool CDialog::OnInitDialog() { return true; }

void CDialog::OnCommand(int id, int /*notifyCode*/) {
  if (id == ID_OK_COMMAND) OnOK();
  if (id == ID_CANCEL_COMMAND) OnCancel();
}

void CDialog::OnHScroll(int /*id*/, int /*code*/) {}

void CDialog::OnTimer(unsigned /*id*/) {}

bool CDialog::OnSysCommand(unsigned /*command*/) { return false; }

void CDialog::OnClose() { OnCancel(); }

void CDialog::OnDestroy() {}

void CDialog::OnOK() { View().EndDialog(ID_OK_COMMAND); }

void CDialog::OnCancel() { View().EndDialog(ID_CANCEL_COMMAND); }

void CDialog::CenterOnPrimaryScreen(ISystemInfo& systemInfo) {
  int width = 0;
  int height = 0;
  if (!View().GetWindowSize(&width, &height)) return;
  int screenWidth = systemInfo.GetSystemMetrics(Metric::CX_SCREEN);
  int screenHeight = systemInfo.GetSystemMetrics(Metric::CY_SCREEN);
  // A window larger than the screen keeps its caption on the screen.
  int x = (screenWidth - width) / 2;
  int y = (screenHeight - height) / 2;
  View().MoveTo(x < 0 ? 0 : x, y < 0 ? 0 : y);
}

}  // namespace suite
