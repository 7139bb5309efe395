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
namespace testing_support {

class TestDriverService : public ::testing::Environment {
 public:
  static constexpr const char* kServiceName = "ryxusbtest";

  // Installs the service (or points an existing one at this build's .sys),
  // resets its settings and starts it; stops and deletes it at the end.
  void SetUp() override;
  void TearDown() override;

  // The driver's settings (Version, ReturnValue, Screens, FailRequests):
  // set one, or remove them all (the driver's defaults then hold).
  static bool SetSetting(const char* name, std::uint32_t value);
  static void ClearSettings();
  // What the driver reports (Access, Begins, Mode, Handles); ~0u when absent.
  static std::uint32_t State(const char* name);
  // Appends a line of simulator commands; the driver applies it before it
  // serves the next request.
  static bool Command(const std::string& commands);

 private:
  static std::string ParametersKey();
  static std::string ControlFile();
  bool Start();

  SC_HANDLE manager_ = nullptr;
  SC_HANDLE service_ = nullptr;
};

}  // namespace testing_support
}  // namespace suite
