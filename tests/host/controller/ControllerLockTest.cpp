// The controller taken in turns: the lock's waits from both sides, a lock
// that cannot be had, and a holder that dies at any point of its open or
// close, after which the next holder finds the controller as a clean close
// leaves it.
#include "controller/ControllerLock.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "controller/ControllerLink.h"
#include "controller/SerialTransport.h"
#include "platform/sim/SimSharedLock.h"
#include "tests/host/support/ControllerWorld.h"

namespace suite {
namespace {

using hosttest::ControllerWorld;
using hosttest::DriverInfo;
using hosttest::SerialInfo;

constexpr int HOLDER = 1;
constexpr int NEXT = 2;
// Driver screen 0's own mode, which the monitor's mode (1) must never replace.
constexpr std::uint8_t OWN_MODE = 3;

// The way a killed program ends: nothing of it runs after that point.
struct Killed : std::runtime_error {
  Killed() : std::runtime_error("killed") {}
};

// Two programs on one controller: the holder that is killed, with its own
// touch-driver state and record, and the next holder.
struct TwoHolders : ControllerWorld {
  TwoHolders() {
    ports.hold = &nextHold;
    AddUsbDriver();
    usbDriver.SetScreenMode(0, OWN_MODE);
    devices.onControl = [this](const SimDeviceIo::Call&) { Tick(); };
  }
  // Counts a change the holder makes; at the chosen one, the holder dies.
  void Tick() {
    if (!counting) return;
    ++events;
    if (events == killAt) {
      counting = false;
      throw Killed();
    }
  }
  // An XY-loader window whose closing is one of the holder's changes.
  void AddCountedXyLoader() {
    desktop.AddWindow(SimDesktop::Window{XY_LOADER_WINDOW_CLASS, "", [this](const SimDesktop::Message& m) {
                                           if (m.message == wm::DESTROY) {
                                             desktop.RemoveWindow(m.window);
                                             Tick();
                                           }
                                           return std::intptr_t{0};
                                         }});
  }
  bool LoaderBack() {
    if (desktop.FindWindowByClass(XY_LOADER_WINDOW_CLASS, "") != NO_HANDLE) return true;
    for (const SimDesktop::Execution& run : desktop.executions) {
      if (run.file == POLYSCR_PROGRAM) return true;
    }
    return false;
  }

  SimSharedWorld shared;
  SimSharedLocks holderShared{shared, HOLDER, clock};
  SimSharedLocks nextShared{shared, NEXT, clock};
  CControllerHold holderHold{holderShared};
  CControllerHold nextHold{nextShared};
  CTouchDriver holderDriver{devices, desktop, codeClock};
  ControllerPorts holderPorts{serialPorts, desktop, codeClock, locks, holderDriver, &holderHold};
  bool counting = false;
  int events = 0;
  int killAt = 0;
};

// One poll's open and close by the holder, under its lock, dying at the
// killAt-th change (0: never). Returns the changes it made.
int HolderPolls(TwoHolders& till, const CControllerInfo& info, std::unique_ptr<CControllerLink>& link,
                std::unique_ptr<CControllerLock>& lock) {
  lock = std::make_unique<CControllerLock>(till.holderShared, till.holderPorts);
  EXPECT_EQ(lock->Take(0), ControllerTurn::TAKEN);
  link = std::make_unique<CControllerLink>(till.holderPorts);
  till.counting = true;
  try {
    if (link->Open(info)) link->Close();
  } catch (const Killed&) {
  }
  till.counting = false;
  return till.events;
}

TEST(ControllerLockTest, AHolderKilledAtAnyPointLeavesTheControllerToBePutBack) {
  struct Case {
    const char* name;
    bool serial;
    // Another program keeps the lock open, so that it is abandoned rather
    // than gone with the holder (a monitor ended by "launcher.exe 4" while
    // no beam view runs leaves no lock at all: the record alone tells).
    bool lockKeptOpen;
  };
  for (const Case& c : {Case{"driver, lock abandoned", false, true}, Case{"driver, lock gone", false, false},
                        Case{"serial, lock abandoned", true, true}, Case{"serial, lock gone", true, false}}) {
    SCOPED_TRACE(c.name);
    const CControllerInfo info = c.serial ? SerialInfo("COM1") : DriverInfo();
    int changes = 0;
    {
      TwoHolders clean;
      if (c.serial) {
        clean.AddControllerPort("COM1");
        clean.AddCountedXyLoader();
      }
      std::unique_ptr<CControllerLink> link;
      std::unique_ptr<CControllerLock> lock;
      changes = HolderPolls(clean, info, link, lock);
    }
    ASSERT_GE(changes, 4);
    for (int killAt = 1; killAt <= changes; ++killAt) {
      SCOPED_TRACE("killed at change " + std::to_string(killAt));
      TwoHolders till;
      if (c.serial) {
        till.AddControllerPort("COM1");
        till.AddCountedXyLoader();
      }
      CControllerLock next(till.nextShared, till.ports);
      if (c.lockKeptOpen) {
        ASSERT_TRUE(next.Open());
      }
      till.killAt = killAt;
      std::unique_ptr<CControllerLink> deadLink;
      std::unique_ptr<CControllerLock> deadLock;
      HolderPolls(till, info, deadLink, deadLock);
      till.shared.EndProgram(HOLDER);

      ASSERT_EQ(next.Take(0), ControllerTurn::TAKEN);
      EXPECT_EQ(till.usbDriver.ScreenMode(0), OWN_MODE);
      EXPECT_NE(till.usbDriver.Access(), DRIVER_ACCESS_MONITOR);
      if (c.serial) {
        EXPECT_TRUE(till.LoaderBack());
      }
      // The next holder's own open and close keep the screen's own mode.
      CControllerLink link(till.ports);
      if (link.Open(DriverInfo())) link.Close();
      EXPECT_EQ(till.usbDriver.ScreenMode(0), OWN_MODE);
      EXPECT_NE(till.usbDriver.Access(), DRIVER_ACCESS_MONITOR);
      HoldRecord left;
      ASSERT_TRUE(till.nextHold.ReadLeft(left));
      EXPECT_FALSE(left.open);
      next.Release();
    }
  }
}

// A holder that closed cleanly leaves nothing to put back: the next take
// touches neither the driver nor the loader.
TEST(ControllerLockTest, ACleanCloseLeavesNothingToPutBack) {
  TwoHolders till;
  std::unique_ptr<CControllerLink> link;
  std::unique_ptr<CControllerLock> lock;
  HolderPolls(till, DriverInfo(), link, lock);
  lock->Release();
  const std::size_t requests = till.devices.calls.size();
  CControllerLock next(till.nextShared, till.ports);
  ASSERT_EQ(next.Take(0), ControllerTurn::TAKEN);
  EXPECT_FALSE(next.PutBackOnLastTake());
  EXPECT_EQ(till.devices.calls.size(), requests);
  EXPECT_TRUE(till.desktop.executions.empty());
}

// The wait for the lock ends in time, and does not give up before a holder
// that lets go within it.
TEST(ControllerLockTest, TheWaitIsBoundedFromBothSides) {
  struct Case {
    std::uint32_t heldFor;
    ControllerTurn expected;
    std::uint32_t minWaited;
    std::uint32_t maxWaited;
  };
  for (const Case& c : {Case{900, ControllerTurn::TAKEN, 900, 900 + SimSharedLocks::WAIT_STEP_MS},
                        Case{1100, ControllerTurn::BUSY, 1000, 1000}}) {
    SCOPED_TRACE(c.heldFor);
    TwoHolders till;
    std::unique_ptr<ISharedLock> holder;
    ASSERT_TRUE(till.holderShared.Open(CControllerLock::LOCK_NAME, holder).Ok());
    ASSERT_EQ(holder->Take(0), LockTake::TAKEN);
    till.clock.After(c.heldFor, [&holder] { holder->Release(); });
    CControllerLock next(till.nextShared, till.ports);
    const std::uint64_t start = till.Now();
    EXPECT_EQ(next.Take(1000), c.expected);
    EXPECT_GE(till.Now() - start, c.minWaited);
    EXPECT_LE(till.Now() - start, c.maxWaited);
  }
}

// A lock that cannot be made or opened is unavailable, and opened once it
// can be: it never stands in the way for good.
TEST(ControllerLockTest, ALockThatCannotBeHadIsUnavailable) {
  TwoHolders till;
  CControllerLock lock(till.nextShared, till.ports);
  till.nextShared.Faults().FailCall(SharedOp::OPEN, 1, os_error::ACCESS_DENIED);
  EXPECT_EQ(lock.Take(0), ControllerTurn::UNAVAILABLE);
  EXPECT_EQ(lock.OpenError(), os_error::ACCESS_DENIED);
  EXPECT_EQ(lock.Take(0), ControllerTurn::TAKEN);
  till.nextShared.Faults().FailCall(SharedOp::TAKE);
  lock.Release();
  EXPECT_EQ(lock.Take(0), ControllerTurn::UNAVAILABLE);
  EXPECT_FALSE(lock.IsHeld());
}

TEST(ControllerLockTest, TheRecordReadsBackAndRejectsWhatIsNotOurs) {
  HoldRecord record;
  record.open = true;
  record.transport = 2;
  record.accessTaken = true;
  record.modeSaved = true;
  record.savedMode = OWN_MODE;
  std::uint8_t bytes[HOLD_RECORD_SIZE];
  EncodeHoldRecord(record, bytes);
  HoldRecord back;
  ASSERT_TRUE(DecodeHoldRecord(bytes, sizeof bytes, back));
  EXPECT_EQ(back, record);
  struct Bad {
    const char* name;
    std::size_t at;
    std::uint8_t value;
    std::size_t size;
  };
  for (const Bad& bad : {Bad{"short", 0, 'Q', HOLD_RECORD_SIZE - 1}, Bad{"not ours", 0, 'X', HOLD_RECORD_SIZE},
                         Bad{"later version", 2, 2, HOLD_RECORD_SIZE}, Bad{"unknown flag", 3, 0x80, HOLD_RECORD_SIZE},
                         Bad{"tail not zero", 7, 1, HOLD_RECORD_SIZE}}) {
    SCOPED_TRACE(bad.name);
    std::uint8_t copy[HOLD_RECORD_SIZE];
    EncodeHoldRecord(record, copy);
    copy[bad.at] = bad.value;
    EXPECT_FALSE(DecodeHoldRecord(copy, bad.size, back));
    EXPECT_FALSE(back.open);
  }
}

}  // namespace
}  // namespace suite
