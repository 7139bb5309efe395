// Helpers shared by every implementation of the files port.
#include "platform/FileSystem.h"

namespace suite {

bool CanOpenForRead(IFileSystem& files, const std::string& name) {
  ScopedFile file(files, files.OpenRead(name));
  return static_cast<bool>(file);
}

}  // namespace suite
