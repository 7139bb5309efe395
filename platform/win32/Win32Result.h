// The ports' results from Win32 calls: success, or GetLastError's code.
#pragma once

#include <windows.h>

#include "platform/OsResult.h"
#include "platform/win32/Win32Handle.h"

namespace suite {

static_assert(
    os_error::NONE == ERROR_SUCCESS && os_error::INVALID_FUNCTION == ERROR_INVALID_FUNCTION &&
        os_error::FILE_NOT_FOUND == ERROR_FILE_NOT_FOUND && os_error::PATH_NOT_FOUND == ERROR_PATH_NOT_FOUND &&
        os_error::ACCESS_DENIED == ERROR_ACCESS_DENIED && os_error::INVALID_HANDLE == ERROR_INVALID_HANDLE &&
        os_error::NOT_ENOUGH_MEMORY == ERROR_NOT_ENOUGH_MEMORY && os_error::WRITE_FAULT == ERROR_WRITE_FAULT &&
        os_error::READ_FAULT == ERROR_READ_FAULT && os_error::GEN_FAILURE == ERROR_GEN_FAILURE &&
        os_error::SHARING_VIOLATION == ERROR_SHARING_VIOLATION && os_error::FILE_EXISTS == ERROR_FILE_EXISTS &&
        os_error::DISK_FULL == ERROR_DISK_FULL && os_error::BAD_EXE_FORMAT == ERROR_BAD_EXE_FORMAT &&
        os_error::BAD_PATHNAME == ERROR_BAD_PATHNAME && os_error::MORE_DATA == ERROR_MORE_DATA &&
        os_error::NO_MORE_ITEMS == ERROR_NO_MORE_ITEMS && os_error::KEY_DELETED == ERROR_KEY_DELETED &&
        os_error::NOT_ALL_ASSIGNED == ERROR_NOT_ALL_ASSIGNED,
    "error codes");

// Call right after the Win32 call whose BOOL result this is.
inline OsStatus StatusOf(BOOL ok) { return ok ? OsStatus() : OsStatus::Failed(GetLastError()); }

// The handle a CreateFileA-like call returned, or its error; call right
// after it.
template <class Handle>
OsResult<Handle> OpenedHandle(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return OsStatus::Failed(GetLastError());
  return FromWin32<Handle>(handle);
}

}  // namespace suite
