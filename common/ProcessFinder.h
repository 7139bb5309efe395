// Finding running processes by executable name, ending them, starting programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Processes.h"

namespace suite {

// The executables the suite's programs find, end and start by name.
constexpr const char* MONITOR_EXE = "lumwatch.exe";
constexpr const char* BEEPER_EXE = "6150beep.exe";
constexpr const char* LAUNCHER_EXE = "launcher.exe";
constexpr const char* CONFIGURATOR_EXE = "ryxcfg.exe";
constexpr const char* SETUP_EXE = "RyxSetup.exe";
constexpr const char* LOADER_EXE = "RyxVa.exe";
constexpr const char* BEAMVIEW_EXE = "beamview.exe";

// What the package's removal ends, in every session, in this order: the
// launchers first, so that none starts a monitor or a beeper program
// again; then the programs that start launchers or the monitor themselves;
// then the monitor and the beeper program that a launcher ran from the
// suite's folder.
constexpr const char* SUITE_EXES[] = {LAUNCHER_EXE, CONFIGURATOR_EXE, LOADER_EXE,
                                      BEAMVIEW_EXE, MONITOR_EXE,      BEEPER_EXE};
// How long the removal's stop waits for them all to be gone, and how often
// it looks.
constexpr std::uint32_t END_SUITE_BOUND_MS = 10000;
constexpr std::uint32_t END_SUITE_POLL_MS = 100;

// What a stop of the suite in every session came to.
struct SuiteStop {
  bool listed = false;             // the last look at the process list could be taken
  int ended = 0;                   // processes that were ended
  std::vector<ProcessEntry> left;  // still running at the bound
  // Nothing of the suite runs any more (or nothing ran).
  bool AllGone() const { return listed && left.empty(); }
};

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
  // order of the process list) named exeName exists in this program's own
  // session; pid is then its id. A process whose session cannot be read
  // counts as another session's. On false pid is not to be relied on. When
  // the process list (or this program's own session) cannot be read a box
  // says so and the result is false.
  bool FindProcess(const std::string& exeName, std::uint32_t& pid);
  enum class Search { FOUND, NOT_FOUND, LIST_UNREADABLE };
  // FindProcess that tells a process list that could not be read (after
  // the same box) from a name that does not run.
  Search SearchProcess(const std::string& exeName, std::uint32_t& pid);
  // The first process named exeName in the process list, whatever its
  // session: found holds its pid and its session (which may not be known).
  // No box: a list that cannot be read is the caller's to report.
  Search SearchEverySession(const std::string& exeName, ProcessEntry& found);
  // Ends every program of SUITE_EXES in every session (never this program
  // itself), in the order of SUITE_EXES, looking again every
  // END_SUITE_POLL_MS until none is left or boundMs has passed. No box.
  SuiteStop EndSuite(IClock& clock, std::uint32_t boundMs = END_SUITE_BOUND_MS);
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
