// The monitor's main window as the tests build it.
#include "tests/host/support/MainWndBuilder.h"

#include <utility>

#include "controller/ControllerFinder.h"
#include "controller/ControllerLink.h"

namespace suite {
namespace hosttest {

// The raw pointers are taken before the unique_ptrs are moved into CMainWnd, because the moves
// leave finder and link null. The pointers stay usable only while built.main, which then owns both
// doubles, is alive.
MainWndOverDoubles BuildMainWnd(IWindowHost& host, ISystemInfo& systemInfo, IFileSystem& files) {
  auto finder = std::make_unique<FakeFinder>();
  auto link = std::make_unique<FakeLink>();
  MainWndOverDoubles built;
  built.finder = finder.get();
  built.link = link.get();
  built.main = std::make_unique<CMainWnd>(host, systemInfo, files, std::move(finder), std::move(link));
  return built;
}

// Unlike the overload above, this keeps no pointer to the finder or link, so a test steers them
// only through the world's simulated controller.
std::unique_ptr<CMainWnd> BuildMainWnd(IWindowHost& host, ControllerWorld& world, IFileSystem& files) {
  return std::make_unique<CMainWnd>(host, world.desktop, files, std::make_unique<CControllerFinder>(world.ports),
                                    std::make_unique<CControllerLink>(world.ports));
}

}  // namespace hosttest
}  // namespace suite
