// The dual-monitor mapping dialog: which display monitor each of the first
// two touch screens lies on, as the touch driver reads it from the
// registry when Windows starts.
#pragma once

#include <cstdint>
#include <string>

#include "common/SystemRestart.h"
#include "common/TouchScreenList.h"
#include "platform/Dialog.h"
#include "platform/Platform.h"
#include "platform/Processes.h"
#include "platform/Registry.h"

namespace suite {

class CDualMonitorDlg : public CDialog {
 public:
  // The access the screens' parameters keys are opened with, to read the
  // monitor numbers (common/TouchScreenMonitor.h) and to write them.
  static constexpr std::uint32_t KEY_ACCESS = reg::ALL_ACCESS;
  // The lists' texts are read up to this many characters.
  static constexpr std::size_t LIST_TEXT_CHARS = 9;

  static constexpr const char* NO_SCREENS_TEXT =
      "No touch screens found. Please ensure the proper drivers are installed";
  static constexpr const char* NO_SCREENS_CAPTION = "Quelvar Advanced Touch Screen Configuration";
  static constexpr const char* FIRST_NOT_FOUND_TEXT = "First panel not found";
  static constexpr const char* SECOND_NOT_FOUND_TEXT = "Second panel not found";
  static constexpr const char* LINE_FORMAT = "Touch Interface:%i - Monitor Number:%i";
  static constexpr const char* LINE_NO_NUMBER_FORMAT = "Touch Interface:%i - Monitor Number:N/A";
  static constexpr const char* TOO_MANY_FORMAT =
      "%i touch screens have been enumerated. Only the first two found can be configured. ";
  static constexpr const char* RESTART_TEXT =
      "System must be restarted for changes to take effect.\nWould you like to restart?";
  static constexpr const char* OPEN_KEY_ERROR_TEXT = "Error changing monitor association - Open Key Error";
  static constexpr const char* SET_VALUE_ERROR_TEXT = "Error changing monitor association - Open Changing Value";

  CDualMonitorDlg(Platform& platform, IRegistry& registry, IProcesses& processes);

  // Reads the screens and their monitor numbers and fills the dialog; run
  // again after Apply to show what the registry then holds.
  bool OnInitDialog() override;
  // Apply (1015), Swap (1050) and Close (3, result 0); Escape ends the
  // dialog with the cancel result through the base class.
  void OnCommand(int id, int notifyCode) override;

  // Writes the number as a REG_DWORD. A key that cannot be opened or a value
  // that cannot be set is reported in an ownerless box; false then.
  bool WriteMonitorNumber(const std::string& screenPath, int number);

  int m_nTouchScreens = 0;
  int m_nMonitors = 0;
  bool m_bFirstFill = true;
  CTouchScreenList m_touchScreens;

 private:
  void ShowScreens();
  void OnApply();
  void OnSwap();
  int ListNumber(int listId);

  IMessageBoxes& m_messageBoxes;
  ISystemInfo& m_systemInfo;
  IRegistry& m_registry;
  CSystemRestart m_systemRestart;
};

}  // namespace suite
