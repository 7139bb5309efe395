// The loader's progress dialog.
#include "loader/LoaderDlg.h"

#include "loader/LoaderRes.h"

namespace suite {

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

CLoaderDlg::CLoaderDlg(LoaderPorts ports)
    : CDialog(IDD_LOADER),
      m_screenList(ports.registry, ports.platform.files, ports.version),
      m_writer(ports.platform, ports.registry, ports.version),
      m_restartDlg(ports.platform.systemInfo, ports.processes),
      m_processFinder(ports.processes, ports.platform.messageBoxes),
      m_ports(ports) {
  m_writer.SetWaitStatus(this);
}

CLoaderDlg::~CLoaderDlg() = default;

bool CLoaderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bLoadPending = true;
  if (!EndSetupProgram()) {
    // The setup program may be installing the driver these values go to.
    View().ShowMessageBox(SETUP_SURVIVED, LOADER_NO_SCREENS_CAPTION, mb::OK | mb::ICON_EXCLAMATION);
    View().RequestClose();
    return true;
  }
  // The progress dialog has no system-menu box; the entry is there for a
  // window that has one.
  std::string about = View().LoadResourceString(IDS_ABOUTBOX);
  if (!about.empty()) {
    View().AppendSystemMenuSeparator();
    View().AppendSystemMenuItem(SC_ABOUT, about);
  }
  View().SetIcon(IDI_LOADER);
  if (m_screenList.EnumerateIfSupported() == 0) {
    View().ShowMessageBox(NO_SCREENS, LOADER_NO_SCREENS_CAPTION, mb::OK);
    View().RequestClose();
    return true;
  }
  if (!View().StartTimer(TIMER_ID, TIMER_INTERVAL_MS)) {
    View().ShowMessageBox(TIMER_FAILED, LOADER_NO_SCREENS_CAPTION, mb::OK | mb::ICON_EXCLAMATION);
    View().RequestClose();
  }
  return true;
}

bool CLoaderDlg::EndSetupProgram() {
  std::uint32_t start = m_ports.platform.clock.GetTickCount();
  std::uint32_t pid = 0;
  while (m_processFinder.FindProcess(SETUP_EXE, pid)) {
    if (TicksSince(m_ports.platform.clock, start) >= SETUP_END_BOUND_MS) return false;
    m_processFinder.KillProcess(pid);
    m_ports.platform.clock.Sleep(SETUP_POLL_MS);
  }
  return true;
}

void CLoaderDlg::OnTimer(unsigned /*id*/) {
  View().StopTimer(TIMER_ID);
  if (m_bLoadPending) {
    // The count is read again before every screen.
    for (m_nCurrent = 1; m_nCurrent <= m_screenList.Count(); ++m_nCurrent) {
      ShowLoading();
      // A screen whose writing stopped early goes into the writer's
      // report; the walk goes on with the next one.
      m_writer.Apply(m_screenList.Entry(m_nCurrent - 1).path);
      m_bLoadPending = false;
      m_ports.platform.clock.Sleep(SCREEN_PAUSE_MS);
    }
    // What went wrong, in one box, so that an unattended run waits for the
    // technician once, with the whole story.
    const CLoadReport& report = m_writer.Report();
    const bool written = m_writer.ValuesWritten() > 0;
    if (!report.Empty() || !written) {
      std::string text = report.Empty() ? std::string() : report.Text();
      if (!written) text += (text.empty() ? "" : "\n\n") + std::string(NOTHING_WRITTEN);
      View().ShowMessageBox(text, CDefaultConfigWriter::CAPTION, mb::OK | mb::ICON_EXCLAMATION);
    }
    // Without a parent: the prompt stands on its own on the task bar.
    if (written) m_ports.dialogs.RunModal(m_restartDlg, NO_HANDLE);
  }
  View().RequestClose();
}

bool CLoaderDlg::OnSysCommand(unsigned command) {
  if ((command & 0xFFF0u) != SC_ABOUT) return false;
  CAboutDlg about;
  View().RunModalChild(about);
  return true;
}

void CLoaderDlg::ShowLoading() {
  std::string text = LOADING;
  text.replace(text.find("%i"), 2, std::to_string(m_nCurrent));
  text.replace(text.find("%i"), 2, std::to_string(m_screenList.Count()));
  View().SetItemText(IDC_LOAD_STATUS, text);
}

void CLoaderDlg::ShowWaiting(const std::string& text) { View().SetItemText(IDC_LOAD_STATUS, text); }

void CLoaderDlg::WaitOver() { ShowLoading(); }

}  // namespace suite
