// Reading and rewriting key=value text files.
#include "common/KeyValueFile.h"

#include <utility>

#include "platform/LineReader.h"

namespace suite {

namespace {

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

CKeyValueFile::CKeyValueFile(IFileSystem& files) : m_files(files) {}

CKeyValueFile::~CKeyValueFile() = default;

CKeyValueFile::Found CKeyValueFile::GetValue(const std::string& fileName, const std::string& key,
                                             std::string& value) {
  ScopedFile file(m_files, m_files.OpenRead(fileName));
  if (!file) return Found::NO_FILE;
  LineReader reader(m_files, file.Get(), true);
  std::string line;
  Found found = Found::NO_KEY;
  LineReader::Result result = LineReader::Result::END;
  while ((result = reader.Next(line)) == LineReader::Result::LINE) {
    if (line.find(key) == std::string::npos) continue;
    std::string token;
    if (SecondToken(line, token)) {
      value = std::move(token);
      found = Found::VALUE;
    } else {
      found = Found::NO_VALUE;
    }
    break;
  }
  if (result == LineReader::Result::READ_ERROR) found = Found::UNREADABLE;
  return found;
}

CKeyValueFile::Saved CKeyValueFile::SetValue(const std::string& fileName, const std::string& key,
                                             const std::string& valueText) {
  ScopedFile source(m_files, m_files.OpenRead(fileName));
  if (!source) return Saved::NO_FILE;
  ScopedFile temp(m_files, m_files.CreateWrite(TEMP_FILE_NAME));
  if (!temp) return Saved::NO_TEMP_FILE;

  LineReader reader(m_files, source.Get(), true);
  std::string line;
  LineReader::Result result = LineReader::Result::END;
  bool written = true;
  while (written && (result = reader.Next(line)) == LineReader::Result::LINE) {
    if (line.find(key) != std::string::npos) {
      line = KeyPart(line) + "=" + valueText + "\r\n";
    } else if (line == "\n") {
      line = "\r\n";
    }
    written = m_files.Write(temp.Get(), line.data(), line.size()).Ok();
  }
  // Both are closed before the copy may take the original's place.
  source.Reset();
  temp.Reset();

  if (!written || result == LineReader::Result::READ_ERROR) {
    // The original is untouched; the half-written copy goes.
    static_cast<void>(m_files.Delete(TEMP_FILE_NAME));
    return written ? Saved::READ_FAILED : Saved::WRITE_FAILED;
  }
  if (m_files.Replace(TEMP_FILE_NAME, fileName)) return Saved::SAVED;
  if (m_files.Copy(TEMP_FILE_NAME, fileName, false)) {
    static_cast<void>(m_files.Delete(TEMP_FILE_NAME));  // the copy is in place: a leftover is harmless
    return Saved::SAVED;
  }
  // "temp.098" still holds the complete new content.
  return Saved::NOT_REPLACED;
}

}  // namespace suite
