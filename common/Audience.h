// Whether a person can see this program. A program started where nobody
// can (a service's window station, or the services' session 0 from Vista
// on) starts no monitor or beeper program there and shows no box there: a
// box would wait for good for someone who is not there.
#pragma once

#include "platform/MessageBoxes.h"
#include "platform/Processes.h"
#include "platform/SystemInfo.h"
#include "platform/VersionSource.h"

namespace suite {

// The exit code of a program that did nothing because nobody could see it.
constexpr int EXIT_NOBODY_TO_SEE = 2;

enum class Audience {
  PERSON,                   // a user's window station, outside the services' session
  NON_INTERACTIVE_STATION,  // a service's window station: never shown
  SERVICES_SESSION,         // session 0 on Vista and later: shown to nobody
};

// Where this program runs. Session 0 is a user's session up to Windows XP
// (the console's) and the services' only from version 6.0 on, where its
// WinSta0 still reports itself visible. A question the system does not
// answer counts as a person there: a suite that never starts its monitor
// would leave a till unwatched.
Audience CheckAudience(ISystemInfo& systemInfo, IProcesses& processes, IVersionSource& version);

// The answer a person who pressed a box's safe button would give: Cancel,
// No, or OK for a box with nothing else.
int SafeAnswer(unsigned style);

// Message boxes for a program that nobody sees: none is shown, each is
// answered with its safe button.
class CUnseenMessageBoxes final : public IMessageBoxes {
 public:
  int ShowMessageBox(WindowHandle owner, const std::string& text, const char* caption, unsigned style) override;
  int Count() const { return m_nBoxes; }

 private:
  int m_nBoxes = 0;
};

}  // namespace suite
