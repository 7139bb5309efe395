// Reading and rewriting key=value text files.
#include "common/KeyValueFile.h"

#include <utility>


namespace suite {

namespace {

const char* const kSetValueOpenError = "Error opening %s.";
const char* const kTempOpenError = "Error opening temp file.";
// A rewrite that could not be completed; the original file is kept.
const char* const kReadError = "Error reading %s.";
const char* const kWriteError = "Error writing %s.";

// The second token of the line split at "=" the way strtok splits it: runs
// of "=" are one separator and leading ones are skipped. False when the line
// has no second token.
bool SecondToken(const std::string& line, std::string& token) {
  std::size_t first = line.find_first_not_of('=');
  if (first == std::string::npos) return false;
  std::size_t afterFirst = line.find('=', first);
  if (afterFirst == std::string::npos) return false;
  std::size_t second = line.find_first_not_of('=', afterFirst);
  if (second == std::string::npos) return false;
  std::size_t end = line.find('=', second);
  token = line.substr(second, end == std::string::npos ? std::string::npos : end - second);
  return true;
}

// The text before the first "="; for a line without one, the line without
// its line ending, so that the key keeps its own line.
std::string KeyPart(const std::string& line) {
  std::size_t equals = line.find('=');
  if (equals != std::string::npos) return line.substr(0, equals);
  std::size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') --end;
  if (end > 0 && line[end - 1] == '\r') --end;
  return line.substr(0, end);
}

}  // namespace

CKeyValueFile::CKeyValueFile(IFileSystem& files, IDesktop& desktop, std::string openErrorFormat)
    : files_(files), desktop_(desktop), openErrorFormat_(std::move(openErrorFormat)) {}

CKeyValueFile::~CKeyValueFile() = default;

void CKeyValueFile::Box(const std::string& format, const std::string& fileName) {
  std::string text = format;
  std::size_t slot = text.find("%s");
  if (slot != std::string::npos) text.replace(slot, 2, fileName);
  desktop_.ShowMessageBox(kNoHandle, text, nullptr, mb::kOk);
}

int CKeyValueFile::GetValue(const std::string& fileName, const std::string& key, std::string& value, Miss* miss) {
  if (miss != nullptr) *miss = Miss::kNone;
  OsHandle file = files_.OpenRead(fileName);
  if (file == kNoHandle) {
    Box(openErrorFormat_, fileName);
    if (miss != nullptr) *miss = Miss::kOpen;
    return 0;
  }
  LineReader reader(files_, file, true);
  std::string line;
  int length = 0;
  LineReader::Result result = LineReader::Result::kEnd;
  // A read error ends the search as the end of the file does; miss tells them apart.
  while ((result = reader.Next(line)) == LineReader::Result::kLine) {
    if (line.find(key) == std::string::npos) continue;
    std::string token;
    if (SecondToken(line, token)) {
      value = std::move(token);
      length = static_cast<int>(value.size());
    }
    break;
  }
  if (result == LineReader::Result::kError && miss != nullptr) *miss = Miss::kRead;
  files_.Close(file);
  return length;
}

bool CKeyValueFile::SetValue(const std::string& fileName, const std::string& key, const std::string& valueText) {
  OsHandle source = files_.OpenRead(fileName);
  if (source == kNoHandle) {
    Box(kSetValueOpenError, fileName);
    return false;
  }
  OsHandle temp = files_.CreateWrite(kTempFileName);
  if (temp == kNoHandle) {
    Box(kTempOpenError, fileName);
    files_.Close(source);
    return false;
  }

  LineReader reader(files_, source, true);
  std::string line;
  LineReader::Result result = LineReader::Result::kEnd;
  bool written = true;
  while (written && (result = reader.Next(line)) == LineReader::Result::kLine) {
    if (line.find(key) != std::string::npos) {
      line = KeyPart(line) + "=" + valueText + "\r\n";
    } else if (line == "\n") {
      line = "\r\n";
    }
    written = files_.Write(temp, line.data(), line.size());
  }
  files_.Close(source);
  files_.Close(temp);

  if (!written || result == LineReader::Result::kError) {
    // The original is untouched; the half-written copy goes.
    files_.Delete(kTempFileName);
    Box(written ? kReadError : kWriteError, fileName);
    return false;
  }
  if (files_.Replace(kTempFileName, fileName)) return true;
  if (files_.Copy(kTempFileName, fileName, false)) {
    files_.Delete(kTempFileName);
    return true;
  }
  // "temp.098" still holds the complete new content.
  Box(kWriteError, fileName);
  return false;
}

CKeyValueLineReader::CKeyValueLineReader(IFileSystem& files, OsHandle handle)
    : m_reader(files, handle, true, 1) {}

CKeyValueLineReader::~CKeyValueLineReader() = default;

int CKeyValueLineReader::ReadLine(std::string& line) {
  if (m_reader.Next(line) != LineReader::Result::kLine) return 0;
  return static_cast<int>(line.size());
}

}  // namespace suite
