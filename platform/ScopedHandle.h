// Owns one open handle of a port and closes it through that port when it
// goes out of scope, so that no early return leaves a file, a registry key
// or a serial port open.
#pragma once

#include <utility>

#include "platform/Handle.h"
#include "platform/OsResult.h"

namespace suite {

// Port is the port that opened the handle; CloseOwned(Port&, Handle), next
// to the port's interface, closes it.
template <class Port, class Handle>
class ScopedHandle {
 public:
  explicit ScopedHandle(Port& port, Handle handle = NO_HANDLE) : m_port(&port), m_handle(handle) {}
  // Takes the handle of a successful open; holds none after a failed one.
  ScopedHandle(Port& port, const OsResult<Handle>& opened) : m_port(&port), m_handle(opened.Value()) {}
  ~ScopedHandle() { Reset(); }

  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ScopedHandle(ScopedHandle&& other) noexcept : m_port(other.m_port), m_handle(other.Release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      m_port = other.m_port;
      m_handle = other.Release();
    }
    return *this;
  }

  Handle Get() const { return m_handle; }
  explicit operator bool() const { return m_handle != NO_HANDLE; }

  // Gives the handle up without closing it; the caller owns it from now on.
  [[nodiscard]] Handle Release() { return std::exchange(m_handle, Handle()); }
  // Closes the handle held, if any, and holds this one instead. Given the
  // handle it holds already, it keeps it open.
  void Reset(Handle handle = NO_HANDLE) {
    if (handle == m_handle) return;
    Handle old = std::exchange(m_handle, handle);
    if (old != NO_HANDLE) CloseOwned(*m_port, old);
  }

 private:
  Port* m_port;
  Handle m_handle;
};

}  // namespace suite
