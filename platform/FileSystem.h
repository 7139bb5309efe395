// Files port: byte-level file access by name in the current directory.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Handle.h"
#include "platform/OsResult.h"
#include "platform/ScopedHandle.h"

namespace suite {

// A failed call gives the system's error code (GetLastError), as Windows
// gives it: a missing file is os_error::FILE_NOT_FOUND, a file another
// handle holds without sharing os_error::SHARING_VIOLATION, a file the
// account may not open so (or a read-only one written to)
// os_error::ACCESS_DENIED. A failed open holds NO_HANDLE.
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;

  // Opens an existing file for reading, sharing read and write with others
  // (CreateFileA FILE_READ_DATA, share 3, OPEN_EXISTING).
  virtual OsResult<FileHandle> OpenRead(const std::string& name) = 0;
  // Creates or truncates a file for writing, not shared (CreateFileA
  // FILE_WRITE_DATA, share 0, CREATE_ALWAYS).
  virtual OsResult<FileHandle> CreateWrite(const std::string& name) = 0;
  // Opens a file for reading and appending as fopen's "a+" does, sharing
  // read and write with others, and creates it empty only when it does not
  // exist: an existing file is never truncated (CreateFileA FILE_READ_DATA |
  // FILE_APPEND_DATA, share 3, OPEN_ALWAYS).
  virtual OsResult<FileHandle> OpenAppend(const std::string& name) = 0;
  // Reads up to size bytes. Fails on a read error; *got is 0 at the end of
  // the file.
  virtual OsStatus Read(FileHandle file, void* buffer, std::size_t size, std::size_t* got) = 0;
  // Writes all size bytes; fails when the system wrote fewer or failed.
  virtual OsStatus Write(FileHandle file, const void* data, std::size_t size) = 0;
  virtual void Close(FileHandle file) = 0;
  virtual OsStatus Delete(const std::string& name) = 0;
  // CopyFileA: overwrites an existing target unless failIfExists.
  virtual OsStatus Copy(const std::string& from, const std::string& to, bool failIfExists) = 0;
  // Moves from over to, replacing to (MoveFileExA with REPLACE_EXISTING,
  // COPY_ALLOWED, WRITE_THROUGH). On failure both files are as they were.
  virtual OsStatus Replace(const std::string& from, const std::string& to) = 0;
};

// True when the file can be opened for reading (the suite's presence test).
bool CanOpenForRead(IFileSystem& files, const std::string& name);

// An open file, closed when its owner goes: ScopedFile file(files, files.OpenRead(name)).
inline void CloseOwned(IFileSystem& files, FileHandle file) { files.Close(file); }
using ScopedFile = ScopedHandle<IFileSystem, FileHandle>;

}  // namespace suite
