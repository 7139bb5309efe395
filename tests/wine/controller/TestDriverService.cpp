// Installs, steers and removes the kernel-mode test driver.
#include "TestDriverService.h"

#include "tests/wine/support/Polling.h"
#include "tests/wine/support/Programs.h"
#include "tests/wine/support/TextFiles.h"

namespace suite {
namespace wine {

namespace {

// The four values that ClearSettings removes from the Parameters key; values the driver writes
// there itself, such as Access or Handles, are not in this list and are left as they are.
const char* const SETTINGS[] = {"Version", "ReturnValue", "Screens", "FailRequests"};

// Polls the service's state for up to 10000 ms and returns true only when the wanted state was
// seen; a failed QueryServiceStatus ends the poll at once and makes the result false, instead of
// waiting out the 10 s.
bool WaitForState(SC_HANDLE service, DWORD wanted) {
  bool failed = false;
  bool reached = WaitUntil(
      [&] {
        SERVICE_STATUS status;
        failed = !QueryServiceStatus(service, &status);
        return failed || status.dwCurrentState == wanted;
      },
      10000);
  return reached && !failed;
}

}  // namespace

// For SERVICE_NAME "ryxusbtest" this gives
// System\CurrentControlSet\Services\ryxusbtest\Parameters, opened under HKEY_LOCAL_MACHINE.
std::string TestDriverService::ParametersKey() {
  return std::string("System\\CurrentControlSet\\Services\\") + SERVICE_NAME + "\\Parameters";
}

// GetTempPathA returns the length without the terminator, a larger needed size when the path does
// not fit, or 0 on failure; in the last two cases the directory is dropped and only
// "ryxusbtest.txt" is returned, relative to the current directory.
std::string TestDriverService::ControlFile() {
  char temp[MAX_PATH];
  DWORD length = GetTempPathA(sizeof temp, temp);
  return std::string(temp, length < sizeof temp ? length : 0) + SERVICE_NAME + ".txt";
}

void TestDriverService::SetUp() {
  // The driver image must sit in the program folder; a failed assert here ends SetUp before any
  // service is created or changed.
  std::string image = ProgramFolder() + "\\" + SERVICE_NAME + ".sys";
  ASSERT_NE(GetFileAttributesA(image.c_str()), INVALID_FILE_ATTRIBUTES) << image << " is missing";
  m_hManager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  ASSERT_NE(m_hManager, nullptr) << "error " << GetLastError();
  m_hService = CreateServiceA(m_hManager, SERVICE_NAME, SERVICE_NAME, SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
                              SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE, image.c_str(), nullptr, nullptr, nullptr,
                              nullptr, nullptr);
  if (m_hService == nullptr && GetLastError() == ERROR_SERVICE_EXISTS) {
    // Left by an earlier run that did not end cleanly.
    m_hService = OpenServiceA(m_hManager, SERVICE_NAME, SERVICE_ALL_ACCESS);
    ASSERT_NE(m_hService, nullptr) << "error " << GetLastError();
    SERVICE_STATUS status;
    // A running service is stopped first, because StartServiceA below fails on a service that is
    // already running; the config is then pointed at this build's image.
    if (ControlService(m_hService, SERVICE_CONTROL_STOP, &status)) WaitForState(m_hService, SERVICE_STOPPED);
    ASSERT_TRUE(ChangeServiceConfigA(m_hService, SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                     image.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  }
  // Covers both a CreateServiceA failure with any other error and a failed OpenServiceA.
  ASSERT_NE(m_hService, nullptr) << "error " << GetLastError();

  HKEY key;
  // Created here if absent, so SetSetting, ClearSettings and State, which only open the key, find
  // it from now on.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, ParametersKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  std::string control = ControlFile();
  // The command file starts without lines left by an earlier run.
  DeleteFileA(control.c_str());
  // The length is size + 1 so that the REG_SZ value keeps its terminating NUL.
  RegSetValueExA(key, "ControlFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(control.c_str()),
                 static_cast<DWORD>(control.size() + 1));
  RegCloseKey(key);
  // Cleared before the start, so the driver's defaults hold.
  ClearSettings();
  ASSERT_TRUE(StartServiceA(m_hService, 0, nullptr)) << "error " << GetLastError();
  ASSERT_TRUE(WaitForState(m_hService, SERVICE_RUNNING));
}

void TestDriverService::TearDown() {
  if (m_hService != nullptr) {
    SERVICE_STATUS status;
    // Stopped only when the stop control is accepted; DeleteService marks the service for
    // deletion, and it goes once this handle is closed.
    if (ControlService(m_hService, SERVICE_CONTROL_STOP, &status)) WaitForState(m_hService, SERVICE_STOPPED);
    DeleteService(m_hService);
    CloseServiceHandle(m_hService);
  }
  if (m_hManager != nullptr) CloseServiceHandle(m_hManager);
  DeleteFileA(ControlFile().c_str());
}

namespace {
// The Parameters key, open for a moment; the functions of later Windows
// versions that take a subkey name are not used (the build targets XP).
class ParametersKeyHandle {
 public:
  // On failure the handle stays null; every caller checks get() before using it.
  explicit ParametersKeyHandle(const std::string& path) {
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &m_hKey) != ERROR_SUCCESS)
      m_hKey = nullptr;
  }
  ~ParametersKeyHandle() {
    if (m_hKey != nullptr) RegCloseKey(m_hKey);
  }
  // Not copyable, so each opened key is closed exactly once by the destructor.
  ParametersKeyHandle(const ParametersKeyHandle&) = delete;
  ParametersKeyHandle& operator=(const ParametersKeyHandle&) = delete;
  HKEY get() const { return m_hKey; }

 private:
  HKEY m_hKey = nullptr;
};
}  // namespace

// Returns false when the key cannot be opened, for example before SetUp has created it; values are
// stored as REG_DWORD.
bool TestDriverService::SetSetting(const char* name, std::uint32_t value) {
  ParametersKeyHandle key(ParametersKey());
  DWORD data = value;
  return key.get() != nullptr &&
         RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
             ERROR_SUCCESS;
}

void TestDriverService::ClearSettings() {
  ParametersKeyHandle key(ParametersKey());
  if (key.get() == nullptr) return;
  // Results are ignored: a value that is already absent already means the default.
  for (const char* name : SETTINGS) RegDeleteValueA(key.get(), name);
}

std::uint32_t TestDriverService::State(const char* name) {
  ParametersKeyHandle key(ParametersKey());
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  // Returns ~0u for a missing key, a missing value, a value that is not REG_DWORD, or one larger
  // than the 4-byte buffer.
  if (key.get() == nullptr ||
      RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD) {
    return ~0u;
  }
  return value;
}

std::uint32_t TestDriverService::StateOnceItIs(const char* name, std::uint32_t value) {
  std::uint32_t now = State(name);
  // Returns the last value read: `value` on success, or what the driver reported last when 2000 ms
  // pass, so the caller's comparison prints the real state.
  WaitUntil([&] { return (now = State(name)) == value; }, 2000, 5);
  return now;
}

// Lines are appended, so lines written earlier stay in the file.
bool TestDriverService::Command(const std::string& commands) { return AppendLine(ControlFile(), commands); }

}  // namespace wine
}  // namespace suite

// The driver is loaded once for the whole program.
static ::testing::Environment* const DRIVER_SERVICE =
    ::testing::AddGlobalTestEnvironment(new suite::wine::TestDriverService);
