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
  // follows, the program ends.
  bool InitInstance();

 private:
  LoaderPorts m_ports;
};

}  // namespace suite
