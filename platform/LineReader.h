// Reads a file through the files port as lines of any length.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace suite {

// A line is the bytes up to and including its LF. With loneCrEndsLine a CR
// that is not followed by LF ends a line too (files saved with old Mac line
// endings), and a run of CRs followed by LF (CR CR LF: line endings
// converted twice) is one line ending; otherwise CR is an ordinary byte, as
// NUL always is. Text after the last line ending is delivered as a final
// line, so nothing of a file is ever dropped. The reader does not own the
// handle.
class LineReader {
 public:
  enum class Result { LINE, END, READ_ERROR };

  // chunk is the number of bytes asked of the system per read; 1 keeps the
  // file position right after each line, except for the bytes read past a
  // lone CR to tell that it was one, which this reader keeps for its next
  // line: a pass over a file is one reader.
  LineReader(IFileSystem& files, FileHandle file, bool loneCrEndsLine, std::size_t chunk = 4096);

  // On LINE, line holds the line. On END and READ_ERROR it is empty.
  Result Next(std::string& line);

 private:
  bool Fill();
  // Hands `crs` CRs back, to be delivered again before the unread bytes.
  void PutBack(std::size_t crs);

  IFileSystem& m_files;
  FileHandle m_hFile;
  bool m_bLoneCrEndsLine;
  std::vector<char> m_buffer;
  std::string m_strCarried;
  std::size_t m_nBegin = 0;
  std::size_t m_nEnd = 0;
  bool m_bFailed = false;
  bool m_bEnded = false;
};

}  // namespace suite
