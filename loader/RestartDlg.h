// The restart prompt: asks whether Windows may restart now, counting down
// ten seconds on its "No" button and closing without a restart at the end.
#pragma once

#include <cstdint>

#include "common/SystemRestart.h"
#include "platform/SystemInfo.h"
#include "platform/Dialog.h"
#include "platform/Processes.h"

namespace suite {

class CRestartDlg : public CDialog {
 public:
  static constexpr unsigned TIMER_ID = 0;
  static constexpr unsigned TIMER_INTERVAL_MS = 1000;
  static constexpr int COUNTDOWN_TICKS = 10;
  static constexpr unsigned TONE_HZ = 750;
  static constexpr unsigned TONE_MS = 1000;

  CRestartDlg(ISystemInfo& systemInfo, IProcesses& processes);

  bool OnInitDialog() override;
  void OnTimer(unsigned id) override;
  void OnCommand(int id, int notifyCode) override;
  void OnDestroy() override;

  // "Yes": asks Windows to restart; the prompt stays and keeps counting.
  void OnYes();
  // "No(10)": ends the prompt, no restart.
  void OnNo();

  std::int32_t m_nTicks = 0;

 private:
  ISystemInfo& m_systemInfo;
  CSystemRestart m_restart;
};

}  // namespace suite
