// Stand-in for the onboard-beeper program 6150beep.exe, used by tests and
// demos. Started with no arguments, like the real one, it
//  - reads "Beep mode", "Beep Duration" and "Beep Frequency" from
//    Beepcfg.txt in its current directory,
//  - appends what it read to 6150beep.log there (one block per run:
//    "run pid=<id> cmdline=<command line>", then "<key>=<value>" lines,
//    the value trimmed, or "<key> missing"),
//  - and ends after the time that 6150beep.run there gives
//    ("Run ms= <milliseconds>"; negative: it runs until it is ended;
//    1000 ms when the file or the key is missing).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The value of the first line holding key, as the suite's settings files
// are read: the text after the first "=" up to the next "=" or the line end.
bool ReadValue(const char* fileName, const std::string& key, std::string& value) {
  std::FILE* file = std::fopen(fileName, "rb");
  if (file == nullptr) return false;
  std::string content;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  std::fclose(file);
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    if (line.find(key) == std::string::npos) continue;
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    std::size_t from = line.find_first_not_of('=', equals);
    if (from == std::string::npos) return false;
    value = line.substr(from, line.find('=', from) - from);
    std::size_t first = value.find_first_not_of(" \t");
    std::size_t last = value.find_last_not_of(" \t\r");
    value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    return true;
  }
  return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::string log = "run pid=" + std::to_string(GetCurrentProcessId()) + " cmdline=" + GetCommandLineA() + "\r\n";
  for (const char* key : {"Beep mode", "Beep Duration", "Beep Frequency"}) {
    std::string value;
    if (ReadValue("Beepcfg.txt", key, value)) {
      log += std::string(key) + "=" + value + "\r\n";
    } else {
      log += std::string(key) + " missing\r\n";
    }
  }
  if (std::FILE* out = std::fopen("6150beep.log", "ab")) {
    std::fwrite(log.data(), 1, log.size(), out);
    std::fclose(out);
  }

  long runMs = 1000;
  std::string text;
  if (ReadValue("6150beep.run", "Run ms", text)) runMs = std::strtol(text.c_str(), nullptr, 10);
  if (runMs < 0) {
    for (;;) Sleep(INFINITE);
  }
  Sleep(static_cast<DWORD>(runMs));
  return 0;
}
