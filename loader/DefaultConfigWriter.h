// Writes the default settings into one touch screen's "Device Parameters"
// key, the HID settings of the USB controller, and the double-click settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/DriverValueWait.h"
#include "common/KeyValueFile.h"
#include "common/TouchScreenList.h"
#include "loader/DefaultConfigValues.h"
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
// polls every POLL_MS and gives up at its bound: a till is never left hung
// by the loader. A screen given up on is not written at all, and a box says
// so; the walk goes on with the next screen.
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
  // written whole (a box has said why); the double-click settings are then
  // left alone.
  bool WriteDefaults(const std::string& path);

  void SetWaitStatus(IWaitStatus* status) { m_pStatus = status; }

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
  bool AwaitValue(OsHandle key, const std::string& keyPath, const char* valueName) override;
  void Pause(std::uint32_t milliseconds) override { m_platform.clock.Sleep(milliseconds); }

  // Polls ready every POLL_MS until it holds or boundMs has passed, showing
  // waitingText meanwhile. True when ready held.
  template <typename Ready>
  bool PollUntil(Ready ready, std::uint32_t boundMs, const std::string& waitingText);
  // Writes one list into the open key; false after a box at the first
  // write that fails.
  bool WriteList(OsHandle key, const std::string& keyPath, const std::vector<DefaultValue>& list,
                 const std::string& calPath);
  void Box(const std::string& text, const char* caption);

  Platform& m_platform;
  IRegistry& m_registry;
  IWaitStatus* m_pStatus = nullptr;
};

}  // namespace suite
