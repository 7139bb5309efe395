// Files port on the Win32 file API.
#pragma once

#include "platform/FileSystem.h"

namespace suite {

// Handles come from OpenRead, CreateWrite or OpenAppend and are given back through Close.
class Win32FileSystem : public IFileSystem {
 public:
  OsResult<FileHandle> OpenRead(const std::string& name) override;
  OsResult<FileHandle> CreateWrite(const std::string& name) override;
  OsResult<FileHandle> OpenAppend(const std::string& name) override;
  // got is set to 0 on failure and may be less than size on success.
  OsStatus Read(FileHandle file, void* buffer, std::size_t size, std::size_t* got) override;
  // Returns only after all size bytes are written, or at the first failure.
  OsStatus Write(FileHandle file, const void* data, std::size_t size) override;
  void Close(FileHandle file) override;
  OsStatus Delete(const std::string& name) override;
  OsStatus Copy(const std::string& from, const std::string& to, bool failIfExists) override;
  OsStatus Replace(const std::string& from, const std::string& to) override;
};

}  // namespace suite
