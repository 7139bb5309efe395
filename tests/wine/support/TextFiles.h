// Whole-text reads and line appends on files that a program under test, a
// simulator or a stand-in shares with the test program.
#pragma once

#include <string>

namespace suite {
namespace wine {

// The file's bytes; "" when it cannot be read.
std::string ReadText(const std::string& path);
// Appends text and a newline in one write, sharing the file with its reader.
bool AppendLine(const std::string& path, const std::string& text);

}  // namespace wine
}  // namespace suite
