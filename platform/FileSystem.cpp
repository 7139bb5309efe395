// Helpers shared by every implementation of the files port.
#include "platform/FileSystem.h"

namespace suite {

bool CanOpenForRead(IFileSystem& files, const std::string& name) {
  FileHandle file = files.OpenRead(name);
  if (file == NO_HANDLE) return false;
  files.Close(file);
  return true;
}

}  // namespace suite
