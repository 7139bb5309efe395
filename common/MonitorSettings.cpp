// The blocked-beam monitor's settings, read from bbmcfg.txt.
#include "common/MonitorSettings.h"

#include <cstdint>
#include <limits>

#include "platform/AsciiCase.h"
#include "platform/LineReader.h"

namespace suite {

namespace {

constexpr std::int32_t MINIMUM = 1;
constexpr std::int32_t MAXIMUM = 99;

std::int32_t Limit(std::int32_t value) { return value < MINIMUM ? MINIMUM : (value > MAXIMUM ? MAXIMUM : value); }

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::int32_t ParseDecimal(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate as a magnitude and stop growing once past the range.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                      : std::numeric_limits<std::int32_t>::max();
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) magnitude = limit;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

CMonitorSettings::CMonitorSettings(IFileSystem& files) : m_files(files) { SetDefaults(); }

CMonitorSettings::~CMonitorSettings() = default;

void CMonitorSettings::SetDefaults() {
  m_nPollingInterval = 1;
  m_nContiguousBeams = 1;
  m_bLiveUpdate = false;
  m_bAutomaticReset = false;
}

bool CMonitorSettings::Load() {
  ScopedFile file(m_files, m_files.OpenRead(FILE_NAME));
  if (!file) return false;
  SetDefaults();
  // A lone CR ends a line as LF and CR LF do, as the configurator reads
  // the same file: a file saved with CR endings then gives all its keys,
  // not only the first with the rest taken as trailing text of its value.
  LineReader reader(m_files, file.Get(), true);
  std::string line;
  LineReader::Result result;
  while ((result = reader.Next(line)) == LineReader::Result::LINE) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ApplyLine(line);
  }
  return result == LineReader::Result::END;
}

void CMonitorSettings::ApplyLine(const std::string& text) {
  std::string line = text;
  for (char& c : line) c = AsciiLower(c);
  if (line.empty() || line[0] == ';') return;

  std::size_t equals = line.find('=');
  if (equals == std::string::npos) return;
  // Trailing spaces of the key go, looking back no further than the second
  // character: a one-character key counts as empty.
  std::size_t keyEnd = 0;
  for (std::size_t p = equals; p-- > 1;) {
    if (line[p] != ' ') {
      keyEnd = p + 1;
      break;
    }
  }
  if (keyEnd == 0) return;
  std::string key = line.substr(0, keyEnd);

  // Spaces after "=" are skipped, but never the last character of the line.
  std::size_t valueStart = equals + 1;
  if (valueStart >= line.size()) return;
  while (valueStart + 1 < line.size() && line[valueStart] == ' ') ++valueStart;
  std::int32_t number = ParseDecimal(line.substr(valueStart));

  auto startsWith = [&key](const char* name) {
    return key.compare(0, std::char_traits<char>::length(name), name) == 0;
  };
  if (startsWith("polling")) {
    m_nPollingInterval = Limit(number);
  } else if (startsWith("contiguous")) {
    m_nContiguousBeams = Limit(number);
  } else if (startsWith("live")) {
    m_bLiveUpdate = number >= 1;
  } else if (startsWith("automatic")) {
    m_bAutomaticReset = number >= 1;
  }
}

std::int32_t CMonitorSettings::GetPollingInterval() const { return m_nPollingInterval; }
std::int32_t CMonitorSettings::GetContiguousBeams() const { return m_nContiguousBeams; }
bool CMonitorSettings::GetLiveUpdate() const { return m_bLiveUpdate; }
bool CMonitorSettings::GetAutomaticReset() const { return m_bAutomaticReset; }

}  // namespace suite
