// Fault sweep of the settings rewrite: whatever file call fails, the settings
// file is either as it was or completely rewritten, and no handle stays open.
#include <memory>
#include <string>

#include "common/KeyValueFile.h"
#include "configurator/SettingsTable.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileSystem.h"
#include "tests/host/sweep/Sweep.h"

namespace suite {
namespace {

const char* const BEFORE = "Contiguous Beams= 2\r\nLive Update= 1\nAutomatic beam fail reset= 1\r\nlast";
const char* const AFTER = "Contiguous Beams=7\r\nLive Update= 1\nAutomatic beam fail reset= 1\r\nlast";

class RewriteRun : public SweepRun {
 public:
  RewriteRun() { files.Put("bbmcfg.txt", BEFORE); }
  std::vector<Port> Ports() override { return {{"file", &files.Faults(), os_error::SHARING_VIOLATION}}; }
  void Play() override {
    // The configurator's rewrite: the file's, and the box that a failure gives.
    CSettingsTable table(files, desktop, "bbmcfg.txt", {{"Contiguous Beams", 0}});
    rewritten = table.Write(0, "7");
  }
  void CheckEnd() override {
    EXPECT_EQ(files.OpenHandles(), 0u);
    std::string now = files.Content("bbmcfg.txt");
    if (rewritten) {
      EXPECT_EQ(now, AFTER);
    } else {
      // Reported as failed: the original stays; or it was already replaced
      // whole and only the clean-up failed.
      EXPECT_TRUE(now == BEFORE || now == AFTER) << now;
      EXPECT_FALSE(desktop.boxes.empty()) << "a failed rewrite says so";
    }
    // A temporary file left behind holds the complete new content.
    if (files.Exists(CKeyValueFile::TEMP_FILE_NAME)) {
      EXPECT_EQ(files.Content(CKeyValueFile::TEMP_FILE_NAME), AFTER);
    }
  }
  void CheckClean() override {
    EXPECT_TRUE(rewritten);
    EXPECT_FALSE(files.Exists(CKeyValueFile::TEMP_FILE_NAME));
  }

  SimFileSystem files;
  SimDesktop desktop;
  bool rewritten = false;
};

TEST(SettingsRewriteSweepTest, EveryFileCallOfTheRewriteFailing) {
  Sweep("settings rewrite", [] { return std::make_unique<RewriteRun>(); });
}

}  // namespace
}  // namespace suite
