// What a settings dialog knows of the keys of its settings file.
#include "configurator/SettingsTable.h"

#include <utility>

namespace suite {

CSettingsTable::CSettingsTable(IFileSystem& files, IDesktop& desktop, const char* fileName,
                               std::vector<Setting> settings)
    : m_files(files),
      m_szFileName(fileName),
      m_settings(std::move(settings)),
      m_states(m_settings.size(), State::LOADED),
      m_keyValueFile(files, desktop, CKeyValueFile::CONFIGURATOR_OPEN_ERROR) {}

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
  CKeyValueFile::Miss miss = CKeyValueFile::Miss::NONE;
  if (m_keyValueFile.GetValue(m_szFileName, m_settings[i].key, value, &miss) > 0) {
    m_states[i] = State::LOADED;
    return Found::VALUE;
  }
  switch (miss) {
    case CKeyValueFile::Miss::OPEN:
      m_states[i] = State::UNREADABLE;
      return Found::NOT_OPENED;
    case CKeyValueFile::Miss::READ:
      m_states[i] = State::UNREADABLE;
      return Found::NOT_READ;
    case CKeyValueFile::Miss::NONE:
      break;
  }
  m_states[i] = IsUnread(i) ? State::UNREADABLE_MISSING : State::MISSING;
  return Found::NO_VALUE;
}

void CSettingsTable::MarkUnreadable(std::size_t i) { m_states[i] = State::UNREADABLE; }

void CSettingsTable::SetBy(int control) {
  for (std::size_t i = 0; i < m_settings.size(); ++i) {
    if (m_settings[i].control == control) m_states[i] = State::LOADED;
  }
}

bool CSettingsTable::KeepsUnread() {
  bool anyUnread = false;
  for (std::size_t i = 0; i < m_settings.size(); ++i) anyUnread = anyUnread || IsUnread(i);
  return anyUnread && CanOpenForRead(m_files, m_szFileName);
}

bool CSettingsTable::Write(std::size_t i, const std::string& valueText) {
  return m_keyValueFile.SetValue(m_szFileName, m_settings[i].key, valueText);
}

std::string CSettingsTable::ReadErrorText() const {
  return std::string("Error reading current settings from ") + m_szFileName;
}

std::string CSettingsTable::NotWrittenText() const {
  return std::string("Settings that could not be read from ") + m_szFileName +
         " and were not changed are left as they are.";
}

}  // namespace suite
