// Files port on the Win32 file API.
#include "platform/win32/Win32FileSystem.h"

#include <windows.h>

#include "platform/win32/Win32Handle.h"
#include "platform/win32/Win32Result.h"

namespace suite {

OsResult<FileHandle> Win32FileSystem::OpenRead(const std::string& name) {
  // Sharing read and write lets other handles keep writing the file while this one reads it.
  return OpenedHandle<FileHandle>(CreateFileA(name.c_str(), FILE_READ_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

OsResult<FileHandle> Win32FileSystem::CreateWrite(const std::string& name) {
  // CREATE_ALWAYS empties an existing file, and share 0 keeps others from opening it until Close.
  return OpenedHandle<FileHandle>(
      CreateFileA(name.c_str(), FILE_WRITE_DATA, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

OsResult<FileHandle> Win32FileSystem::OpenAppend(const std::string& name) {
  // FILE_APPEND_DATA without FILE_WRITE_DATA makes every write land at the end; OPEN_ALWAYS
  // creates the file when it is missing.
  return OpenedHandle<FileHandle>(CreateFileA(name.c_str(), FILE_READ_DATA | FILE_APPEND_DATA,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
}

OsStatus Win32FileSystem::Read(FileHandle file, void* buffer, std::size_t size, std::size_t* got) {
  DWORD read = 0;
  // One ReadFile call moves at most a DWORD's worth of bytes.
  DWORD want = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
  // One call may return fewer bytes than asked, and a size above 0x10000000 reads at most that
  // many, so callers loop until a successful read gives got 0, the end of the file.
  BOOL ok = ReadFile(ToWin32(file), buffer, want, &read, nullptr);
  OsStatus status = StatusOf(ok);
  *got = ok ? read : 0;
  return status;
}

OsStatus Win32FileSystem::Write(FileHandle file, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // Each pass writes at most 0x10000000 bytes: a size of 0x18000000 goes as 0x10000000, then
    // 0x08000000.
    DWORD chunk = size > 0x10000000u ? 0x10000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(ToWin32(file), bytes, chunk, &written, nullptr)) return OsStatus::Failed(GetLastError());
    // Nothing written and no error: the disk took no more.
    if (written == 0) return OsStatus::Failed(os_error::DISK_FULL);
    bytes += written;
    size -= written;
  }
  return OsStatus();
}

void Win32FileSystem::Close(FileHandle file) { CloseHandle(ToWin32(file)); }

OsStatus Win32FileSystem::Delete(const std::string& name) { return StatusOf(DeleteFileA(name.c_str())); }

OsStatus Win32FileSystem::Copy(const std::string& from, const std::string& to, bool failIfExists) {
  // With failIfExists the copy fails when to already exists; without it, to is overwritten.
  return StatusOf(CopyFileA(from.c_str(), to.c_str(), failIfExists ? TRUE : FALSE));
}

OsStatus Win32FileSystem::Replace(const std::string& from, const std::string& to) {
  // COPY_ALLOWED lets the move cross volumes by copying and deleting, and WRITE_THROUGH returns
  // only once the move has reached the disk.
  return StatusOf(MoveFileExA(from.c_str(), to.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH));
}

}  // namespace suite
