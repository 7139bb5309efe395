// A scratch working folder for the programs under test.
#include "tests/wine/support/ScratchFolder.h"

#include <cstring>
#include <fstream>

#include "tests/wine/support/TextFiles.h"

namespace suite {
namespace wine {

namespace {
const char* const kProgramsRun[] = {"launcher.exe", "lumwatch.exe", "6150beep.exe"};
}  // namespace

ScratchFolder::ScratchFolder() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  char dir[MAX_PATH];
  GetTempFileNameA(temp, "lch", 0, dir);
  DeleteFileA(dir);
  CreateDirectoryA(dir, nullptr);
  path_ = dir;
  char previous[MAX_PATH];
  GetCurrentDirectoryA(sizeof previous, previous);
  previous_ = previous;
  SetCurrentDirectoryA(dir);
}

ScratchFolder::~ScratchFolder() {
  for (const char* name : kProgramsRun) EndAll(name);
  for (HANDLE child : children_) {
    WaitForSingleObject(child, 5000);
    CloseHandle(child);
  }
  SetCurrentDirectoryA(previous_.c_str());
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((path_ + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      DeleteFileA((path_ + "\\" + data.cFileName).c_str());
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(path_.c_str());
}

bool ScratchFolder::CopyProgram(const std::string& name, const std::string& as) {
  std::string target = path_ + "\\" + (as.empty() ? name : as);
  return CopyFileA((ProgramFolder() + "\\" + name).c_str(), target.c_str(), FALSE) != FALSE;
}

void ScratchFolder::Write(const std::string& name, const std::string& content) {
  std::ofstream(path_ + "\\" + name, std::ios::binary) << content;
}

std::string ScratchFolder::Read(const std::string& name) const { return ReadText(path_ + "\\" + name); }

bool ScratchFolder::Exists(const std::string& name) const {
  return GetFileAttributesA((path_ + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Child ScratchFolder::Start(const std::string& program, const std::string& args) {
  std::string application = path_ + "\\" + program;
  std::string commandLine = "\"" + application + "\"" + (args.empty() ? "" : " " + args);
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info;
  std::memset(&info, 0, sizeof info);
  Child child;
  if (CreateProcessA(application.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, path_.c_str(),
                     &startup, &info)) {
    CloseHandle(info.hThread);
    child.process = info.hProcess;
    child.pid = info.dwProcessId;
    children_.push_back(info.hProcess);
  }
  return child;
}

}  // namespace wine
}  // namespace suite
