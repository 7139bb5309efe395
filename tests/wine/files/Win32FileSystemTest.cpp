// The files port's contract cases on real files through the Win32 port, and
// the settings files read and rewritten (through "temp.098") on them.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/KeyValueFile.h"
#include "common/MonitorSettings.h"
#include "platform/win32/Win32FileSystem.h"
#include "tests/contract/FileSystemContract.h"
#include "tests/wine/support/ScratchFolder.h"

namespace suite {
namespace contract {
namespace {

// Each test runs in a fresh folder of its own as the current directory.
class Win32FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u);
    char dir[MAX_PATH];
    ASSERT_NE(GetTempFileNameA(temp, "kvf", 0, dir), 0u);
    // GetTempFileNameA with 0 as its number creates an empty file to make the name unique. The
    // file is deleted so that a folder can take that name, giving each test a folder no other test
    // has used.
    DeleteFileA(dir);
    ASSERT_TRUE(CreateDirectoryA(dir, nullptr));
    m_strDir = dir;
    char previous[MAX_PATH];
    // The old current directory is kept so TearDown can return to it; the relative names used by
    // the tests then resolve inside the fresh folder.
    GetCurrentDirectoryA(sizeof previous, previous);
    m_strPrevious = previous;
    ASSERT_TRUE(SetCurrentDirectoryA(dir));
  }
  void TearDown() override {
    // The folder stops being the current directory first, because Windows will not remove a
    // directory that a process has as its current one.
    SetCurrentDirectoryA(m_strPrevious.c_str());
    WIN32_FIND_DATAA data;
    // Only the files directly inside the folder are deleted, since RemoveDirectoryA needs the
    // folder to be empty.
    HANDLE find = FindFirstFileA((m_strDir + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileA((m_strDir + "\\" + data.cFileName).c_str());
      } while (FindNextFileA(find, &data));
      FindClose(find);
    }
    RemoveDirectoryA(m_strDir.c_str());
  }
  static void WriteFile(const char* name, const std::string& content) {
    // Binary mode writes "\r\n" and a bare "\n" byte for byte, so the tests control the exact line
    // ends.
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string ReadFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static bool Exists(const char* name) { return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES; }

  Win32FileSystem files;
  std::string m_strDir;
  std::string m_strPrevious;
};

// The contract's world: a fresh folder as the current directory, the files
// put and read past the port.
struct Win32FilesWorld {
  // The contract cases reach the files only through this port; Put and Content work on the folder
  // directly, and a missing file reads as "(none)".
  IFileSystem& Port() { return files; }
  void Put(const std::string& name, const std::string& content) { folder.Write(name, content); }
  std::string Content(const std::string& name) {
    return folder.Exists(name) ? folder.Read(name) : std::string("(none)");
  }
  void SetReadOnly(const std::string& name, bool readOnly) {
    ASSERT_TRUE(SetFileAttributesA(name.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL));
  }
  wine::ScratchFolder folder;
  Win32FileSystem files;
};
// Every case of the typed contract suite runs once with this world.
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FileSystemContract, Win32FilesWorld);

TEST_F(Win32FilesTest, SetValueRoundTripThroughTempFile) {
  // The mixed line ends are rewritten as "\r\n": "Beep Duration= 20\n" becomes "Beep Duration=
  // 40\r\n", and the empty "\n" line becomes "\r\n". The last line, "tail", keeps having no line
  // end.
  WriteFile("Beepcfg.txt", "Beep mode= 1\r\nBeep Duration= 20\n\nBeep Frequency= 5\r\ntail");
  CKeyValueFile kv(files);
  ASSERT_EQ(kv.SetValue("Beepcfg.txt", "Beep Duration", " 40"), CKeyValueFile::Saved::SAVED);
  EXPECT_EQ(ReadFile("Beepcfg.txt"), "Beep mode= 1\r\nBeep Duration= 40\r\n\r\nBeep Frequency= 5\r\ntail");
  EXPECT_FALSE(Exists("temp.098"));
  std::string value;
  EXPECT_EQ(kv.GetValue("Beepcfg.txt", "Beep Duration", value), CKeyValueFile::Found::VALUE);
  // GetValue returns everything after the "=", including the leading space and the line end.
  EXPECT_EQ(value, " 40\r\n");
}

TEST_F(Win32FilesTest, SetValueReplacesWhileAnotherReaderHasTheFileOpen) {
  // The monitor may hold its settings file open for reading (shared) while
  // the configurator rewrites it.
  WriteFile("bbmcfg.txt", "Polling Interval= 1\r\n");
  HANDLE reader = CreateFileA("bbmcfg.txt", FILE_READ_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  CKeyValueFile kv(files);
  CKeyValueFile::Saved saved = kv.SetValue("bbmcfg.txt", "Polling Interval", " 9");
  // The handle is closed only after SetValue returns, so the rewrite happens while the shared
  // reader still has the file open.
  CloseHandle(reader);
  EXPECT_EQ(saved, CKeyValueFile::Saved::SAVED);
  EXPECT_EQ(ReadFile("bbmcfg.txt"), "Polling Interval= 9\r\n");
  EXPECT_FALSE(Exists("temp.098"));
}

TEST_F(Win32FilesTest, AMissingFileGivesNoValueAndNoTempFile) {
  CKeyValueFile kv(files);
  std::string value = "kept";
  EXPECT_EQ(kv.GetValue("default.cal", "USBXDX", value), CKeyValueFile::Found::NO_FILE);
  EXPECT_EQ(kv.SetValue("default.cal", "USBXDX", " 1"), CKeyValueFile::Saved::NO_FILE);
  // When the file is missing, the out value is left as it was.
  EXPECT_EQ(value, "kept");
  EXPECT_FALSE(Exists("temp.098"));
  // SetValue does not create a missing file.
  EXPECT_FALSE(Exists("default.cal"));
}

TEST_F(Win32FilesTest, MonitorSettingsFromRealFile) {
  WriteFile("bbmcfg.txt",
            "Polling Interval= 4\r\nContiguous Beams= 6\r\nLive Update= 1\r\nAutomatic beam fail reset= 0\r\n");
  CMonitorSettings settings(files);
  ASSERT_TRUE(settings.Load());
  // Each setting is read from its "Name= value" line. Live Update 1 reads as true and Automatic
  // beam fail reset 0 reads as false.
  EXPECT_EQ(settings.GetPollingInterval(), 4);
  EXPECT_EQ(settings.GetContiguousBeams(), 6);
  EXPECT_TRUE(settings.GetLiveUpdate());
  EXPECT_FALSE(settings.GetAutomaticReset());
}

}  // namespace
}  // namespace contract
}  // namespace suite
