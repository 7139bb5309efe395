// Shared-lock port on Windows: a named mutex in the global namespace and a
// record file in the computer's common application data, both open to every
// account of the computer.
#pragma once

#include <memory>

#include "platform/SharedLock.h"

namespace suite {

class Win32SharedLocks : public ISharedLocks, public ISharedRecords {
 public:
  // The folder of the records, under the common application data.
  static constexpr const char* RECORD_FOLDER = "Quelvar";

  OsStatus Open(const char* name, std::unique_ptr<ISharedLock>& lock) override;
  OsResult<bool> Exists(const char* name) override;
  OsResult<std::size_t> Read(const char* name, std::uint8_t* bytes, std::size_t capacity) override;
  OsStatus Write(const char* name, const std::uint8_t* bytes, std::size_t size) override;
};

}  // namespace suite
