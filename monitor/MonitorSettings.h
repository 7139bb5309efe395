// The blocked-beam monitor's settings, read from bbmcfg.txt.
#pragma once

#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace suite {

class CMonitorSettings {
 public:
  static constexpr const char* kFileName = "bbmcfg.txt";

  explicit CMonitorSettings(IFileSystem& files);
  virtual ~CMonitorSettings();

  // Reads bbmcfg.txt from the current directory. True when the file was read
  // to its end; false when it cannot be opened (values unchanged) or a read
  // fails midway (the values read so far stay).
  virtual bool Load();
  virtual std::int32_t GetPollingInterval() const;
  virtual std::int32_t GetContiguousBeams() const;
  virtual bool GetLiveUpdate() const;
  virtual bool GetAutomaticReset() const;

  // One line of the file, its line ending removed, applied to the settings.
  void ApplyLine(const std::string& line);

 private:
  void SetDefaults();

  IFileSystem& files_;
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
