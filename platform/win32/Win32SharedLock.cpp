// Shared-lock port on Windows.
#include "platform/win32/Win32SharedLock.h"

#include <windows.h>
#include <sddl.h>
#include <shlobj.h>

#include <string>

#include "platform/win32/Win32Result.h"

namespace suite {

namespace {

// The system and the administrators may do anything with the lock; every
// other account may wait for it and release it, nothing more.
const char LOCK_SECURITY[] = "D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00100001;;;WD)";
// The records' folder and files: every account reads and writes them.
const char RECORD_SECURITY[] = "D:(A;OICI;GA;;;SY)(A;OICI;GA;;;BA)(A;OICI;GRGW;;;WD)";
const DWORD LOCK_ACCESS = SYNCHRONIZE | MUTEX_MODIFY_STATE;

// A security descriptor made from its text form, freed with its owner.
class Security {
 public:
  explicit Security(const char* text) {
    m_attributes.nLength = sizeof m_attributes;
    m_attributes.bInheritHandle = FALSE;
    m_attributes.lpSecurityDescriptor = nullptr;
    if (ConvertStringSecurityDescriptorToSecurityDescriptorA(text, SDDL_REVISION_1, &m_pDescriptor, nullptr)) {
      m_attributes.lpSecurityDescriptor = m_pDescriptor;
    }
  }
  ~Security() {
    if (m_pDescriptor != nullptr) LocalFree(m_pDescriptor);
  }
  Security(const Security&) = delete;
  Security& operator=(const Security&) = delete;
  SECURITY_ATTRIBUTES* Attributes() { return &m_attributes; }

 private:
  PSECURITY_DESCRIPTOR m_pDescriptor = nullptr;
  SECURITY_ATTRIBUTES m_attributes;
};

// The global namespace exists from Windows 2000 on, with or without
// terminal services; a system without it refuses the backslash as a bad
// path, and only then does the plain name stand in. An access denied is
// never such a reason: the plain name would be a second, separate lock.
bool NamespaceMissing(DWORD error) { return error == ERROR_BAD_PATHNAME || error == ERROR_PATH_NOT_FOUND; }

std::string GlobalName(const char* name) { return std::string("Global\\") + name; }

// Opens the mutex of this name, or makes it; the handle, or 0 with the error.
HANDLE OpenOrMake(const std::string& name, DWORD* error) {
  Security security(LOCK_SECURITY);
  // The first program of the computer makes it; a mutex made by another
  // account may only be opened with the rights that the others have, so it
  // is opened first and made only when missing (CreateMutexA would ask for
  // every right).
  for (int attempt = 0; attempt < 2; ++attempt) {
    HANDLE mutex = OpenMutexA(LOCK_ACCESS, FALSE, name.c_str());
    if (mutex != nullptr) return mutex;
    *error = GetLastError();
    if (*error != ERROR_FILE_NOT_FOUND) return nullptr;
    mutex = CreateMutexA(security.Attributes(), FALSE, name.c_str());
    if (mutex != nullptr) return mutex;
    *error = GetLastError();
    // Another program made it in between with other rights: open it.
    if (*error != ERROR_ACCESS_DENIED) return nullptr;
  }
  return nullptr;
}

class Win32SharedLock : public ISharedLock {
 public:
  explicit Win32SharedLock(HANDLE mutex) : m_hMutex(mutex) {}
  ~Win32SharedLock() override { CloseHandle(m_hMutex); }
  Win32SharedLock(const Win32SharedLock&) = delete;
  Win32SharedLock& operator=(const Win32SharedLock&) = delete;

  LockTake Take(std::uint32_t waitMs) override {
    switch (WaitForSingleObject(m_hMutex, waitMs)) {
      case WAIT_OBJECT_0:
        return LockTake::TAKEN;
      case WAIT_ABANDONED:
        return LockTake::ABANDONED;
      case WAIT_TIMEOUT:
        return LockTake::BUSY;
      default:
        return LockTake::FAILED;
    }
  }
  void Release() override { ReleaseMutex(m_hMutex); }

 private:
  HANDLE m_hMutex;
};

// The record's full path; empty when the common application data folder
// is not known. makeFolder: the folder is made, open to every account.
std::string RecordPath(const char* name, bool makeFolder) {
  char base[MAX_PATH];
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base))) return "";
  std::string path = std::string(base) + "\\" + Win32SharedLocks::RECORD_FOLDER;
  if (makeFolder) {
    Security security(RECORD_SECURITY);
    CreateDirectoryA(path.c_str(), security.Attributes());
  }
  return path + "\\" + name;
}

}  // namespace

OsStatus Win32SharedLocks::Open(const char* name, std::unique_ptr<ISharedLock>& lock) {
  lock.reset();
  DWORD error = ERROR_SUCCESS;
  HANDLE mutex = OpenOrMake(GlobalName(name), &error);
  if (mutex == nullptr && NamespaceMissing(error)) mutex = OpenOrMake(name, &error);
  if (mutex == nullptr) return OsStatus::Failed(error);
  lock = std::make_unique<Win32SharedLock>(mutex);
  return OsStatus();
}

OsResult<bool> Win32SharedLocks::Exists(const char* name) {
  HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, GlobalName(name).c_str());
  DWORD error = mutex != nullptr ? ERROR_SUCCESS : GetLastError();
  if (mutex == nullptr && NamespaceMissing(error)) {
    mutex = OpenMutexA(SYNCHRONIZE, FALSE, name);
    error = mutex != nullptr ? ERROR_SUCCESS : GetLastError();
  }
  if (mutex != nullptr) {
    CloseHandle(mutex);
    return true;
  }
  if (error == ERROR_FILE_NOT_FOUND) return false;
  if (error == ERROR_ACCESS_DENIED) return true;
  return OsStatus::Failed(error);
}

OsResult<std::size_t> Win32SharedLocks::Read(const char* name, std::uint8_t* bytes, std::size_t capacity) {
  const std::string path = RecordPath(name, false);
  if (path.empty()) return OsStatus::Failed(ERROR_PATH_NOT_FOUND);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::size_t{0};
    return OsStatus::Failed(error);
  }
  const DWORD want = capacity > 0xFFFFu ? 0xFFFFu : static_cast<DWORD>(capacity);
  DWORD got = 0;
  const BOOL ok = ReadFile(file, bytes, want, &got, nullptr);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) return OsStatus::Failed(error);
  return static_cast<std::size_t>(got);
}

OsStatus Win32SharedLocks::Write(const char* name, const std::uint8_t* bytes, std::size_t size) {
  const std::string path = RecordPath(name, true);
  if (path.empty()) return OsStatus::Failed(ERROR_PATH_NOT_FOUND);
  Security security(RECORD_SECURITY);
  // Written in place from its start, so the file is never empty between
  // two writes; write-through, so that it is on the disk when the program
  // ends the next moment.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            security.Attributes(), OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return OsStatus::Failed(GetLastError());
  DWORD written = 0;
  const DWORD want = size > 0xFFFFu ? 0xFFFFu : static_cast<DWORD>(size);
  const BOOL ok = WriteFile(file, bytes, want, &written, nullptr);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) return OsStatus::Failed(error);
  if (written != want) return OsStatus::Failed(ERROR_WRITE_FAULT);
  return OsStatus();
}

}  // namespace suite
