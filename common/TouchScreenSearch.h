// The search for the touch screens installed and present in the registry's
// device enumeration keys, which the two lists of touch screens share
// (common/TouchScreenList.h, loader/TouchScreenList.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Handle.h"
#include "platform/Registry.h"

namespace suite {

// One screen: the full path of its device-instance key under
// HKEY_LOCAL_MACHINE ("<enumerator key>\<instance name>"), and in the
// loader's list its bus tag.
struct TouchScreenEntry {
  std::string path;
  std::string bus;  // "RS-232" or "USB"; empty in the configurator's list
};

// The bus tags of the loader's list.
constexpr const char* BUS_SERIAL = "RS-232";
constexpr const char* BUS_USB = "USB";

// The enumerator keys in the order they are searched: the serial-port
// enumerator's key of the maker's serial controllers, then the USB ids of
// its two USB controllers.
struct TouchScreenEnumerator {
  const char* key;
  const char* bus;
};
constexpr std::array<TouchScreenEnumerator, 3> TOUCH_SCREEN_ENUMERATORS{{
    {"SYSTEM\\CurrentControlSet\\Enum\\SERENUM\\RYXSERIAL", BUS_SERIAL},
    {"SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a42", BUS_USB},
    {"SYSTEM\\CurrentControlSet\\Enum\\USB\\Vid_7f3d&Pid_0a41", BUS_USB},
}};

// The search and the entries both lists share. After a search, Count() screens
// are listed, as Entry(0) to Entry(Count() - 1).
//
// Long names: an instance name is read into a buffer that holds the longest
// key name the registry allows (255 characters and the zero), so no
// instance is passed over for its name's length. A path is kept whole
// however long it gets (the registry opens paths longer than 255
// characters); cutting it short would name some other key. A name that does
// not fit all the same (the registry reports more data) is skipped: the
// instance is not listed rather than listed under a wrong path.
class CTouchScreenSearch {
 public:
  static constexpr int MAX_SCREENS = 20;
  // Characters of the buffer an instance name is read into, with its zero.
  static constexpr std::size_t NAME_BUFFER_CHARS = reg::MAX_KEY_NAME_CHARS + 1;
  // A walk of one enumerator key (and the loader's walk of the HID
  // instances) gives up after this many failed reads in a row: a key that
  // went away answers every index with the same failure.
  static constexpr int MAX_FAILED_READS_IN_A_ROW = 16;

  virtual ~CTouchScreenSearch();
  CTouchScreenSearch(const CTouchScreenSearch&) = delete;
  CTouchScreenSearch& operator=(const CTouchScreenSearch&) = delete;

  // Empties the list and searches the enumerator keys in order, listing
  // every instance that has a "Control" subkey (Windows keeps it only for a
  // device that is present and started). Returns Count(). Keys are opened
  // for reading only and closed again on every path.
  int Enumerate();
  // Releases every entry's texts; Count() is then 0.
  void Clear();

  // The number of screens listed.
  int Count() const { return m_nScreens; }
  // Entry index of the list; an index past Count() (or outside the list)
  // gives an empty entry.
  const TouchScreenEntry& Entry(int index) const;

 protected:
  explicit CTouchScreenSearch(IRegistry& registry);
  // Stores one screen the search found, as the build's Add does. False when
  // the list is full.
  virtual bool AddFound(const std::string& path, const char* bus) = 0;
  // Copies path and bus into the next entry unless limit entries are filled.
  bool Store(const std::string& path, const std::string& bus, int limit);

  IRegistry& m_registry;

 private:
  void SearchEnumerator(const TouchScreenEnumerator& enumerator);

  std::int32_t m_nScreens = 0;
  std::array<TouchScreenEntry, MAX_SCREENS> m_screens;
};

}  // namespace suite
