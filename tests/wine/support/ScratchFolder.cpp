// A scratch working folder for the programs under test.
#include "tests/wine/support/ScratchFolder.h"

#include <cstring>
#include <fstream>

#include "tests/wine/support/TextFiles.h"

namespace suite {
namespace wine {

namespace {
// Ended by name in the destructor, whatever folder their processes run from.
const char* const PROGRAMS_RUN[] = {"launcher.exe", "lumwatch.exe", "6150beep.exe"};
}  // namespace

ScratchFolder::ScratchFolder() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  char dir[MAX_PATH];
  // With 0 as the unique number, GetTempFileNameA creates an empty file of a new name; it is
  // deleted so that the name can be made a folder.
  GetTempFileNameA(temp, "lch", 0, dir);
  DeleteFileA(dir);
  CreateDirectoryA(dir, nullptr);
  m_strPath = dir;
  char previous[MAX_PATH];
  GetCurrentDirectoryA(sizeof previous, previous);
  m_strPrevious = previous;
  // The earlier current directory is saved first so the destructor can return to it.
  SetCurrentDirectoryA(dir);
}

ScratchFolder::~ScratchFolder() {
  // The programs are ended before their files are deleted, since the executable of a running
  // program cannot be deleted.
  for (const char* name : PROGRAMS_RUN) EndAll(name);
  for (HANDLE child : m_children) {
    WaitForSingleObject(child, 5000);
    CloseHandle(child);
  }
  // The scratch folder stops being the current directory first, since a directory in use as the
  // current one cannot be removed.
  SetCurrentDirectoryA(m_strPrevious.c_str());
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((m_strPath + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      DeleteFileA((m_strPath + "\\" + data.cFileName).c_str());
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(m_strPath.c_str());
}

bool ScratchFolder::CopyProgram(const std::string& name, const std::string& as) {
  // An empty as keeps the program's own name; an existing copy is overwritten.
  std::string target = m_strPath + "\\" + (as.empty() ? name : as);
  return CopyFileA(ProgramPath(name).c_str(), target.c_str(), FALSE) != FALSE;
}

void ScratchFolder::Write(const std::string& name, const std::string& content) {
  // Binary mode writes content byte for byte, without turning \n into \r\n.
  std::ofstream(m_strPath + "\\" + name, std::ios::binary) << content;
}

std::string ScratchFolder::Read(const std::string& name) const { return ReadText(m_strPath + "\\" + name); }

bool ScratchFolder::Exists(const std::string& name) const {
  return GetFileAttributesA((m_strPath + "\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Child ScratchFolder::Start(const std::string& program, const std::string& args) {
  std::string application = m_strPath + "\\" + program;
  // The program's path is quoted as the first argument, since the temporary folder's path may hold
  // spaces.
  std::string commandLine = "\"" + application + "\"" + (args.empty() ? "" : " " + args);
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info;
  std::memset(&info, 0, sizeof info);
  Child child;
  // CreateProcessA may write into the command line buffer, so a writable one is passed; the child
  // starts with the scratch folder as its current directory.
  if (CreateProcessA(application.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, m_strPath.c_str(),
                     &startup, &info)) {
    CloseHandle(info.hThread);
    child.process = info.hProcess;
    child.pid = info.dwProcessId;
    // The handle is shared by the returned Child and this list, which the destructor closes, so
    // the caller must not close it; on failure the Child stays null with pid 0.
    m_children.push_back(info.hProcess);
  }
  return child;
}

}  // namespace wine
}  // namespace suite
