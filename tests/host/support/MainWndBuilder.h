// Builds the monitor's main window for a test: over the controller doubles,
// or over the real finder and link on a simulated controller world.
#pragma once

#include <memory>

#include "monitor/MainWnd.h"
#include "platform/SystemInfo.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"
#include "tests/host/support/ControllerWorld.h"
#include "tests/host/support/MonitorDoubles.h"

namespace suite {
namespace hosttest {

// The main window owns the doubles; finder and link stay usable while it lives.
struct MainWndOverDoubles {
  std::unique_ptr<CMainWnd> main;
  FakeFinder* finder = nullptr;
  FakeLink* link = nullptr;
};

MainWndOverDoubles BuildMainWnd(IWindowHost& host, ISystemInfo& systemInfo, IFileSystem& files);

// The real finder and link on the world's ports; the main window shows its
// message boxes on the world's desktop.
std::unique_ptr<CMainWnd> BuildMainWnd(IWindowHost& host, ControllerWorld& world, IFileSystem& files);

}  // namespace hosttest
}  // namespace suite
