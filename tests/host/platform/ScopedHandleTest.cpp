// The scoped owner of a port's handle: it closes what it holds exactly once,
// and nothing it gave up or never got.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/ScopedHandle.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"

namespace suite {
namespace {

// Each case works on "a" and "b" with owners of its own; once they are all
// gone, the files still open and the closes made are counted.
struct OwnerCase {
  const char* what;
  std::function<void(SimFileSystem&, FileHandle* kept)> run;
  std::size_t openAfter;
  int closes;
};

const OwnerCase OWNER_CASES[] = {
    {"closes once at the end of its scope",
     [](SimFileSystem& files, FileHandle*) {
       ScopedFile file(files, files.OpenRead("a"));
       ASSERT_TRUE(file);
       EXPECT_EQ(files.OpenHandles(), 1u);
     },
     0, 1},
    {"an early return closes too",
     [](SimFileSystem& files, FileHandle*) {
       auto firstLine = [&files]() -> bool {
         ScopedFile file(files, files.OpenRead("a"));
         if (file) return false;  // leaves with the file held
         return true;
       };
       EXPECT_FALSE(firstLine());
     },
     0, 1},
    {"a failed open holds nothing and closes nothing",
     [](SimFileSystem& files, FileHandle*) {
       ScopedFile file(files, files.OpenRead("absent"));
       EXPECT_FALSE(file);
       EXPECT_EQ(file.Get(), NO_HANDLE);
     },
     0, 0},
    {"Release gives the handle up unclosed",
     [](SimFileSystem& files, FileHandle* kept) {
       ScopedFile file(files, files.OpenRead("a"));
       *kept = file.Release();
       EXPECT_NE(*kept, NO_HANDLE);
       EXPECT_FALSE(file);
     },
     1, 0},
    {"a move hands the handle on: one close, by the new owner",
     [](SimFileSystem& files, FileHandle* kept) {
       ScopedFile first(files, files.OpenRead("a"));
       const FileHandle handle = first.Get();
       ScopedFile second(std::move(first));
       EXPECT_FALSE(first);  // NOLINT: the moved-from owner is asked on purpose
       EXPECT_EQ(second.Get(), handle);
       *kept = second.Release();  // kept open to show the first owner did not close it
     },
     1, 0},
    {"a move assignment closes what the target held, then takes the other",
     [](SimFileSystem& files, FileHandle*) {
       ScopedFile a(files, files.OpenRead("a"));
       ScopedFile b(files, files.OpenRead("b"));
       const FileHandle handle = b.Get();
       a = std::move(b);
       EXPECT_EQ(files.Calls(FileOp::CLOSE), 1);
       EXPECT_EQ(files.OpenHandles(), 1u);
       EXPECT_EQ(a.Get(), handle);
     },
     0, 2},
    {"Reset closes the old handle and holds the new one",
     [](SimFileSystem& files, FileHandle*) {
       ScopedFile file(files, files.OpenRead("a"));
       file.Reset(files.OpenRead("b").Value());
       EXPECT_EQ(files.Calls(FileOp::CLOSE), 1);
       EXPECT_EQ(files.OpenHandles(), 1u);
       file.Reset();
       EXPECT_EQ(files.Calls(FileOp::CLOSE), 2);
     },
     0, 2},
    {"Reset with the handle it holds keeps it open, to be closed once",
     [](SimFileSystem& files, FileHandle*) {
       ScopedFile file(files, files.OpenRead("a"));
       const FileHandle handle = file.Get();
       file.Reset(handle);
       EXPECT_EQ(files.Calls(FileOp::CLOSE), 0);
       EXPECT_EQ(files.OpenHandles(), 1u);
       EXPECT_EQ(file.Get(), handle);
     },
     0, 1},
};

TEST(ScopedHandleTest, ClosesWhatItHoldsExactlyOnce) {
  for (const OwnerCase& c : OWNER_CASES) {
    SimFileSystem files;
    files.Put("a", "1");
    files.Put("b", "2");
    FileHandle kept = NO_HANDLE;
    c.run(files, &kept);
    EXPECT_EQ(files.OpenHandles(), c.openAfter) << c.what;
    EXPECT_EQ(files.Calls(FileOp::CLOSE), c.closes) << c.what;
    if (kept != NO_HANDLE) files.Close(kept);
    EXPECT_EQ(files.OpenHandles(), 0u) << c.what;
  }
}

// The owner of a registry key closes it through CloseKey, once.
TEST(ScopedHandleTest, AKeyIsClosedThroughTheRegistry) {
  SimRegistry registry;
  registry.CreateKey("SYSTEM\\Touch");
  {
    ScopedKey key(registry, registry.OpenKey("SYSTEM\\Touch", reg::READ));
    ASSERT_TRUE(key);
    EXPECT_EQ(registry.OpenHandles().size(), 1u);
    ScopedKey none(registry);
    EXPECT_EQ(OpenScopedKey(registry, "SYSTEM\\Absent", reg::READ, none).Error(), os_error::FILE_NOT_FOUND);
    EXPECT_FALSE(none);
  }
  EXPECT_TRUE(registry.OpenHandles().empty());
  EXPECT_EQ(registry.Calls(RegistryOp::CLOSE_KEY), 1);
}

}  // namespace
}  // namespace suite
