// What the files port promises, as one table of cases run against the sim
// file table on the host and the Win32 port on real files under Wine.
//
// A world for these cases offers, in a folder of its own that is the
// current directory:
//   IFileSystem& Port();
//   void Put(const std::string& name, const std::string& content);
//   std::string Content(const std::string& name);  // "(none)" when missing
//   void SetReadOnly(const std::string& name, bool readOnly);  // the file's read-only mark
// the last three past the port under test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/FileSystem.h"

namespace suite {
namespace contract {

template <typename World>
class FileSystemContract : public ::testing::Test {
 protected:
  // The whole file, read through the port in pieces of `chunk` bytes.
  std::string ReadAll(FileHandle file, std::size_t chunk) {
    std::string text;
    char buffer[64];
    std::size_t got = 0;
    while (world.Port().Read(file, buffer, chunk, &got) && got != 0) text.append(buffer, got);
    return text;
  }

  World world;
};

TYPED_TEST_SUITE_P(FileSystemContract);

// How an open ended; a file it opened after all is closed again.
inline OsStatus OpenedStatus(IFileSystem& files, const OsResult<FileHandle>& opened) {
  ScopedFile close(files, opened);
  return opened.Status();
}

TYPED_TEST_P(FileSystemContract, WrittenBytesReadBackWholeAndTheEndReadsNothing) {
  IFileSystem& files = this->world.Port();
  const std::string text = std::string("Beep mode= 1\r\n\0\xff", 16) + std::string(100, 'x');
  FileHandle writer = files.CreateWrite("bytes.bin").Value();
  ASSERT_NE(writer, NO_HANDLE);
  EXPECT_TRUE(files.Write(writer, text.data(), text.size()));
  files.Close(writer);
  EXPECT_EQ(this->world.Content("bytes.bin"), text);
  for (std::size_t chunk : {1u, 7u, 64u}) {
    FileHandle reader = files.OpenRead("BYTES.BIN").Value();  // names ignore case
    ASSERT_NE(reader, NO_HANDLE);
    EXPECT_EQ(this->ReadAll(reader, chunk), text) << chunk;
    char byte = 0;
    std::size_t got = 99;
    EXPECT_TRUE(files.Read(reader, &byte, 1, &got));
    EXPECT_EQ(got, 0u);
    files.Close(reader);
  }
  EXPECT_TRUE(CanOpenForRead(files, "bytes.bin"));
  EXPECT_FALSE(CanOpenForRead(files, "absent.bin"));
  OsResult<FileHandle> absent = files.OpenRead("absent.bin");
  EXPECT_FALSE(absent);
  EXPECT_EQ(absent.Value(), NO_HANDLE);
}

// A reader shares with readers and writers that share; a file created for
// writing is shared with nobody.
TYPED_TEST_P(FileSystemContract, SharingKeepsAnOpenFileFromBeingCreatedOrDeleted) {
  IFileSystem& files = this->world.Port();
  this->world.Put("A.TXT", "x");
  FileHandle reader = files.OpenRead("a.txt").Value();
  ASSERT_NE(reader, NO_HANDLE);
  FileHandle second = files.OpenRead("a.txt").Value();
  EXPECT_NE(second, NO_HANDLE);
  if (second != NO_HANDLE) files.Close(second);
  EXPECT_EQ(files.CreateWrite("a.txt").Error(), os_error::SHARING_VIOLATION);
  EXPECT_EQ(files.Delete("a.txt").Error(), os_error::SHARING_VIOLATION);
  files.Close(reader);
  EXPECT_EQ(this->world.Content("a.txt"), "x");
  FileHandle writer = files.CreateWrite("a.txt").Value();
  ASSERT_NE(writer, NO_HANDLE);
  EXPECT_EQ(this->world.Content("a.txt"), "");  // truncated at once
  EXPECT_EQ(files.OpenRead("a.txt").Error(), os_error::SHARING_VIOLATION);
  EXPECT_EQ(files.OpenAppend("a.txt").Error(), os_error::SHARING_VIOLATION);
  ASSERT_TRUE(files.Write(writer, "new", 3));
  files.Close(writer);
  EXPECT_EQ(this->world.Content("a.txt"), "new");
  EXPECT_TRUE(files.Delete("a.txt"));
  EXPECT_EQ(files.Delete("a.txt").Error(), os_error::FILE_NOT_FOUND);
  EXPECT_EQ(files.OpenRead("a.txt").Error(), os_error::FILE_NOT_FOUND);
  EXPECT_EQ(this->world.Content("a.txt"), "(none)");
}

TYPED_TEST_P(FileSystemContract, ReplaceMovesOverTheTargetAndCopyMayRefuseOne) {
  IFileSystem& files = this->world.Port();
  this->world.Put("a.txt", "new");
  this->world.Put("b.txt", "other");
  EXPECT_TRUE(files.Replace("a.txt", "b.txt"));
  EXPECT_EQ(this->world.Content("a.txt"), "(none)");
  EXPECT_EQ(this->world.Content("b.txt"), "new");
  EXPECT_EQ(files.Replace("a.txt", "b.txt").Error(),
            os_error::FILE_NOT_FOUND);  // nothing to move: the target stays
  EXPECT_EQ(this->world.Content("b.txt"), "new");
  EXPECT_TRUE(files.Replace("b.txt", "fresh.txt"));  // no target yet
  EXPECT_EQ(this->world.Content("fresh.txt"), "new");

  this->world.Put("c.txt", "older");
  EXPECT_EQ(files.Copy("fresh.txt", "c.txt", true).Error(), os_error::FILE_EXISTS);
  EXPECT_EQ(this->world.Content("c.txt"), "older");
  EXPECT_TRUE(files.Copy("fresh.txt", "c.txt", false));
  EXPECT_EQ(this->world.Content("c.txt"), "new");
  EXPECT_TRUE(files.Copy("fresh.txt", "d.txt", true));
  EXPECT_EQ(this->world.Content("d.txt"), "new");
  EXPECT_EQ(this->world.Content("fresh.txt"), "new");
  EXPECT_EQ(files.Copy("absent.txt", "e.txt", false).Error(), os_error::FILE_NOT_FOUND);
  EXPECT_EQ(this->world.Content("e.txt"), "(none)");
}

// OpenAppend is fopen's "a+": created when missing, never truncated, shared.
TYPED_TEST_P(FileSystemContract, OpenAppendCreatesOnlyAMissingFileAndShares) {
  IFileSystem& files = this->world.Port();
  // A missing file is created empty.
  FileHandle first = files.OpenAppend("clist.dat").Value();
  ASSERT_NE(first, NO_HANDLE);
  EXPECT_EQ(this->world.Content("clist.dat"), "");
  // It is shared: a second list of the loader opens it too, and so may a
  // reader; nobody may create it anew meanwhile.
  FileHandle second = files.OpenAppend("clist.dat").Value();
  ASSERT_NE(second, NO_HANDLE);
  FileHandle reader = files.OpenRead("clist.dat").Value();
  EXPECT_NE(reader, NO_HANDLE);
  EXPECT_EQ(files.CreateWrite("clist.dat").Error(), os_error::SHARING_VIOLATION);
  if (reader != NO_HANDLE) files.Close(reader);
  files.Close(second);
  files.Close(first);
  EXPECT_EQ(this->world.Content("clist.dat"), "");

  // An existing file keeps what it holds; a write goes to its end, and
  // reading starts at its beginning.
  this->world.Put("kept.dat", "earlier");
  FileHandle kept = files.OpenAppend("kept.dat").Value();
  ASSERT_NE(kept, NO_HANDLE);
  EXPECT_TRUE(files.Write(kept, "+1", 2));
  files.Close(kept);
  EXPECT_EQ(this->world.Content("kept.dat"), "earlier+1");
  kept = files.OpenAppend("kept.dat").Value();
  ASSERT_NE(kept, NO_HANDLE);
  EXPECT_EQ(this->ReadAll(kept, 64), "earlier+1");
  files.Close(kept);

  // A file open without sharing cannot be had.
  FileHandle exclusive = files.CreateWrite("busy.dat").Value();
  ASSERT_NE(exclusive, NO_HANDLE);
  EXPECT_EQ(files.OpenAppend("busy.dat").Error(), os_error::SHARING_VIOLATION);
  files.Close(exclusive);
}

// The value of a closed handle is handed to a later file, so state wrongly
// kept per handle value shows up. Windows hands back the last one closed
// first; Wine the lowest free one: either is a reuse, and no caller may
// count on which.
TYPED_TEST_P(FileSystemContract, AClosedHandleValueIsGivenToALaterFile) {
  IFileSystem& files = this->world.Port();
  this->world.Put("a", "1");
  this->world.Put("b", "2");
  FileHandle first = files.OpenRead("a").Value();
  FileHandle second = files.OpenRead("b").Value();
  ASSERT_NE(first, NO_HANDLE);
  ASSERT_NE(second, NO_HANDLE);
  ASSERT_NE(first, second);
  files.Close(first);
  files.Close(second);
  FileHandle third = files.OpenRead("a").Value();
  FileHandle fourth = files.CreateWrite("c").Value();
  EXPECT_TRUE((third == first && fourth == second) || (third == second && fourth == first))
      << first.Value() << " " << second.Value() << " -> " << third.Value() << " " << fourth.Value();
  files.Close(third);
  files.Close(fourth);
}

// A call that fails gives the code Windows gives for its cause, so that a
// caller may tell a missing file from one that another program holds. Each
// case has "held.txt" ("held") open by a holder of its own while the call
// runs (or marked read-only), and "other.txt" ("other") beside it. (Wine
// runs as root here, and root may write a read-only file: only its
// deletion is refused, so the sim's other refusals of a read-only file are
// shown in its own tests.)
TYPED_TEST_P(FileSystemContract, AFailedCallGivesTheCodeWindowsGivesForItsCause) {
  IFileSystem& files = this->world.Port();
  enum class Holder { NONE, READER, WRITER, APPENDER, READ_ONLY };
  struct Case {
    const char* what;
    Holder holder;
    std::function<OsStatus(IFileSystem&)> call;
    OsError error;
  } cases[] = {
      {"read a missing file", Holder::NONE,
       [](IFileSystem& f) { return OpenedStatus(f, f.OpenRead("absent.txt")); }, os_error::FILE_NOT_FOUND},
      {"read a file being written", Holder::WRITER,
       [](IFileSystem& f) { return OpenedStatus(f, f.OpenRead("held.txt")); }, os_error::SHARING_VIOLATION},
      {"append to a file being written", Holder::WRITER,
       [](IFileSystem& f) { return OpenedStatus(f, f.OpenAppend("held.txt")); }, os_error::SHARING_VIOLATION},
      {"create a file being read", Holder::READER,
       [](IFileSystem& f) { return OpenedStatus(f, f.CreateWrite("held.txt")); }, os_error::SHARING_VIOLATION},
      {"create a file being appended to", Holder::APPENDER,
       [](IFileSystem& f) { return OpenedStatus(f, f.CreateWrite("held.txt")); }, os_error::SHARING_VIOLATION},
      {"create a file being written", Holder::WRITER,
       [](IFileSystem& f) { return OpenedStatus(f, f.CreateWrite("held.txt")); }, os_error::SHARING_VIOLATION},
      {"delete a missing file", Holder::NONE, [](IFileSystem& f) { return f.Delete("absent.txt"); },
       os_error::FILE_NOT_FOUND},
      {"delete a file being read", Holder::READER, [](IFileSystem& f) { return f.Delete("held.txt"); },
       os_error::SHARING_VIOLATION},
      {"copy a missing file", Holder::NONE, [](IFileSystem& f) { return f.Copy("absent.txt", "new.txt", false); },
       os_error::FILE_NOT_FOUND},
      {"copy onto a file that must not exist", Holder::NONE,
       [](IFileSystem& f) { return f.Copy("held.txt", "other.txt", true); }, os_error::FILE_EXISTS},
      {"move a missing file", Holder::NONE, [](IFileSystem& f) { return f.Replace("absent.txt", "other.txt"); },
       os_error::FILE_NOT_FOUND},
      {"move a file being read", Holder::READER, [](IFileSystem& f) { return f.Replace("held.txt", "other.txt"); },
       os_error::SHARING_VIOLATION},
      {"delete a read-only file", Holder::READ_ONLY, [](IFileSystem& f) { return f.Delete("held.txt"); },
       os_error::ACCESS_DENIED},
      {"read through a handle made for writing", Holder::NONE,
       [](IFileSystem& f) {
         ScopedFile writer(f, f.CreateWrite("new.txt"));
         char byte = 0;
         std::size_t got = 0;
         return writer ? f.Read(writer.Get(), &byte, 1, &got) : OsStatus();
       },
       os_error::ACCESS_DENIED},
      {"write through a handle made for reading", Holder::NONE,
       [](IFileSystem& f) {
         ScopedFile reader(f, f.OpenRead("other.txt"));
         return reader ? f.Write(reader.Get(), "x", 1) : OsStatus();
       },
       os_error::ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    this->world.Put("held.txt", "held");
    this->world.Put("other.txt", "other");
    OsResult<FileHandle> held = OsStatus::Failed(os_error::GEN_FAILURE);
    if (c.holder == Holder::READER) held = files.OpenRead("held.txt");
    if (c.holder == Holder::WRITER) held = files.CreateWrite("held.txt");
    if (c.holder == Holder::APPENDER) held = files.OpenAppend("held.txt");
    ScopedFile holder(files, held);
    ASSERT_EQ(static_cast<bool>(holder), c.holder != Holder::NONE && c.holder != Holder::READ_ONLY) << c.what;
    if (c.holder == Holder::READ_ONLY) this->world.SetReadOnly("held.txt", true);
    OsStatus status = c.call(files);
    EXPECT_FALSE(status) << c.what;
    EXPECT_EQ(status.Error(), c.error) << c.what;
    holder.Reset();
    if (c.holder == Holder::READ_ONLY) this->world.SetReadOnly("held.txt", false);
    // Nothing was lost to the failed call.
    if (c.holder != Holder::WRITER) {
      EXPECT_EQ(this->world.Content("held.txt"), "held") << c.what;
    }
    EXPECT_EQ(this->world.Content("other.txt"), "other") << c.what;
  }
}

REGISTER_TYPED_TEST_SUITE_P(FileSystemContract, WrittenBytesReadBackWholeAndTheEndReadsNothing,
                            SharingKeepsAnOpenFileFromBeingCreatedOrDeleted,
                            ReplaceMovesOverTheTargetAndCopyMayRefuseOne,
                            OpenAppendCreatesOnlyAMissingFileAndShares, AClosedHandleValueIsGivenToALaterFile,
                            AFailedCallGivesTheCodeWindowsGivesForItsCause);

}  // namespace contract
}  // namespace suite
