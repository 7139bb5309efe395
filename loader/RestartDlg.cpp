// The restart prompt.
#include "loader/RestartDlg.h"

#include "loader/LoaderRes.h"

namespace suite {

CRestartDlg::CRestartDlg(ISystemInfo& systemInfo, IProcesses& processes)
    : CDialog(IDD_RESTART), m_systemInfo(systemInfo), m_restart(processes) {}

bool CRestartDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The tone calls the technician back to the till before the count-down starts.
  m_systemInfo.PlayTone(TONE_HZ, TONE_MS);
  m_nTicks = 0;
  View().StartTimer(TIMER_ID, TIMER_INTERVAL_MS);
  return true;
}

void CRestartDlg::OnTimer(unsigned /*id*/) {
  if (m_nTicks >= COUNTDOWN_TICKS) {
    View().EndDialog(0);
    return;
  }
  ++m_nTicks;
  View().SetItemText(IDC_RESTART_NO, "No(" + std::to_string(COUNTDOWN_TICKS - m_nTicks) + ")");
}

void CRestartDlg::OnCommand(int id, int notifyCode) {
  if (id == IDC_RESTART_YES && notifyCode == bn::CLICKED) {
    OnYes();
  } else if (id == IDC_RESTART_NO && notifyCode == bn::CLICKED) {
    OnNo();
  } else {
    CDialog::OnCommand(id, notifyCode);
  }
}

void CRestartDlg::OnDestroy() { View().StopTimer(TIMER_ID); }

void CRestartDlg::OnYes() {
  // A refused request shows nothing: the count-down ends the prompt as usual.
  m_restart.RestartWindows();
}

void CRestartDlg::OnNo() { View().EndDialog(0); }

}  // namespace suite
