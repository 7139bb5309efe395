// Reading and rewriting key=value text files (bbmcfg.txt, Beepcfg.txt, default.cal).
#pragma once

#include <string>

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
//   "=" characters) gives no value: GetValue finds NO_VALUE and stops there, as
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

  explicit CKeyValueFile(IFileSystem& files);
  ~CKeyValueFile();

  // What GetValue found. It shows nothing: the caller tells the user, in
  // its own words, when it has to.
  enum class Found {
    VALUE,       // the first line that holds the key has a value
    NO_FILE,     // the file could not be opened (it may be missing)
    NO_KEY,      // no line holds the key
    NO_VALUE,    // the first line that holds the key has no value part
    UNREADABLE,  // a read failed before a line holding the key was found
  };
  // What SetValue did. It shows nothing either.
  enum class Saved {
    SAVED,         // the file holds the new content
    NO_FILE,       // the file could not be opened; nothing changed
    NO_TEMP_FILE,  // "temp.098" could not be created; nothing changed
    READ_FAILED,   // a read of the file failed; it is kept as it was
    WRITE_FAILED,  // a write of "temp.098" failed; the file is kept as it was
    NOT_REPLACED,  // neither the rename nor the copy took; "temp.098" holds the new content
  };

  // The raw value of the first line that contains key (case-sensitive
  // substring), with leading blanks and line ending, in value on VALUE
  // (never empty); value is unchanged otherwise.
  Found GetValue(const std::string& fileName, const std::string& key, std::string& value);

  // Rewrites every line that contains key as the text before its first "=",
  // "=", valueText and CR LF; other lines stay (lone LF lines become CR LF).
  Saved SetValue(const std::string& fileName, const std::string& key, const std::string& valueText);

 private:
  IFileSystem& m_files;
};

}  // namespace suite
