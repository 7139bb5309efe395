// Files port on the Win32 file API.
#pragma once

#include "platform/FileSystem.h"

namespace suite {

class Win32FileSystem : public IFileSystem {
 public:
  FileHandle OpenRead(const std::string& name) override;
  FileHandle CreateWrite(const std::string& name) override;
  FileHandle OpenAppend(const std::string& name) override;
  bool Read(FileHandle file, void* buffer, std::size_t size, std::size_t* got) override;
  bool Write(FileHandle file, const void* data, std::size_t size) override;
  void Close(FileHandle file) override;
  bool Delete(const std::string& name) override;
  bool Copy(const std::string& from, const std::string& to, bool failIfExists) override;
  bool Replace(const std::string& from, const std::string& to) override;
};

}  // namespace suite
