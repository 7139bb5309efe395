// Reads a file through the files port as lines of any length.
#include "platform/LineReader.h"

#include <utility>

namespace suite {

LineReader::LineReader(IFileSystem& files, FileHandle file, bool loneCrEndsLine, std::size_t chunk)
    : m_files(files), m_hFile(file), m_bLoneCrEndsLine(loneCrEndsLine), m_buffer(chunk == 0 ? 1 : chunk) {}

// Makes at least one more byte available; false at the end or on an error.
bool LineReader::Fill() {
  if (m_nBegin < m_nEnd) return true;
  if (!m_strCarried.empty()) {
    // Bytes handed back come first.
    if (m_strCarried.size() > m_buffer.size()) m_buffer.resize(m_strCarried.size());
    m_strCarried.copy(m_buffer.data(), m_strCarried.size());
    m_nBegin = 0;
    m_nEnd = m_strCarried.size();
    m_strCarried.clear();
    return true;
  }
  if (m_bFailed || m_bEnded) return false;
  std::size_t got = 0;
  m_nBegin = m_nEnd = 0;
  if (!m_files.Read(m_hFile, m_buffer.data(), m_buffer.size(), &got)) {
    m_bFailed = true;
    return false;
  }
  if (got == 0) {
    m_bEnded = true;
    return false;
  }
  m_nEnd = got;
  return true;
}

void LineReader::PutBack(std::size_t crs) {
  if (crs == 0) return;
  m_strCarried = std::string(crs, '\r') + m_strCarried +
                 std::string(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_nBegin),
                             m_buffer.begin() + static_cast<std::ptrdiff_t>(m_nEnd));
  m_nBegin = m_nEnd = 0;
}

LineReader::Result LineReader::Next(std::string& line) {
  line.clear();
  // CRs met after the text of the line, held until the byte after them
  // tells what they are: a run of CRs that an LF ends is one line ending
  // with that LF (CR LF, and the CR CR LF that converting line endings
  // twice leaves); otherwise the first CR ends the line alone and the
  // others start the lines after it.
  std::size_t crs = 0;
  while (Fill()) {
    if (crs > 0) {
      char next = m_buffer[m_nBegin];
      if (next == '\r') {
        ++crs;
        ++m_nBegin;
        continue;
      }
      if (next == '\n') {
        line.append(crs, '\r');
        line.push_back('\n');
        ++m_nBegin;
      } else {
        line.push_back('\r');
        PutBack(crs - 1);
      }
      return Result::LINE;
    }
    std::size_t i = m_nBegin;
    while (i < m_nEnd && m_buffer[i] != '\n' && !(m_bLoneCrEndsLine && m_buffer[i] == '\r')) ++i;
    if (i < m_nEnd) {
      line.append(m_buffer.data() + m_nBegin, i - m_nBegin);
      m_nBegin = i + 1;
      if (m_buffer[i] == '\n') {
        line.push_back('\n');
        return Result::LINE;
      }
      crs = 1;
      continue;
    }
    line.append(m_buffer.data() + m_nBegin, m_nEnd - m_nBegin);
    m_nBegin = m_nEnd;
  }
  if (m_bFailed) {
    line.clear();
    return Result::READ_ERROR;
  }
  if (crs > 0) {
    // The file ends in CRs: the first ends this line, the others follow.
    line.push_back('\r');
    PutBack(crs - 1);
  }
  return line.empty() ? Result::END : Result::LINE;
}

}  // namespace suite
