// The default settings of one touch screen.
#include "loader/DefaultConfigWriter.h"

#include <cctype>

namespace suite {

namespace {

constexpr const char* CAL_OPEN_ERROR = "Error opening default.cal";
constexpr const char* HID_ERROR = "Error updating HID registry entry";
constexpr const char* CAL_FOLDER = "Program Files\\RyxTavinor\\default.cal";
constexpr const char* DEVICE_PARAMETERS = "\\Device Parameters";
constexpr const char* SERIAL_BUS = "SERENUM";
constexpr const char* USB_BUS = "USB";

std::string Seconds(std::uint32_t milliseconds) { return std::to_string(milliseconds / 1000) + " seconds"; }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string Format(const char* format, const std::string& argument) {
  std::string text(format);
  std::string::size_type at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace

CDefaultConfigWriter::CDefaultConfigWriter(Platform& platform, IRegistry& registry, IVersionSource& version)
    : m_screenList(registry, platform.files, version),
      m_calFile(platform.files, platform.desktop, CKeyValueFile::LOADER_OPEN_ERROR),
      m_platform(platform),
      m_registry(registry) {}

CDefaultConfigWriter::~CDefaultConfigWriter() = default;

bool CDefaultConfigWriter::Apply(const std::string& path) {
  if (!m_screenList.m_bSupportedOs) return false;
  return WriteDefaults(path);
}

std::string CDefaultConfigWriter::DefaultCalPath(const std::string& windowsFolder) {
  // The drive letter, the colon and the backslash.
  return windowsFolder.substr(0, 3) + CAL_FOLDER;
}

bool CDefaultConfigWriter::ParseHex(const std::string& text, std::uint32_t* value) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // "0x" is a prefix only when a digit follows it; "0xZ" is the number 0.
  if (text.size() - at >= 3 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      std::isxdigit(static_cast<unsigned char>(text[at + 2]))) {
    at += 2;
  }
  std::uint64_t number = 0;
  bool digits = false;
  bool overflow = false;
  for (; at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); ++at) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
    number = number * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    if (number > 0xFFFFFFFFu) overflow = true;
    if (overflow) number = 0xFFFFFFFFu;
    digits = true;
  }
  if (!digits) return false;
  std::uint32_t result = static_cast<std::uint32_t>(number);
  if (overflow) {
    result = 0xFFFFFFFFu;
  } else if (negative) {
    result = 0u - result;
  }
  *value = result;
  return true;
}

template <typename Ready>
bool CDefaultConfigWriter::PollUntil(Ready ready, std::uint32_t boundMs, const std::string& waitingText) {
  if (ready()) return true;
  if (m_pStatus != nullptr) m_pStatus->ShowWaiting(waitingText);
  std::uint32_t start = m_platform.clock.GetTickCount();
  bool done = false;
  while (!done) {
    m_platform.clock.Sleep(POLL_MS);
    if (ready()) {
      done = true;
    } else if (TicksSince(m_platform.clock, start) >= boundMs) {
      break;
    }
  }
  if (m_pStatus != nullptr) m_pStatus->WaitOver();
  return done;
}

bool CDefaultConfigWriter::AwaitValue(OsHandle key, const std::string& keyPath, const char* valueName) {
  auto present = [&] { return m_registry.QueryValue(key, valueName, nullptr, nullptr) == reg::SUCCESS; };
  if (PollUntil(present, HID_VALUE_WAIT_MS, WAITING_FOR_HID)) return true;
  Box("The touch driver did not write " + std::string(valueName) + " into\n" + keyPath + "\nwithin " +
          Seconds(HID_VALUE_WAIT_MS) + ".\nThis HID device was skipped.",
      CAPTION);
  return false;
}

bool CDefaultConfigWriter::WriteDefaults(const std::string& path) {
  std::string calPath = DefaultCalPath(m_platform.desktop.GetWindowsFolder());
  bool calReadable = CanOpenForRead(m_platform.files, calPath);
  if (!calReadable) Box(CAL_OPEN_ERROR, CAPTION);

  std::string keyPath = path + DEVICE_PARAMETERS;
  OsHandle key = NO_HANDLE;
  auto opened = [&] { return m_registry.OpenKey(keyPath, reg::READ_WRITE, &key) == reg::SUCCESS; };
  if (!PollUntil(opened, KEY_WAIT_MS, WAITING_FOR_KEY)) {
    Box("The settings key of the touch screen\n" + keyPath + "\ndid not open within " + Seconds(KEY_WAIT_MS) +
            ".\nNo default values were written to this touch screen.",
        CAPTION);
    return false;
  }

  const std::vector<DefaultValue>* list = nullptr;
  const char* awaited = nullptr;
  if (Contains(path, SERIAL_BUS)) {
    list = &SerialValueList();
    awaited = "BeepFlag";
  } else if (Contains(path, USB_BUS)) {
    list = &UsbValueList();
    awaited = "QuickTouchDx";
  }
  if (list != nullptr) {
    // The driver writes this value last when it sets the screen up; values
    // written before it would be overwritten by the driver's own.
    auto present = [&] { return m_registry.QueryValue(key, awaited, nullptr, nullptr) == reg::SUCCESS; };
    if (!PollUntil(present, VALUE_WAIT_MS, Format(WAITING_FOR_VALUE, awaited))) {
      m_registry.CloseKey(key);
      Box("The touch driver did not write " + std::string(awaited) + " into\n" + keyPath + "\nwithin " +
              Seconds(VALUE_WAIT_MS) + ".\nNo default values were written to this touch screen.",
          CAPTION);
      return false;
    }
    std::vector<std::string> missing;
    bool written = true;
    for (const DefaultValue& value : *list) {
      std::vector<std::uint8_t> data = value.data;
      if (value.calibrationKey != nullptr) {
        std::string text;
        std::uint32_t number = 0;
        if (m_calFile.GetValue(calPath, value.calibrationKey, text) == 0 || !ParseHex(text, &number)) {
          // Never a made-up number: the screen keeps the calibration it has.
          missing.push_back(std::string(value.calibrationKey) + " (" + value.name + ")");
          continue;
        }
        data = DwordBytes(number);
      }
      if (m_registry.SetValue(key, value.name, value.type, data) != reg::SUCCESS) {
        m_registry.CloseKey(key);
        Box("Error writing " + std::string(value.name) + " into\n" + keyPath +
                ".\nThe default values after it were not written to this touch screen.",
            CAPTION);
        written = false;
        break;
      }
    }
    if (!written) return false;
    // An unreadable file has had its own boxes already.
    if (calReadable && !missing.empty()) {
      std::string text = "default.cal holds no hexadecimal value for:";
      for (const std::string& entry : missing) text += "\n" + entry;
      Box(text + "\nThese values were left as they were in\n" + keyPath + ".", CAPTION);
    }
    if (list == &UsbValueList() && !m_screenList.UpdateHidScreens(*this)) Box(HID_ERROR, "");
  }
  m_registry.CloseKey(key);

  m_platform.desktop.SetSystemParameter(spi::SET_DOUBLE_CLICK_HEIGHT, DOUBLE_CLICK_SIZE, spi::UPDATE_INI_FILE);
  m_platform.desktop.SetSystemParameter(spi::SET_DOUBLE_CLICK_WIDTH, DOUBLE_CLICK_SIZE, spi::UPDATE_INI_FILE);
  m_platform.desktop.SetSystemParameter(spi::SET_DOUBLE_CLICK_TIME, DOUBLE_CLICK_TIME, spi::UPDATE_INI_FILE);
  return true;
}

void CDefaultConfigWriter::Box(const std::string& text, const char* caption) {
  m_platform.desktop.ShowMessageBox(NO_HANDLE, text, caption, mb::OK);
}

}  // namespace suite
