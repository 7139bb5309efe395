// The loader's list of touch screens: the screens installed and present
// with their bus tags, at most 11, found by the shared search only on
// Windows 2000 and XP, with "clist.dat" held open while the list lives; and
// the HID instances of the USB controller, which the loader writes too.
#pragma once

#include <string>

#include "common/OsVersion.h"
#include "common/TouchScreenSearch.h"
#include "loader/DriverValueWait.h"
#include "platform/FileSystem.h"
#include "platform/Handle.h"
#include "platform/Registry.h"
#include "platform/VersionSource.h"

namespace suite {
namespace loader {

// "clist.dat" is held open from construction to destruction (created empty
// when missing, never written).
class CTouchScreenList : public CTouchScreenSearch {
 public:
  static constexpr int MAX_LOADER_SCREENS = 11;
  static constexpr const char* LIST_FILE_NAME = "clist.dat";

  CTouchScreenList(IRegistry& registry, IFileSystem& files, IVersionSource& version);
  ~CTouchScreenList() override;

  // Stores path and bus tag in the next entry; false, with the list left at
  // 11, when 11 entries are filled.
  bool Add(const std::string& path, const std::string& bus);
  // 0 without reading any key when the system is not Windows 2000 or XP;
  // otherwise Enumerate.
  int EnumerateIfSupported();
  // Writes the HID settings into every HID device instance of the USB
  // controller once the driver has set each one up (UpdateHidInstances);
  // wait does the waiting. True when every instance reached was written or
  // there was nothing to write; false when a write failed.
  bool UpdateHidScreens(IDriverValueWait& wait);

  // Whether the system, as the list found it when it was made, is Windows
  // 2000 or XP.
  bool IsSupportedOs() const { return m_bSupportedOs; }
  // Whether the list holds "clist.dat" open.
  bool HoldsListFile() const { return static_cast<bool>(m_listFile); }

 protected:
  bool AddFound(const std::string& path, const char* bus) override;

 private:
  IFileSystem& m_files;
  COsVersion m_osVersion;
  bool m_bSupportedOs = false;
  ScopedFile m_listFile;  // "clist.dat" while it is open
};

}  // namespace loader
}  // namespace suite
