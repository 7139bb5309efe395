// What a system call gave back: success, or the system's error code of the
// failure (GetLastError, or the registry's result), so that a caller can
// tell a port that is missing from one that is busy.
#pragma once

#include <cstdint>
#include <utility>

namespace suite {

using OsError = std::uint32_t;

// Error codes with the values Windows gives them (k-names: <windows.h>
// defines the capital ones as macros). The Win32 build checks each against
// <windows.h>.
namespace os_error {
constexpr OsError NONE = 0;                 // ERROR_SUCCESS
constexpr OsError INVALID_FUNCTION = 1;     // ERROR_INVALID_FUNCTION
constexpr OsError FILE_NOT_FOUND = 2;       // ERROR_FILE_NOT_FOUND
constexpr OsError PATH_NOT_FOUND = 3;       // ERROR_PATH_NOT_FOUND
constexpr OsError ACCESS_DENIED = 5;        // ERROR_ACCESS_DENIED
constexpr OsError INVALID_HANDLE = 6;       // ERROR_INVALID_HANDLE
constexpr OsError NOT_ENOUGH_MEMORY = 8;    // ERROR_NOT_ENOUGH_MEMORY
constexpr OsError WRITE_FAULT = 29;         // ERROR_WRITE_FAULT
constexpr OsError READ_FAULT = 30;          // ERROR_READ_FAULT
constexpr OsError GEN_FAILURE = 31;         // ERROR_GEN_FAILURE
constexpr OsError SHARING_VIOLATION = 32;   // ERROR_SHARING_VIOLATION
constexpr OsError FILE_EXISTS = 80;         // ERROR_FILE_EXISTS
constexpr OsError DISK_FULL = 112;          // ERROR_DISK_FULL
constexpr OsError BAD_PATHNAME = 161;       // ERROR_BAD_PATHNAME
constexpr OsError BAD_EXE_FORMAT = 193;     // ERROR_BAD_EXE_FORMAT
constexpr OsError MORE_DATA = 234;          // ERROR_MORE_DATA
constexpr OsError NO_MORE_ITEMS = 259;      // ERROR_NO_MORE_ITEMS
constexpr OsError KEY_DELETED = 1018;       // ERROR_KEY_DELETED
constexpr OsError NOT_ALL_ASSIGNED = 1300;  // ERROR_NOT_ALL_ASSIGNED
}  // namespace os_error

// Success, or the error of a failed call. Tests true on success, so that
// `if (!files.Delete(name))` reads "if the delete failed"; Error() tells why
// it failed.
class [[nodiscard]] OsStatus {
 public:
  constexpr OsStatus() = default;
  // A failure with this code; os_error::NONE would be a success, so a
  // failure that the system did not explain is given GEN_FAILURE.
  static constexpr OsStatus Failed(OsError error) {
    return OsStatus(error == os_error::NONE ? os_error::GEN_FAILURE : error);
  }

  constexpr bool Ok() const { return m_error == os_error::NONE; }
  constexpr explicit operator bool() const { return Ok(); }
  constexpr OsError Error() const { return m_error; }

 private:
  constexpr explicit OsStatus(OsError error) : m_error(error) {}
  OsError m_error = os_error::NONE;
};

// A value (a handle, a count) on success; the error of the failure
// otherwise, with the value left at its default (NO_HANDLE for a handle).
template <class T>
class [[nodiscard]] OsResult {
 public:
  OsResult(T value) : m_value(std::move(value)) {}  // NOLINT: a value is a success
  OsResult(OsStatus failure)
      : m_status(OsStatus::Failed(failure.Error())) {}  // NOLINT: a failed status is a failure

  constexpr bool Ok() const { return m_status.Ok(); }
  constexpr explicit operator bool() const { return Ok(); }
  constexpr OsError Error() const { return m_status.Error(); }
  constexpr OsStatus Status() const { return m_status; }
  // The value; the type's default when the call failed.
  const T& Value() const { return m_value; }

 private:
  T m_value{};
  OsStatus m_status;
};

}  // namespace suite
