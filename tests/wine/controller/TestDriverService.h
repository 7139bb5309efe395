// The kernel-mode test driver (tools/driver, "ryxusbtest.sys") as a test
// program reaches it: installed and started as a kernel service for the
// whole program, steered through its Parameters registry key and its
// command file.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace suite {
namespace wine {

class TestDriverService : public ::testing::Environment {
 public:
  static constexpr const char* SERVICE_NAME = "ryxusbtest";

  // Installs the service (or points an existing one at this build's .sys),
  // resets its settings and starts it; stops and deletes it at the end.
  void SetUp() override;
  void TearDown() override;

  // The driver's settings (Version, ReturnValue, Screens, FailRequests):
  // set one, or remove them all (the driver's defaults then hold).
  static bool SetSetting(const char* name, std::uint32_t value);
  // FailRequests for one control code: every request with it fails.
  static bool FailRequests(std::uint32_t code) { return SetSetting("FailRequests", 1u << ((code >> 2) & 31)); }
  static void ClearSettings();
  // What the driver reports (Access, Begins, Mode, Handles); ~0u when absent.
  static std::uint32_t State(const char* name);
  // The same, once it equals `value` or 2 s have passed: Wine hands the
  // driver the requests of CreateFile and CloseHandle after those calls
  // have returned.
  static std::uint32_t StateOnceItIs(const char* name, std::uint32_t value);
  // Appends a line of simulator commands; the driver applies it before it
  // serves the next request.
  static bool Command(const std::string& commands);

 private:
  static std::string ParametersKey();
  static std::string ControlFile();
  bool Start();

  SC_HANDLE m_hManager = nullptr;
  SC_HANDLE m_hService = nullptr;
};

}  // namespace wine
}  // namespace suite
