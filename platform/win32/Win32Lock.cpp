// Lock port on a Win32 critical section.
#include "platform/win32/Win32Lock.h"

#include <windows.h>

namespace suite {

namespace {

// Each lock owns one critical section, from its construction to its destruction. Copying is
// deleted, because a second object would delete or use the same section.
class Win32Lock : public ILock {
 public:
  Win32Lock() { InitializeCriticalSection(&m_section); }
  ~Win32Lock() override { DeleteCriticalSection(&m_section); }
  Win32Lock(const Win32Lock&) = delete;
  Win32Lock& operator=(const Win32Lock&) = delete;

  // Critical sections are recursive: the thread that holds the lock may enter it again, and each
  // Enter needs its own Leave.
  void Enter() override { EnterCriticalSection(&m_section); }
  void Leave() override { LeaveCriticalSection(&m_section); }

 private:
  CRITICAL_SECTION m_section;
};

}  // namespace

std::unique_ptr<ILock> Win32LockFactory::CreateLock() { return std::make_unique<Win32Lock>(); }

}  // namespace suite
