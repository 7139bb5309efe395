// Reading and rewriting key=value text files.
#include "common/KeyValueFile.h"

#include <utility>

#include "platform/LineReader.h"

namespace suite {

namespace {

const char* const SET_VALUE_OPEN_ERROR = "Error opening %s.";
const char* const TEMP_OPEN_ERROR = "Error opening temp file.";
// A rewrite that could not be completed; the original file is kept.
const char* const READ_ERROR = "Error reading %s.";
const char* const WRITE_ERROR = "Error writing %s.";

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
    : m_files(files), m_desktop(desktop), m_strOpenErrorFormat(std::move(openErrorFormat)) {}

CKeyValueFile::~CKeyValueFile() = default;

void CKeyValueFile::Box(const std::string& format, const std::string& fileName) {
  std::string text = format;
  std::size_t slot = text.find("%s");
  if (slot != std::string::npos) text.replace(slot, 2, fileName);
  m_desktop.ShowMessageBox(NO_HANDLE, text, nullptr, mb::OK);
}

int CKeyValueFile::GetValue(const std::string& fileName, const std::string& key, std::string& value, Miss* miss) {
  if (miss != nullptr) *miss = Miss::NONE;
  OsHandle file = m_files.OpenRead(fileName);
  if (file == NO_HANDLE) {
    Box(m_strOpenErrorFormat, fileName);
    if (miss != nullptr) *miss = Miss::OPEN;
    return 0;
  }
  LineReader reader(m_files, file, true);
  std::string line;
  int length = 0;
  LineReader::Result result = LineReader::Result::END;
  // A read error ends the search as the end of the file does; miss tells them apart.
  while ((result = reader.Next(line)) == LineReader::Result::LINE) {
    if (line.find(key) == std::string::npos) continue;
    std::string token;
    if (SecondToken(line, token)) {
      value = std::move(token);
      length = static_cast<int>(value.size());
    }
    break;
  }
  if (result == LineReader::Result::READ_ERROR && miss != nullptr) *miss = Miss::READ;
  m_files.Close(file);
  return length;
}

bool CKeyValueFile::SetValue(const std::string& fileName, const std::string& key, const std::string& valueText) {
  OsHandle source = m_files.OpenRead(fileName);
  if (source == NO_HANDLE) {
    Box(SET_VALUE_OPEN_ERROR, fileName);
    return false;
  }
  OsHandle temp = m_files.CreateWrite(TEMP_FILE_NAME);
  if (temp == NO_HANDLE) {
    Box(TEMP_OPEN_ERROR, fileName);
    m_files.Close(source);
    return false;
  }

  LineReader reader(m_files, source, true);
  std::string line;
  LineReader::Result result = LineReader::Result::END;
  bool written = true;
  while (written && (result = reader.Next(line)) == LineReader::Result::LINE) {
    if (line.find(key) != std::string::npos) {
      line = KeyPart(line) + "=" + valueText + "\r\n";
    } else if (line == "\n") {
      line = "\r\n";
    }
    written = m_files.Write(temp, line.data(), line.size());
  }
  m_files.Close(source);
  m_files.Close(temp);

  if (!written || result == LineReader::Result::READ_ERROR) {
    // The original is untouched; the half-written copy goes.
    m_files.Delete(TEMP_FILE_NAME);
    Box(written ? READ_ERROR : WRITE_ERROR, fileName);
    return false;
  }
  if (m_files.Replace(TEMP_FILE_NAME, fileName)) return true;
  if (m_files.Copy(TEMP_FILE_NAME, fileName, false)) {
    m_files.Delete(TEMP_FILE_NAME);
    return true;
  }
  // "temp.098" still holds the complete new content.
  Box(WRITE_ERROR, fileName);
  return false;
}

}  // namespace suite
