// Fuzz target: the monitor's settings file with arbitrary contents. The
// file is read twice, once as the system delivers it whole and once a byte
// per read: both must give the same settings, each within its range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/MonitorSettings.h"
#include "platform/sim/SimFileSystem.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

struct Loaded {
  bool ok;
  std::int32_t interval;
  std::int32_t contiguous;
  bool live;
  bool reset;
};

Loaded Load(const std::string& content, std::size_t chunk) {
  suite::SimFileSystem files;
  files.Put(suite::CMonitorSettings::FILE_NAME, content);
  files.SetMaxReadChunk(chunk);
  suite::CMonitorSettings settings(files);
  Loaded loaded{settings.Load(), settings.GetPollingInterval(), settings.GetContiguousBeams(),
                settings.GetLiveUpdate(), settings.GetAutomaticReset()};
  FUZZ_CHECK(files.OpenHandles() == 0);
  FUZZ_CHECK(files.Content(suite::CMonitorSettings::FILE_NAME) == content);
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const Loaded whole = Load(content, 0);
  FUZZ_CHECK(whole.ok);
  FUZZ_CHECK(whole.interval >= 1 && whole.interval <= 99);
  FUZZ_CHECK(whole.contiguous >= 1 && whole.contiguous <= 99);
  const Loaded bytewise = Load(content, 1);
  FUZZ_CHECK(bytewise.ok == whole.ok && bytewise.interval == whole.interval &&
             bytewise.contiguous == whole.contiguous && bytewise.live == whole.live &&
             bytewise.reset == whole.reset);
  return 0;
}
