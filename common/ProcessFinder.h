// Finding running processes by executable name, ending them, starting programs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/MessageBoxes.h"
#include "platform/Processes.h"

namespace suite {

// The executables the suite's programs find, end and start by name.
constexpr const char* MONITOR_EXE = "lumwatch.exe";
constexpr const char* BEEPER_EXE = "6150beep.exe";
constexpr const char* LAUNCHER_EXE = "launcher.exe";
constexpr const char* CONFIGURATOR_EXE = "ryxcfg.exe";
constexpr const char* SETUP_EXE = "RyxSetup.exe";

// Whole-string comparison of executable names, ignoring the case of ASCII
// letters only (as _stricmp does in the "C" locale).
bool SameExeName(const std::string& a, const std::string& b);

class CProcessFinder {
 public:
  // instance: which match FindProcess looks for, 0 the first; fixed for the
  // finder's life.
  CProcessFinder(IProcesses& processes, IMessageBoxes& messageBoxes, std::int32_t instance = 0);
  virtual ~CProcessFinder();

  // True when the m_nInstance-th running process (counting from 0, in the
  // order of the process list) named exeName exists; pid is then its id. On
  // false pid is not to be relied on. When the process list cannot be read
  // a box says so and the result is false.
  bool FindProcess(const std::string& exeName, std::uint32_t& pid);
  enum class Search { FOUND, NOT_FOUND, LIST_UNREADABLE };
  // FindProcess that tells a process list that could not be read (after
  // the same box) from a name that does not run.
  Search SearchProcess(const std::string& exeName, std::uint32_t& pid);
  // Ends the process at once (exit code 1). True when it no longer runs,
  // also when it had ended before; false when it cannot be ended and runs
  // on. No box either way.
  bool KillProcess(std::uint32_t pid);
  // Starts a program by command line ("launcher.exe 4"), found by the
  // system's search rules. False after a box when it cannot be started.
  bool LaunchProcess(const std::string& commandLine);
  // Starts the program file fileName from the current directory with no
  // arguments. False when it cannot be started; no box.
  bool StartProgram(const std::string& fileName);

 private:
  // Which match FindProcess looks for: 0 is the first.
  const std::int32_t m_nInstance;
  IProcesses& m_processes;
  IMessageBoxes& m_messageBoxes;
};

}  // namespace suite
