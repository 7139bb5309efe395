// The programs a Wine test runs: where they lie, the processes of a name,
// and the processes the test started.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace suite {
namespace wine {

// A process started by the test; the handle is kept to wait for its end.
struct Child {
  HANDLE process = nullptr;
  DWORD pid = 0;
};

// The folder of the running test program, which the tools and stand-ins
// lie in.
std::string ProgramFolder();
// The folder of the programs under test: the x86_64 programs as the build
// of the Wine tests made them the shipped way, in its programs' tree.
std::string ShippedProgramFolder();
// Where the executable of this name comes from: the shipped programs'
// folder when that build made it, else the test program's folder.
std::string ProgramPath(const std::string& exeName);
// Running processes of this executable name (ignoring case).
std::vector<DWORD> ProcessesNamed(const std::string& exeName);
// Ends every running process of this name and waits (at most 5 s each)
// for each to be gone.
void EndAll(const std::string& exeName);
// True when the child ended within timeoutMs; its exit code then in *code.
bool WaitForEnd(const Child& child, DWORD timeoutMs, DWORD* code = nullptr);

}  // namespace wine
}  // namespace suite
