// Writes the default settings into one touch screen's "Device Parameters"
// key, the HID settings of the USB controller, and the double-click settings.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/KeyValueFile.h"
#include "loader/DefaultConfigValues.h"
#include "loader/DriverValueWait.h"
#include "loader/LoadReport.h"
#include "loader/TouchScreenList.h"
#include "platform/Platform.h"
#include "platform/Registry.h"
#include "platform/VersionSource.h"

namespace suite {

// Where the writer says what it is waiting for (the loader's progress line).
class IWaitStatus {
 public:
  virtual ~IWaitStatus() = default;
  virtual void ShowWaiting(const std::string& text) = 0;
  // The wait is over, whichever way it ended.
  virtual void WaitOver() = 0;
};

// The touch driver writes a screen's key and its values when it starts the
// device, which can be a while after Windows lists the device. Each wait
// polls every POLL_MS while the key or value is missing and gives up at its
// bound: a till is never left hung by the loader. Any other failure (access
// denied, say) is one no wait clears: it ends the wait at once. A screen
// given up on is not written at all; the walk goes on with the next screen.
//
// Only the writer's fixed boxes show while the screens are written ("Error
// opening default.cal" and its lookups', "Error updating HID registry
// entry"). What else went wrong (a screen or HID device given up on, a write that failed,
// a default.cal value that is not hexadecimal) goes into the run's report,
// which the loader shows once, before the restart prompt: an unattended run
// stops at one box, not at one per screen.
class CDefaultConfigWriter : private IDriverValueWait {
 public:
  static constexpr const char* CAPTION = "Default Configuration Loader";
  static constexpr const char* CAL_FILE_NAME = "default.cal";
  static constexpr std::uint32_t POLL_MS = 100;
  static constexpr std::uint32_t KEY_WAIT_MS = 30000;        // the screen's key to open
  static constexpr std::uint32_t VALUE_WAIT_MS = 30000;      // BeepFlag or QuickTouchDx to appear
  static constexpr std::uint32_t HID_VALUE_WAIT_MS = 30000;  // a HID instance's BeepFlag

  // The progress texts while waiting.
  static constexpr const char* WAITING_FOR_KEY = "Waiting for the screen's key...";
  static constexpr const char* WAITING_FOR_VALUE = "Waiting for %s...";
  static constexpr const char* WAITING_FOR_HID = "Waiting for the HID device...";

  CDefaultConfigWriter(Platform& platform, IRegistry& registry, IVersionSource& version);
  ~CDefaultConfigWriter() override;

  // False without writing on a system other than Windows 2000 or XP;
  // otherwise WriteDefaults.
  bool Apply(const std::string& path);
  // Writes the value list of the screen at path (a key path under
  // HKEY_LOCAL_MACHINE): the serial list when it contains "SERENUM", else
  // the USB list (and the HID instances) when it contains "USB", else no
  // list; then the double-click settings. False when the list was not
  // written whole (the report says why); the double-click settings are then
  // left alone. A default.cal key that is missing gives no value and says
  // nothing; one whose value is not hexadecimal gives no value
  // either (a calibration of 0 would wreck the screen), and the report
  // names it once per run.
  bool WriteDefaults(const std::string& path);

  void SetWaitStatus(IWaitStatus* status) { m_pStatus = status; }
  // What this writer could not do, over every screen it has written.
  const CLoadReport& Report() const { return m_report; }
  // Values written into the screens' keys, over every screen: the touch
  // driver reads them when Windows starts, so none written is no reason
  // to restart.
  int ValuesWritten() const { return m_nValuesWritten; }

  // "<drive of the Windows folder>Program Files\RyxTavinor\default.cal".
  static std::string DefaultCalPath(const std::string& windowsFolder);
  // A value text of default.cal read as strtoul does with base 16 (blanks,
  // a sign, "0x", hexadecimal digits up to the first other character; a
  // number too large for 32 bits gives 0xFFFFFFFF). False when the text
  // holds no digit.
  static bool ParseHex(const std::string& text, std::uint32_t* value);

  loader::CTouchScreenList m_screenList;
  CKeyValueFile m_calFile;

 private:
  enum class Waited { READY, TIMED_OUT, FAILED };

  // A HID instance whose BeepFlag never came is looked at once more by each
  // later screen, never waited for again: with several USB screens a stale
  // instance would cost its whole wait every time. One whose value has come
  // since is written, and leaves the report.
  bool AwaitValue(KeyHandle key, const std::string& keyPath, const char* valueName) override;
  void Pause(std::uint32_t milliseconds) override { m_platform.clock.Sleep(milliseconds); }

  // Calls attempt (a registry call: its status or result) until it succeeds. While
  // it answers "not found" it is called again every POLL_MS, with
  // waitingText shown, until boundMs has passed; any other failure ends the
  // wait at once. *code: the last error code (os_error::NONE on success).
  template <typename Attempt>
  Waited PollUntil(Attempt attempt, std::uint32_t boundMs, const std::string& waitingText, OsError* code);
  void Box(const std::string& text, const char* caption);

  Platform& m_platform;
  IRegistry& m_registry;
  IWaitStatus* m_pStatus = nullptr;
  CLoadReport m_report;
  // HID instances whose BeepFlag never came, with what the report says of them.
  std::map<std::string, std::string> m_staleHidKeys;
  int m_nValuesWritten = 0;
};

}  // namespace suite
