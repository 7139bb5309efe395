// Whether a person can see this program.
#include "common/Audience.h"

#include <cstdint>

namespace suite {

namespace {

// Session 0, in which services run.
constexpr std::uint32_t SERVICES_SESSION_ID = 0;
constexpr std::uint32_t FIRST_ISOLATING_MAJOR = 6;  // Vista

}  // namespace

Audience CheckAudience(ISystemInfo& systemInfo, IProcesses& processes, IVersionSource& version) {
  // A failed query counts as visible. Only a definite "not visible" marks a service's window
  // station.
  const OsResult<bool> visible = systemInfo.IsWindowStationVisible();
  if (visible && !visible.Value()) return Audience::NON_INTERACTIVE_STATION;
  const OsResult<std::uint32_t> session = processes.GetOwnSessionId();
  // A failed session query, or any session other than 0, counts as a person.
  if (!session || session.Value() != SERVICES_SESSION_ID) return Audience::PERSON;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  // Session 0 counts as the services' session only when the version is known and its major number
  // is at least 6.
  if (version.GetVersionNumbers(&major, &minor) && major >= FIRST_ISOLATING_MAJOR)
    return Audience::SERVICES_SESSION;
  return Audience::PERSON;
}

int SafeAnswer(unsigned style) {
  // Only the low four bits are compared, so flags above them do not change the answer.
  switch (style & 0xF) {
    case mb::OK_CANCEL:
    case mb::RETRY_CANCEL:
      return mb::ID_CANCEL;
    case mb::YES_NO:
      return mb::ID_NO;
    default:
      // Any group not named above is answered with OK.
      return mb::ID_OK;
  }
}

int CUnseenMessageBoxes::ShowMessageBox(WindowHandle /*owner*/, const std::string& /*text*/,
                                        const char* /*caption*/, unsigned style) {
  // Each box is counted, and Count reports the total.
  ++m_nBoxes;
  return SafeAnswer(style);
}

}  // namespace suite
