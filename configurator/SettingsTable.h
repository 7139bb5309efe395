// What a settings dialog knows of the keys of its settings file, and the
// reads and rewrites of that file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/KeyValueFile.h"
#include "platform/MessageBoxes.h"
#include "platform/FileSystem.h"

namespace suite {

// One entry per key: whether its control shows the file's value, the key
// gave none, or the file could not be read there. Apply goes by it: a
// setting the dialog could not read is not written over the file's value
// unless the technician set it.
class CSettingsTable {
 public:
  struct Setting {
    const char* key;
    // The control that sets it: a technician who uses it makes the value theirs.
    int control;
  };
  enum class State {
    LOADED,      // the control shows the file's value, or one the technician set
    MISSING,     // the key gave no value: it is absent, or its line has none
    UNREADABLE,  // the file could not be opened, or not read as far as the key
    // Unreadable, then found without a value: the control still shows
    // nothing that the file or the technician gave.
    UNREADABLE_MISSING,
  };
  // What one load of a key found.
  enum class Found { VALUE, NO_VALUE, NOT_OPENED, NOT_READ };

  // settings: in the order the dialog loads them. Boxes of the file's own
  // (a file that cannot be opened) have no owner.
  CSettingsTable(IFileSystem& files, IMessageBoxes& messageBoxes, const char* fileName,
                 std::vector<Setting> settings);

  std::size_t Size() const { return m_settings.size(); }
  State StateOf(std::size_t i) const { return m_states[i]; }
  // Not read: its control shows neither the file's value nor the technician's.
  bool IsUnread(std::size_t i) const;
  // Gave no value at its last load, and the technician has not set it since.
  bool IsMissing(std::size_t i) const;

  // Every setting LOADED: an opening begins.
  void Reset();
  // Reads setting i; value is set on VALUE only. A file that cannot be
  // opened says so in a box of its own (NOT_OPENED); one that cannot be
  // read (NOT_READ) is the dialog's to report, with ReadErrorText().
  Found Load(std::size_t i, std::string& value);
  // A load that stopped before setting i.
  void MarkUnreadable(std::size_t i);
  // The technician used control: the setting it sets is theirs now.
  void SetBy(int control);

  // Whether Apply leaves the settings not read out: some are, and the file
  // can be opened now. When it cannot, the rewrites go ahead as for a
  // missing file: they change nothing and say so.
  bool KeepsUnread();
  // Rewrites setting i's line with valueText; false after a box.
  bool Write(std::size_t i, const std::string& valueText);

  // "Error reading current settings from <file>", and Apply's word on the
  // settings it left as they are.
  std::string ReadErrorText() const;
  std::string NotWrittenText() const;

 private:
  // A box without an owner about the settings file: format's %s takes its name.
  void FileBox(const char* format);

  IFileSystem& m_files;
  IMessageBoxes& m_messageBoxes;
  const char* m_szFileName;
  std::vector<Setting> m_settings;
  std::vector<State> m_states;
  CKeyValueFile m_keyValueFile;
};

}  // namespace suite
