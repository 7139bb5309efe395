// The launcher's command line: one mode digit after the program name. The
// launcher reads it; the configurator runs the launcher with it, and the
// installer package takes its digits from this file (package/build-msi.sh
// reads the enumerators below, one a line, as they stand).
#pragma once

#include <string>

namespace suite {

enum class LauncherMode : char {
  START_MONITOR = '1',            // end the beeper program and the monitor, start the monitor
  RUN_BEEPER = '2',               // run the beeper program, then start again a monitor it ended
  RUN_BEEPER_THEN_MONITOR = '3',  // mode 2 without the restart, then mode 1
  STOP_ALL = '4',                 // end the beeper program and the monitor
};

// The argument that ends every program of the suite in every session, with
// no window and no box (the package's removal runs it): the whole argument
// text, in any case of letters.
constexpr const char* END_SUITE_ARGUMENT = "/endsuite";

// The launcher's exit codes. A mode that runs its window ends with
// LAUNCHER_EXIT_DONE whatever it did; so does an end of the suite that
// left nothing running. LAUNCHER_EXIT_NOT_ALL_ENDED: a program it was to
// end runs on, or the process list could not be read. Where nobody can
// see the launcher, it starts nothing and ends with EXIT_NOBODY_TO_SEE
// (common/Audience.h).
constexpr int LAUNCHER_EXIT_DONE = 0;
constexpr int LAUNCHER_EXIT_NOT_ALL_ENDED = 1;

// The mode's digit as it stands in the argument text.
constexpr char LauncherDigit(LauncherMode mode) { return static_cast<char>(mode); }

// The command line that runs the launcher in mode: "launcher.exe 4".
std::string LauncherCommand(LauncherMode mode);

}  // namespace suite
