// Reading and rewriting key=value text files (bbmcfg.txt, Beepcfg.txt, default.cal).
#pragma once

#include <string>

#include "platform/Desktop.h"
#include "platform/FileSystem.h"

namespace suite {

// A line is the bytes up to and including LF; the key is the text before
// the first "=", the value the text after it up to the next "=" or the end
// of the line, line ending included. Lines of any length are handled whole.
//
// Decisions the file format leaves open:
// - LF ends a line, and so does a CR that no LF follows: a file saved with
//   CR-only line endings is read and rewritten line by line, never as one
//   line whose rewrite would drop the settings after the key. A run of CRs
//   before an LF (CR CR LF, left by converting line endings twice) is one
//   line ending, so a rewrite never adds an empty line after the key.
// - Text after the last LF is a last line: GetValue finds keys in it and
//   SetValue writes it back unchanged (rewritten when it holds the key).
// - A matching line with no value part (no "=", or nothing after the
//   "=" characters) gives no value: GetValue returns 0 and stops there, as
//   the first line that holds the key is the key's line. SetValue gives such
//   a line a value: the line without its line ending, "=", the value, CR LF.
// - SetValue never leaves the settings lost: the original stays untouched
//   until "temp.098" holds the complete new content; the new content then
//   replaces it by a rename (a copy if renaming fails). A read or write
//   error abandons the rewrite and keeps the original. If even the copy
//   fails, "temp.098" is kept with the complete new content.
class CKeyValueFile {
 public:
  static constexpr const char* TEMP_FILE_NAME = "temp.098";
  // The configurator's and the loader's texts for a file GetValue cannot open.
  static constexpr const char* CONFIGURATOR_OPEN_ERROR = "GT - Error opening %s.";
  static constexpr const char* LOADER_OPEN_ERROR = "Error opening %s.";

  // openErrorFormat is the program's GetValue message; its %s takes the file name.
  CKeyValueFile(IFileSystem& files, IDesktop& desktop, std::string openErrorFormat);
  ~CKeyValueFile();

  // Why GetValue gave no value: the key has none (NONE), the file could not
  // be opened (OPEN: it may be missing), or a read failed before the key's
  // line was found (READ: the file is there but was not read whole).
  enum class Miss { NONE, OPEN, READ };

  // The raw value of the first line that contains key (case-sensitive
  // substring), with leading blanks and line ending. Returns its length, or 0
  // when the key has no value or the file cannot be opened (a box then says
  // so); value is then unchanged. miss, when given, tells why there was none.
  int GetValue(const std::string& fileName, const std::string& key, std::string& value, Miss* miss = nullptr);

  // Rewrites every line that contains key as the text before its first "=",
  // "=", valueText and CR LF; other lines stay (lone LF lines become CR LF).
  // True when the file now holds the new content; on false a box has said why.
  bool SetValue(const std::string& fileName, const std::string& key, const std::string& valueText);

 private:
  void Box(const std::string& format, const std::string& fileName);

  IFileSystem& m_files;
  IDesktop& m_desktop;
  std::string m_strOpenErrorFormat;
};

}  // namespace suite
