// The loader's application object: runs the progress dialog as the
// program's main window; the program ends when it closes.
#pragma once

#include "loader/LoaderDlg.h"

namespace suite {

class CLoaderApp {
 public:
  explicit CLoaderApp(LoaderPorts ports);
  virtual ~CLoaderApp();

  // Runs the progress dialog until it ends. Returns false: no message loop
  // follows, the program ends with ExitCode(). Where nobody can see it the
  // loader writes nothing, shows nothing and ends with EXIT_NOBODY_TO_SEE
  // (common/Audience.h): its boxes and its restart prompt are a
  // technician's at the till.
  bool InitInstance();
  // 0 once the progress dialog has run.
  int ExitCode() const { return m_nExitCode; }

 private:
  LoaderPorts m_ports;
  int m_nExitCode = 0;
};

}  // namespace suite
