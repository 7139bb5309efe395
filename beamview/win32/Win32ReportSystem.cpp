// The report's facts of the till, from the system.
#include <windows.h>

#include "Win32ReportSystem.h"

#include <cstdio>

namespace suite {

std::string Win32ReportSystem::GetDateTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  // Zero-padded fields give a 19-character text, well within the 32 bytes.
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  return text;
}

std::string Win32ReportSystem::GetMachineName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  // The size goes in as the buffer's capacity. On success it comes back as the number of
  // characters without the terminator.
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size)) return "unknown";
  // The length is clamped below the buffer size, so the string never reaches past what the buffer
  // holds.
  return std::string(name, size < sizeof name ? size : sizeof name - 1);
}

std::string Win32ReportSystem::GetWindowsVersion() {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;
  // If the version cannot be read, the report says "unknown".
  if (!GetVersionExA(&info)) return "unknown";
  char text[200];
  // szCSDVersion is zero-terminated within its 128 characters; bound it all the same.
  std::snprintf(text, sizeof text, "%lu.%lu.%lu %.127s", static_cast<unsigned long>(info.dwMajorVersion),
                static_cast<unsigned long>(info.dwMinorVersion), static_cast<unsigned long>(info.dwBuildNumber),
                info.szCSDVersion);
  std::string version = text;
  while (!version.empty() && version.back() == ' ') version.pop_back();
  return version;
}

}  // namespace suite
