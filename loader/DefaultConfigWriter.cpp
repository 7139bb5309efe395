// The default settings of one touch screen.
#include "loader/DefaultConfigWriter.h"

#include <cctype>

namespace suite {

namespace {

// Shown once per screen when default.cal cannot be opened for reading; the screen is still
// written, and each calibration lookup may add its own box.
constexpr const char* CAL_OPEN_ERROR = "Error opening default.cal";
constexpr const char* HID_ERROR = "Error updating HID registry entry";
constexpr const char* CAL_FOLDER = "Program Files\\RyxTavinor\\default.cal";
constexpr const char* DEVICE_PARAMETERS = "\\Device Parameters";
// Searched as plain substrings of the key path; the serial name is tested first, so a path
// containing both gets the serial list.
constexpr const char* SERIAL_BUS = "SERENUM";
constexpr const char* USB_BUS = "USB";

// The report's texts: what went wrong, then what it concerns, one a line.
constexpr const char* CAL_NOT_HEX = "Left as they were (default.cal holds no hexadecimal value for them)";

// Whole seconds by integer division: 30000 gives "30 seconds", 1500 gives "1 seconds".
std::string Seconds(std::uint32_t milliseconds) { return std::to_string(milliseconds / 1000) + " seconds"; }

// A registry failure in a technician's words.
std::string Cause(OsError code) {
  // Codes other than these three are reported by number, for example "error 5".
  switch (code) {
    case os_error::ACCESS_DENIED:
      return "access denied";
    case os_error::KEY_DELETED:
      return "the key was deleted";
    case os_error::INVALID_HANDLE:
      return "invalid handle";
    default:
      return "error " + std::to_string(code);
  }
}

std::string KeyProblem(bool timedOut, OsError code, std::uint32_t boundMs) {
  if (timedOut) return "Not written (the key did not open within " + Seconds(boundMs) + ")";
  return "Not written (the key could not be opened: " + Cause(code) + ")";
}

std::string ValueProblem(bool timedOut, OsError code, const char* valueName, std::uint32_t boundMs) {
  if (timedOut) {
    return "Not written (the touch driver did not write " + std::string(valueName) + " within " +
           Seconds(boundMs) + ")";
  }
  return "Not written (" + std::string(valueName) + " could not be read: " + Cause(code) + ")";
}

// The loader's words, once for each key it looks up, for a calibration file
// it cannot open; %s takes its path.
const char* const CAL_LOOKUP_ERROR = "Error opening %s.";

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Only the first "%s" is replaced: "Waiting for %s..." with "BeepFlag" gives "Waiting for
// BeepFlag..."; a format without one comes back unchanged.
std::string Format(const char* format, const std::string& argument) {
  std::string text(format);
  std::string::size_type at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace

CDefaultConfigWriter::CDefaultConfigWriter(Platform& platform, IRegistry& registry, IVersionSource& version)
    : m_screenList(registry, platform.files, version),
      m_calFile(platform.files),
      m_platform(platform),
      m_registry(registry) {}

CDefaultConfigWriter::~CDefaultConfigWriter() = default;

bool CDefaultConfigWriter::Apply(const std::string& path) {
  if (!m_screenList.IsSupportedOs()) return false;
  return WriteDefaults(path);
}

// substr copes with a folder shorter than three characters by taking all of it.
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
    // Skips only the "0x"; the digits are read by the loop below.
    at += 2;
  }
  std::uint64_t number = 0;
  bool digits = false;
  bool overflow = false;
  for (; at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); ++at) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
    number = number * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    // The clamp keeps number at most 0xFFFFFFFF before each step, so number * 16 + 15 always fits
    // in 64 bits.
    if (number > 0xFFFFFFFFu) overflow = true;
    if (overflow) number = 0xFFFFFFFFu;
    digits = true;
  }
  // Blanks, a sign or "0x" alone hold no digit: false, and *value is left untouched.
  if (!digits) return false;
  std::uint32_t result = static_cast<std::uint32_t>(number);
  if (overflow) {
    result = 0xFFFFFFFFu;
  } else if (negative) {
    // Unsigned negation wraps: "-1" gives 0xFFFFFFFF and "-0x1A" gives 0xFFFFFFE6; an overflowed
    // negative number stays 0xFFFFFFFF.
    result = 0u - result;
  }
  *value = result;
  return true;
}

template <typename Attempt>
CDefaultConfigWriter::Waited CDefaultConfigWriter::PollUntil(Attempt attempt, std::uint32_t boundMs,
                                                             const std::string& waitingText, OsError* code) {
  *code = attempt().Error();
  if (*code == os_error::NONE) return Waited::READY;
  // Only "not found" is worth waiting for; any other error returns at once, without the waiting
  // text.
  if (*code != os_error::FILE_NOT_FOUND) return Waited::FAILED;
  if (m_pStatus != nullptr) m_pStatus->ShowWaiting(waitingText);
  // The bound is counted from after the first attempt, so the whole wait can run slightly past
  // boundMs.
  std::uint32_t start = m_platform.clock.GetTickCount();
  Waited waited = Waited::TIMED_OUT;
  while (true) {
    m_platform.clock.Sleep(POLL_MS);
    *code = attempt().Error();
    if (*code == os_error::NONE) {
      waited = Waited::READY;
      break;
    }
    if (*code != os_error::FILE_NOT_FOUND) {
      waited = Waited::FAILED;
      break;
    }
    // Checked after each attempt, so with a 30000 ms bound and 100 ms polls there are about 300
    // retries before TIMED_OUT.
    if (TicksSince(m_platform.clock, start) >= boundMs) break;
  }
  // Pairs with ShowWaiting above; the early returns never showed anything, so they skip this.
  if (m_pStatus != nullptr) m_pStatus->WaitOver();
  return waited;
}

bool CDefaultConfigWriter::AwaitValue(KeyHandle key, const std::string& keyPath, const char* valueName) {
  OsError code = os_error::NONE;
  auto query = [&] { return m_registry.QueryValueType(key, valueName); };
  // Keyed by the instance's key path, so each stale instance gets at most one full wait in this
  // writer's lifetime.
  auto stale = m_staleHidKeys.find(keyPath);
  if (stale != m_staleHidKeys.end()) {
    // Looked at once, not waited for: it has had its wait in this run.
    if (!query()) return false;
    // Drops the exact report line added for this path when its wait ran out.
    m_report.Withdraw(stale->second, keyPath);
    m_staleHidKeys.erase(stale);
    return true;
  }
  Waited waited = PollUntil(query, HID_VALUE_WAIT_MS, WAITING_FOR_HID, &code);
  if (waited == Waited::READY) return true;
  std::string problem = ValueProblem(waited == Waited::TIMED_OUT, code, valueName, HID_VALUE_WAIT_MS);
  m_report.Add(problem, keyPath);
  // The problem text is kept so that Withdraw can later remove this exact entry.
  m_staleHidKeys[keyPath] = problem;
  return false;
}

bool CDefaultConfigWriter::WriteDefaults(const std::string& path) {
  // Worked out on each call, so every screen checks default.cal again.
  std::string calPath = DefaultCalPath(m_platform.systemInfo.GetWindowsFolder());
  if (!CanOpenForRead(m_platform.files, calPath)) Box(CAL_OPEN_ERROR, CAPTION);

  std::string keyPath = path + DEVICE_PARAMETERS;
  ScopedKey key(m_registry);
  OsError code = os_error::NONE;
  auto open = [&] { return OpenScopedKey(m_registry, keyPath, reg::READ_WRITE, key); };
  Waited opened = PollUntil(open, KEY_WAIT_MS, WAITING_FOR_KEY, &code);
  if (opened != Waited::READY) {
    m_report.Add(KeyProblem(opened == Waited::TIMED_OUT, code, KEY_WAIT_MS), keyPath);
    return false;
  }

  // A path with neither bus name keeps list null: the key is opened and released, the double-click
  // settings are set, and the result is true.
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
    auto query = [&] { return m_registry.QueryValueType(key.Get(), awaited); };
    Waited present = PollUntil(query, VALUE_WAIT_MS, Format(WAITING_FOR_VALUE, awaited), &code);
    if (present != Waited::READY) {
      // The key is released before each early return.
      key.Reset();
      m_report.Add(ValueProblem(present == Waited::TIMED_OUT, code, awaited, VALUE_WAIT_MS), keyPath);
      return false;
    }
    for (const DefaultValue& value : *list) {
      // A copy, so a calibration number replaces only this write's bytes and never the shared
      // static list.
      std::vector<std::uint8_t> data = value.data;
      if (value.calibrationKey != nullptr) {
        std::string text;
        std::uint32_t number = 0;
        // A file that cannot be opened says so, once for each key it
        // should have given; a missing key or an unreadable file gives no value.
        CKeyValueFile::Found found = m_calFile.GetValue(calPath, value.calibrationKey, text);
        // One box for each calibration key of an unreadable file: four per screen on either list,
        // besides CAL_OPEN_ERROR.
        if (found == CKeyValueFile::Found::NO_FILE) {
          m_platform.messageBoxes.ShowMessageBox(NO_HANDLE, Format(CAL_LOOKUP_ERROR, calPath), nullptr, mb::OK);
        }
        // A missing key, or a file that could not be read, skips the value without a word.
        if (found != CKeyValueFile::Found::VALUE) continue;
        if (!ParseHex(text, &number)) {
          // Never a made-up number: the screen keeps the calibration it has.
          m_report.Add(CAL_NOT_HEX, std::string(value.name) + " (" + value.calibrationKey + ")");
          continue;
        }
        data = DwordBytes(number);
      }
      const OsStatus written = m_registry.SetValue(key.Get(), value.name, value.type, data);
      if (!written) {
        key.Reset();
        m_report.Add(std::string(value.name) +
                         " and the values after it not written (writing it failed: " + Cause(written.Error()) + ")",
                     keyPath);
        return false;
      }
      // Counts only successful writes; skipped calibration values are not counted.
      ++m_nValuesWritten;
    }
    // The HID instances are updated only after the whole USB list was written; the writer passes
    // itself so the list can call back AwaitValue and Pause. A HID failure shows a box but still
    // returns true.
    if (list == &UsbValueList() && !m_screenList.UpdateHidScreens(*this)) Box(HID_ERROR, nullptr);
  }
  key.Reset();

  // Reached only when the list was written whole or there was no list.
  m_platform.systemInfo.SetSystemParameter(spi::SET_DOUBLE_CLICK_HEIGHT, DOUBLE_CLICK_SIZE, spi::UPDATE_INI_FILE);
  m_platform.systemInfo.SetSystemParameter(spi::SET_DOUBLE_CLICK_WIDTH, DOUBLE_CLICK_SIZE, spi::UPDATE_INI_FILE);
  m_platform.systemInfo.SetSystemParameter(spi::SET_DOUBLE_CLICK_TIME, DOUBLE_CLICK_TIME, spi::UPDATE_INI_FILE);
  return true;
}

// WriteDefaults passes CAPTION for the default.cal box and nullptr for the HID box.
void CDefaultConfigWriter::Box(const std::string& text, const char* caption) {
  m_platform.messageBoxes.ShowMessageBox(NO_HANDLE, text, caption, mb::OK);
}

}  // namespace suite
