// Fuzz target: "default.cal" with arbitrary contents, as the loader reads
// its calibration values into a touch screen's registry key. Every number
// it writes must be the one the file gives, read as strtoul reads base-16
// text on a 32-bit system; a key with no number is left alone.
//
// Input: flags (bit 0: a USB screen, else a serial one; bit 1: the driver
// has not written the value the loader waits for), the failing registry
// call (low 3 bits: which kind, 6 and 7 none; high bits: which call, from
// 1), then the file's contents.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/KeyValueFile.h"
#include "loader/DefaultConfigValues.h"
#include "loader/DefaultConfigWriter.h"
#include "platform/Platform.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimVersionSource.h"
#include "tests/fuzz/FuzzInput.h"

namespace suite {
namespace {

const std::string SERIAL_SCREEN = "SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL\\s0";
const std::string USB_SCREEN = "SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41\\u0";
const std::string HID_INSTANCE = "SYSTEM\\CurrentControlSet\\Enum\\HID\\Vid_7f3d&PID_0a41\\h0\\Device Parameters";

// The C library's reading of base-16 text, cut to 32 bits as strtoul does
// where long is 32 bits: too large a magnitude gives 0xFFFFFFFF, a negative
// one is negated modulo 2^32. False when no digit is read.
bool LibraryHex(const std::string& text, std::uint32_t* value) {
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const unsigned long long raw = std::strtoull(start, &end, 16);
  if (end == start) return false;
  if (errno == ERANGE) {
    *value = 0xFFFFFFFFu;
    return true;
  }
  const char* p = start;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const bool negative = *p == '-';
  const unsigned long long magnitude = negative ? 0ull - raw : raw;
  if (magnitude > 0xFFFFFFFFull) {
    *value = 0xFFFFFFFFu;
  } else {
    *value = negative ? 0u - static_cast<std::uint32_t>(magnitude) : static_cast<std::uint32_t>(magnitude);
  }
  return true;
}

void CheckParseHex(const std::string& text) {
  std::uint32_t ours = 0;
  std::uint32_t library = 0;
  const bool parsed = CDefaultConfigWriter::ParseHex(text, &ours);
  FUZZ_CHECK(parsed == LibraryHex(text, &library));
  if (parsed) FUZZ_CHECK(ours == library);
}

}  // namespace
}  // namespace suite

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace suite;
  FuzzInput input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::uint8_t fault = input.Byte();
  const std::string content = input.Rest();

  CheckParseHex(content);
  for (std::size_t start = 0; start < content.size();) {
    std::size_t end = content.find('\n', start);
    end = end == std::string::npos ? content.size() : end + 1;
    const std::string line = content.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) CheckParseHex(line.substr(equals + 1));
    start = end;
  }

  SimRegistry registry;
  SimFileSystem files;
  SimClock clock;
  SimDesktop desktop;
  SimVersionSource version;
  Platform platform{files, clock, desktop, desktop};
  const bool usb = (flags & 1) != 0;
  const std::string screen = usb ? USB_SCREEN : SERIAL_SCREEN;
  registry.CreateKey(screen + "\\Control");
  registry.CreateKey(screen + "\\Device Parameters");
  if (!(flags & 2)) registry.PutDword(screen + "\\Device Parameters", usb ? "QuickTouchDx" : "BeepFlag", 7);
  if (usb) registry.PutDword(HID_INSTANCE, "BeepFlag", 1);
  const std::string calPath = CDefaultConfigWriter::DefaultCalPath(desktop.windowsFolder);
  files.Put(calPath, content);
  const bool failing = (fault & 7) < static_cast<int>(RegistryOp::COUNT);
  if (failing) registry.FailCall(static_cast<RegistryOp>(fault & 7), 1 + (fault >> 3));

  const std::uint64_t start = clock.Elapsed();
  std::string report;
  {
    CDefaultConfigWriter writer(platform, registry, version);
    writer.WriteDefaults(screen);
    if (!writer.Report().Empty()) report = writer.Report().Text();
  }
  // While a screen is written only the fixed boxes show; the rest
  // waits for the run's summary.
  for (const SimDesktop::Box& box : desktop.boxes) {
    FUZZ_CHECK(box.text == "Error opening default.cal" || box.text == "Error opening " + calPath + "." ||
               box.text == "Error updating HID registry entry");
  }
  FUZZ_CHECK(clock.Elapsed() - start <= CDefaultConfigWriter::KEY_WAIT_MS + CDefaultConfigWriter::VALUE_WAIT_MS +
                                            CDefaultConfigWriter::HID_VALUE_WAIT_MS +
                                            3 * CDefaultConfigWriter::POLL_MS);
  FUZZ_CHECK(registry.OpenHandles().empty());
  FUZZ_CHECK(files.OpenHandles() == 0);
  FUZZ_CHECK(files.Content(calPath) == content);

  // Each calibration value written holds the file's number for its key. The
  // report names only a key whose text holds no number: a missing key, or
  // one with a number, never.
  CKeyValueFile cal(files);
  for (const DefaultValue& value : usb ? UsbValueList() : SerialValueList()) {
    if (value.calibrationKey == nullptr) continue;
    std::string found;
    std::uint32_t parsed = 0;
    const bool named =
        report.find(std::string(value.name) + " (" + value.calibrationKey + ")") != std::string::npos;
    if (cal.GetValue(calPath, value.calibrationKey, found) != CKeyValueFile::Found::VALUE ||
        LibraryHex(found, &parsed)) {
      FUZZ_CHECK(!named);
    }
    for (const SimRegistry::Write& write : registry.Writes()) {
      if (write.name != value.name || write.path.find(screen) != 0) continue;
      std::string text;
      std::uint32_t number = 0;
      FUZZ_CHECK(cal.GetValue(calPath, value.calibrationKey, text) == CKeyValueFile::Found::VALUE);
      FUZZ_CHECK(LibraryHex(text, &number));
      FUZZ_CHECK(write.value.type == value.type && write.value.data == DwordBytes(number));
    }
  }
  return 0;
}
