// What a settings dialog knows of the keys of its settings file.
#include "configurator/SettingsTable.h"

#include <utility>

namespace suite {

namespace {

// The configurator's words for a settings file it cannot open to read, and
// for a rewrite that did not take; %s takes the file's name.
const char* const OPEN_ERROR = "GT - Error opening %s.";
const char* const REWRITE_OPEN_ERROR = "Error opening %s.";
const char* const TEMP_OPEN_ERROR = "Error opening temp file.";
const char* const REWRITE_READ_ERROR = "Error reading %s.";
const char* const REWRITE_WRITE_ERROR = "Error writing %s.";

}  // namespace

CSettingsTable::CSettingsTable(IFileSystem& files, IMessageBoxes& messageBoxes, const char* fileName,
                               std::vector<Setting> settings)
    : m_files(files),
      m_messageBoxes(messageBoxes),
      m_szFileName(fileName),
      m_settings(std::move(settings)),
      m_states(m_settings.size(), State::LOADED),
      m_keyValueFile(files) {}

// Only the first "%s" takes the file's name, and the text is not passed through printf. A format
// without a slot, such as TEMP_OPEN_ERROR, is shown as it stands.
void CSettingsTable::FileBox(const char* format) {
  std::string text = format;
  std::size_t slot = text.find("%s");
  if (slot != std::string::npos) text.replace(slot, 2, m_szFileName);
  m_messageBoxes.ShowMessageBox(NO_HANDLE, text, nullptr, mb::OK);
}

// UNREADABLE_MISSING counts here as well as in IsMissing, so a later load that finds no value
// cannot turn an unread setting into one Apply writes.
bool CSettingsTable::IsUnread(std::size_t i) const {
  return m_states[i] == State::UNREADABLE || m_states[i] == State::UNREADABLE_MISSING;
}

bool CSettingsTable::IsMissing(std::size_t i) const {
  return m_states[i] == State::MISSING || m_states[i] == State::UNREADABLE_MISSING;
}

void CSettingsTable::Reset() {
  for (State& state : m_states) state = State::LOADED;
}

CSettingsTable::Found CSettingsTable::Load(std::size_t i, std::string& value) {
  switch (m_keyValueFile.GetValue(m_szFileName, m_settings[i].key, value)) {
    case CKeyValueFile::Found::VALUE:
      m_states[i] = State::LOADED;
      return Found::VALUE;
    // Reported as NOT_OPENED rather than NOT_READ because this box already told the technician,
    // and the monitor dialog's single read-error box counts NOT_READ only.
    case CKeyValueFile::Found::NO_FILE:
      FileBox(OPEN_ERROR);
      m_states[i] = State::UNREADABLE;
      return Found::NOT_OPENED;
    case CKeyValueFile::Found::UNREADABLE:
      m_states[i] = State::UNREADABLE;
      return Found::NOT_READ;
    case CKeyValueFile::Found::NO_KEY:
    case CKeyValueFile::Found::NO_VALUE:
      break;
  }
  // Absent key or no value. A setting already unread since the last Reset stays unread. For
  // example, UNREADABLE at the first load, then no key on the reload after Apply, gives
  // UNREADABLE_MISSING, not MISSING.
  m_states[i] = IsUnread(i) ? State::UNREADABLE_MISSING : State::MISSING;
  return Found::NO_VALUE;
}

void CSettingsTable::MarkUnreadable(std::size_t i) { m_states[i] = State::UNREADABLE; }

void CSettingsTable::SetBy(int control) {
  for (std::size_t i = 0; i < m_settings.size(); ++i) {
    // Every setting with this control becomes LOADED. An id that no setting uses changes nothing,
    // so a dialog can pass every command through.
    if (m_settings[i].control == control) m_states[i] = State::LOADED;
  }
}

bool CSettingsTable::KeepsUnread() {
  bool anyUnread = false;
  for (std::size_t i = 0; i < m_settings.size(); ++i) anyUnread = anyUnread || IsUnread(i);
  // Both conditions must hold: with no unread setting there is nothing to keep; with a file that
  // cannot be opened now, false lets the writes run and each reports its own failure.
  return anyUnread && CanOpenForRead(m_files, m_szFileName);
}

bool CSettingsTable::Write(std::size_t i, const std::string& valueText) {
  // Each failing outcome gets its own box; WRITE_FAILED and NOT_REPLACED share one text.
  switch (m_keyValueFile.SetValue(m_szFileName, m_settings[i].key, valueText)) {
    case CKeyValueFile::Saved::SAVED:
      return true;
    case CKeyValueFile::Saved::NO_FILE:
      FileBox(REWRITE_OPEN_ERROR);
      break;
    case CKeyValueFile::Saved::NO_TEMP_FILE:
      FileBox(TEMP_OPEN_ERROR);
      break;
    case CKeyValueFile::Saved::READ_FAILED:
      FileBox(REWRITE_READ_ERROR);
      break;
    case CKeyValueFile::Saved::WRITE_FAILED:
    case CKeyValueFile::Saved::NOT_REPLACED:
      FileBox(REWRITE_WRITE_ERROR);
      break;
  }
  return false;
}

std::string CSettingsTable::ReadErrorText() const {
  return std::string("Error reading current settings from ") + m_szFileName;
}

std::string CSettingsTable::NotWrittenText() const {
  return std::string("Settings that could not be read from ") + m_szFileName +
         " and were not changed are left as they are.";
}

}  // namespace suite
