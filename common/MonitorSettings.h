// The blocked-beam monitor's settings, read from bbmcfg.txt as the monitor
// reads them; beamview's report reads them the same way.
#pragma once

#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace suite {

// The monitor reads bbmcfg.txt with its own parser, not with CKeyValueFile
// (which the configurator uses to edit the same file), because the monitor
// reads the file in a way of its own that a shared parser would change:
// - keys are matched without regard to case and by their start ("polling"
//   takes "Polling Interval" and "POLLING"), spaces before "=" do not count,
//   and lines starting with ";" are comments. CKeyValueFile finds a key as a
//   case-sensitive substring anywhere in a line.
// - values are decimal numbers as strtol reads them, limited to 1..99 or
//   taken as a flag; CKeyValueFile hands back the raw value text.
// - a file that cannot be opened leaves the defaults, silently: the monitor
//   runs unattended, where CKeyValueFile would show a box.
// - the whole file is read once; CKeyValueFile opens the file once per key.
//   Both end a line at LF, CR LF and a lone CR, so that they read the same
//   lines from the same file.
class CMonitorSettings {
 public:
  static constexpr const char* FILE_NAME = "bbmcfg.txt";

  explicit CMonitorSettings(IFileSystem& files);
  ~CMonitorSettings();

  // Reads bbmcfg.txt from the current directory. True when the file was read
  // to its end; false when it cannot be opened (values unchanged) or a read
  // fails midway (the values read so far stay).
  bool Load();
  std::int32_t GetPollingInterval() const;
  std::int32_t GetContiguousBeams() const;
  bool GetLiveUpdate() const;
  bool GetAutomaticReset() const;

  // One line of the file, its line ending removed, applied to the settings.
  void ApplyLine(const std::string& line);

 private:
  void SetDefaults();

  IFileSystem& m_files;
  std::int32_t m_nPollingInterval;
  std::int32_t m_nContiguousBeams;
  bool m_bLiveUpdate;
  bool m_bAutomaticReset;
};

// Decimal text to a number as strtol reads it: leading white space, a sign,
// digits up to the first other character; no digits give 0, and numbers
// beyond the 32-bit range give the nearest limit.
std::int32_t ParseDecimal(const std::string& text);

}  // namespace suite
