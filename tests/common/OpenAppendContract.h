// What the files port's OpenAppend does ("a+": created when missing, never
// truncated, shared), checked against the sim port on the host and the
// Win32 port under Wine, so that the two cannot drift apart.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"

namespace suite {
namespace testcontract {

// put writes a file past the port, content reads one past it (the text, or
// "(none)" when there is no such file).
template <typename Put, typename Content>
void CheckOpenAppend(IFileSystem& files, Put put, Content content) {
  // A missing file is created empty.
  OsHandle first = files.OpenAppend("clist.dat");
  ASSERT_NE(first, NO_HANDLE);
  EXPECT_EQ(content("clist.dat"), "");
  // It is shared: a second list of the loader opens it too, and so may a
  // reader; nobody may create it anew meanwhile.
  OsHandle second = files.OpenAppend("clist.dat");
  ASSERT_NE(second, NO_HANDLE);
  OsHandle reader = files.OpenRead("clist.dat");
  EXPECT_NE(reader, NO_HANDLE);
  EXPECT_EQ(files.CreateWrite("clist.dat"), NO_HANDLE);
  if (reader != NO_HANDLE) files.Close(reader);
  files.Close(second);
  files.Close(first);
  EXPECT_EQ(content("clist.dat"), "");

  // An existing file keeps what it holds; a write goes to its end.
  put("kept.dat", "earlier");
  OsHandle kept = files.OpenAppend("kept.dat");
  ASSERT_NE(kept, NO_HANDLE);
  EXPECT_TRUE(files.Write(kept, "+1", 2));
  files.Close(kept);
  EXPECT_EQ(content("kept.dat"), "earlier+1");

  // A file open without sharing cannot be had.
  OsHandle exclusive = files.CreateWrite("busy.dat");
  ASSERT_NE(exclusive, NO_HANDLE);
  EXPECT_EQ(files.OpenAppend("busy.dat"), NO_HANDLE);
  files.Close(exclusive);
}

}  // namespace testcontract
}  // namespace suite
