// A poll cycle allocates nothing but the alert window object: counted with
// a replaced global operator new in this test program. The in-memory window
// host, which stands in for the system, is not counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "monitor/MainWnd.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimWindowHost.h"
#include "tests/host/support/MainWndBuilder.h"
#include "tests/host/support/MonitorDoubles.h"

namespace {

// Allocations are recorded only while this flag is set and g_sizes points at a vector; a test sets
// both, and clears both when it is done.
bool g_counting = false;
std::vector<std::size_t>* g_sizes = nullptr;  // sizes allocated while counting

// Every replaced operator new comes through here: it records the size if counting is on, then
// takes the memory from malloc and throws std::bad_alloc if malloc fails.
void* Allocate(std::size_t size) {
  if (g_counting && g_sizes) {
    // push_back may grow the vector and so call operator new again; clearing the flag first keeps
    // that growth out of the record and stops the call from recording itself.
    g_counting = false;  // the record itself is not counted
    g_sizes->push_back(size);
    g_counting = true;
  }
  // A request of zero bytes asks malloc for 1, so it gets a real block rather than a null pointer
  // that would be read as failure.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

// These replace the global operator new for the whole test program, so allocations made by the
// monitor's code are seen too.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms turn the std::bad_alloc from Allocate into a null return.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
// Every form of delete frees with std::free, matching the malloc in Allocate.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace suite {
namespace {

// Pauses the count while the stand-in for the system works.
class Uncounted {
 public:
  // Keeps the flag's earlier value and restores it on destruction, so nested Uncounted scopes and
  // calls made while counting was already off leave the flag as they found it.
  Uncounted() : m_bWas(g_counting) { g_counting = false; }
  ~Uncounted() { g_counting = m_bWas; }

 private:
  bool m_bWas;
};

// Forwards each window host call to the in-memory host, with counting paused around most calls so
// the host's own bookkeeping is not charged to the poll cycle.
class UncountedHost : public IWindowHost {
 public:
  WindowHandle CreateBoundWindow(CWindow& w, const WindowClassSpec& c, const WindowSpec& s) override {
    Uncounted u;
    return sim.CreateBoundWindow(w, c, s);
  }
  bool ResizeWindow(WindowHandle w, int width, int height) override {
    Uncounted u;
    return sim.ResizeWindow(w, width, height);
  }
  bool StartTimer(WindowHandle w, std::uintptr_t id, std::uint32_t ms) override {
    Uncounted u;
    return sim.StartTimer(w, id, ms);
  }
  bool StopTimer(WindowHandle w, std::uintptr_t id) override {
    Uncounted u;
    return sim.StopTimer(w, id);
  }
  void InvalidateAll(WindowHandle w, bool erase) override {
    Uncounted u;
    sim.InvalidateAll(w, erase);
  }
  void PostCloseMessage(WindowHandle w) override {
    Uncounted u;
    sim.PostCloseMessage(w);
  }
  void SendCloseMessage(WindowHandle w) override {
    Uncounted u;
    sim.SendCloseMessage(w);
  }
  void DestroyBoundWindow(WindowHandle w) override {
    Uncounted u;
    sim.DestroyBoundWindow(w);
  }
  void DestroyUnbound(WindowHandle w) override {
    Uncounted u;
    sim.DestroyUnbound(w);
  }
  void EndMessageLoop(int code) override { sim.EndMessageLoop(code); }
  void ShowWindow(WindowHandle w, int command) override {
    Uncounted u;
    sim.ShowWindow(w, command);
  }
  Point GetClientSize(WindowHandle w) override { return sim.GetClientSize(w); }
  WindowHandle CreateButton(WindowHandle parent, int id, const char* text, const Rect& place) override {
    Uncounted u;
    return sim.CreateButton(parent, id, text, place);
  }
  bool MoveChild(WindowHandle child, const Rect& place) override {
    Uncounted u;
    return sim.MoveChild(child, place);
  }
  bool PostAppEvent(WindowHandle w, unsigned code) override {
    Uncounted u;
    return sim.PostAppEvent(w, code);
  }

  // The test fires its timer on this member directly.
  SimWindowHost sim;
};

class PollAllocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.Put("bbmcfg.txt", "Contiguous Beams= 2\r\nLive Update= 1\r\nAutomatic beam fail reset= 1\r\n");
    // The builder hands back the window and a raw pointer to its link double, which the window
    // goes on owning.
    hosttest::MainWndOverDoubles built = hosttest::BuildMainWnd(host, desktop, files);
    link = built.link;
    main = std::move(built.main);
    ASSERT_TRUE(main->Create());
    // Reserving room up front lets a counted tick record up to 64 sizes without reallocating;
    // clear() in CountedTick keeps this capacity.
    sizes.reserve(64);
  }
  // Clears the pointer so that no later allocation writes into this fixture's vector after it is
  // destroyed.
  void TearDown() override { g_sizes = nullptr; }
  // The sizes allocated by one tick.
  std::vector<std::size_t> CountedTick() {
    sizes.clear();
    g_sizes = &sizes;
    g_counting = true;
    host.sim.FireTimer(main->GetSafeHwnd(), CMainWnd::POLL_TIMER_ID);
    g_counting = false;
    g_sizes = nullptr;
    // The copy is made after counting has stopped, so it is not recorded.
    return sizes;
  }

  UncountedHost host;
  SimDesktop desktop;
  SimFileSystem files;
  hosttest::FakeLink* link = nullptr;
  std::unique_ptr<CMainWnd> main;
  std::vector<std::size_t> sizes;
};

TEST_F(PollAllocationTest, OnlyTheAlertWindowObjectIsAllocated) {
  // With no blocked beams, the first tick, discovery included, must allocate nothing.
  link->SetBeams(255, {}, 255, {});
  EXPECT_TRUE(CountedTick().empty()) << "discovery and a quiet cycle";
  link->SetBeams(255, {100, 101}, 255, {7, 8});
  // Blocked beams on both axes open the alert, and its CBlockedBeams object is the single
  // allocation the cycle may make.
  EXPECT_EQ(CountedTick(), std::vector<std::size_t>{sizeof(CBlockedBeams)}) << "a cycle that opens the alert";
  ASSERT_NE(main->GetBlockedBeams(), nullptr);
  link->SetBeams(255, {100, 101, 102}, 255, {});
  EXPECT_TRUE(CountedTick().empty()) << "a cycle that refreshes the alert";
  link->SetBeams(255, {}, 255, {});
  EXPECT_TRUE(CountedTick().empty()) << "a cycle that closes the alert";
  EXPECT_EQ(main->GetBlockedBeams(), nullptr);
}

// Shows that the replacement is in effect; without this, the empty records above could pass even
// if nothing were counted.
TEST(AllocationCounterTest, CountsWhatItIsMeantToCount) {
  // The replaced operator new does see allocations made while counting.
  std::vector<std::size_t> seen;
  g_sizes = &seen;
  g_counting = true;
  auto* p = new int(3);
  g_counting = false;
  g_sizes = nullptr;
  // The delete comes after counting has stopped, and delete is not counted anyway.
  delete p;
  EXPECT_EQ(seen, std::vector<std::size_t>{sizeof(int)});
}

}  // namespace
}  // namespace suite
