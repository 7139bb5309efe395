// A scratch working folder per test, holding copies of the programs under
// test and their files, and the processes started in it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/wine/support/Programs.h"

namespace suite {
namespace wine {

class ScratchFolder {
 public:
  // Creates an empty folder and makes it the current directory.
  ScratchFolder();
  // Ends every program the tests run (by name), then removes the folder.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return m_strPath; }
  // Copies a program into the folder: one of the programs under test as the
  // programs' build made it, or a stand-in from beside the test program
  // (see ProgramPath).
  bool CopyProgram(const std::string& name, const std::string& as = std::string());
  void Write(const std::string& name, const std::string& content);
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

  // Starts a program of the folder with this argument text, in the folder.
  Child Start(const std::string& program, const std::string& args = std::string());

 private:
  std::string m_strPath;
  std::string m_strPrevious;
  std::vector<HANDLE> m_children;
};

}  // namespace wine
}  // namespace suite
