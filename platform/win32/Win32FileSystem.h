// Files port on the Win32 file API.
#pragma once

#include "platform/FileSystem.h"

namespace suite {

class Win32FileSystem : public IFileSystem {
 public:
  OsHandle OpenRead(const std::string& name) override;
  OsHandle CreateWrite(const std::string& name) override;
  OsHandle OpenAppend(const std::string& name) override;
  bool Read(OsHandle file, void* buffer, std::size_t size, std::size_t* got) override;
  bool Write(OsHandle file, const void* data, std::size_t size) override;
  void Close(OsHandle file) override;
  bool Delete(const std::string& name) override;
  bool Copy(const std::string& from, const std::string& to, bool failIfExists) override;
  bool Replace(const std::string& from, const std::string& to) override;
};

}  // namespace suite
