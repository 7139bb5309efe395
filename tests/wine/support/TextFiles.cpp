// Text files shared with the programs under test.
#include "tests/wine/support/TextFiles.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace suite {
namespace wine {

// Streaming rdbuf() copies every byte until end of file. Binary mode keeps CR LF pairs as they
// are. A file that failed to open yields no bytes, so the result is "".
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool AppendLine(const std::string& path, const std::string& text) {
  // OPEN_ALWAYS creates a missing file, and FILE_APPEND_DATA puts each write at the end. Both
  // sharing flags let the other side keep its own handle open.
  HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The newline is joined to the text first so both go out in a single WriteFile.
  std::string line = text + "\n";
  DWORD written = 0;
  BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  // A short write counts as a failure too.
  return ok && written == line.size();
}

}  // namespace wine
}  // namespace suite
