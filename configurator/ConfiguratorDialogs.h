// The settings dialogs that the configurator's panel opens, and what the
// panel asks of the machine at start; the program wires in the real ones,
// host tests their doubles.
#pragma once

#include <memory>

#include "platform/Dialog.h"

namespace suite {

class IConfiguratorDialogs {
 public:
  virtual ~IConfiguratorDialogs() = default;

  // The onboard beeper and blocked-beam monitor dialogs: one object each for
  // the panel's whole life, opened again and again.
  virtual CDialog& BeeperConfig() = 0;
  virtual CDialog& MonitorConfig() = 0;
  // The monitor dialog's monitor-enable choice (m_bMonitorEnabled): set by
  // the panel at start, changed by the dialog, read when the panel closes.
  virtual bool IsMonitorEnabled() = 0;
  virtual void SetMonitorEnabled(bool enabled) = 0;
  // A new dual-monitor mapping dialog for one opening.
  virtual std::unique_ptr<CDialog> NewDualMonitor() = 0;
};

class IConfiguratorSystem {
 public:
  virtual ~IConfiguratorSystem() = default;
  // The Windows version class: 2 for Windows 2000, 3 for Windows XP, 0 or 1
  // for anything else.
  virtual int GetOsVersion() = 0;
  // Display devices attached to the desktop.
  virtual int CountDesktopMonitors() = 0;
};

}  // namespace suite
