// Handles of operating-system objects, one type per kind of object, so that
// a window handle cannot reach IFileSystem::Close or a registry key a serial
// port's Read: the compiler refuses the mix-up.
#pragma once

#include <cstdint>

namespace suite {

// "No handle": every handle type compares equal to it when it holds none,
// and a port returns it for "failed" or "none".
struct NoHandle {};
constexpr NoHandle NO_HANDLE{};

// The win32 ports store the real HANDLE/HKEY/HWND value here; the sim ports
// hand out small numbers. Zero is never a valid handle.
template <class Kind>
class TypedHandle {
 public:
  constexpr TypedHandle() = default;
  constexpr TypedHandle(NoHandle) {}  // NOLINT: "no handle" converts to every kind
  constexpr explicit TypedHandle(std::uintptr_t value) : m_value(value) {}

  constexpr std::uintptr_t Value() const { return m_value; }
  constexpr explicit operator bool() const { return m_value != 0; }

  friend constexpr bool operator==(TypedHandle a, TypedHandle b) { return a.m_value == b.m_value; }
  friend constexpr bool operator!=(TypedHandle a, TypedHandle b) { return a.m_value != b.m_value; }
  friend constexpr bool operator<(TypedHandle a, TypedHandle b) { return a.m_value < b.m_value; }
  friend constexpr bool operator==(TypedHandle a, NoHandle) { return a.m_value == 0; }
  friend constexpr bool operator!=(TypedHandle a, NoHandle) { return a.m_value != 0; }
  friend constexpr bool operator==(NoHandle, TypedHandle b) { return b.m_value == 0; }
  friend constexpr bool operator!=(NoHandle, TypedHandle b) { return b.m_value != 0; }

 private:
  std::uintptr_t m_value = 0;
};

using FileHandle = TypedHandle<struct FileKind>;          // IFileSystem
using KeyHandle = TypedHandle<struct RegistryKeyKind>;    // IRegistry
using PortHandle = TypedHandle<struct SerialPortKind>;    // ISerialPorts
using DeviceHandle = TypedHandle<struct DeviceKind>;      // IDeviceIo
using TokenHandle = TypedHandle<struct AccessTokenKind>;  // IProcesses
using WindowHandle = TypedHandle<struct WindowKind>;      // windows and dialogs

}  // namespace suite
