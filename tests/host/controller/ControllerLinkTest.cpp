// The controller link: taking and giving back a controller on both
// transports, the packet exchanges and the beam-status request.
#include "controller/ControllerLink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/support/ControllerWorld.h"

namespace suite {
namespace {

using hosttest::ControllerWorld;
using hosttest::DriverInfo;
using hosttest::Dword;
using hosttest::SerialInfo;
using hosttest::Word;

// Collects the control codes of the recorded device calls from index from on, so a test can look
// at only the calls made after a point such as the end of Open.
std::vector<std::uint32_t> Codes(const SimDeviceIo& devices, std::size_t from = 0) {
  std::vector<std::uint32_t> codes;
  for (std::size_t i = from; i < devices.calls.size(); ++i) codes.push_back(devices.calls[i].code);
  return codes;
}

// Each serial test runs with a USB driver present and a controller on COM1. A serial Open also
// takes the driver, as the next test shows.
class SerialLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    world.AddUsbDriver();
    world.AddControllerPort("COM1");
  }
  ControllerWorld world;
};

// A serial Open puts the driver into monitor access, sends DESTROY to the loader window, then
// opens COM1 at 9600 baud, 8 bits, no parity and one stop bit. Close releases the port and the
// driver, then starts the loader program again from the desktop window.
TEST_F(SerialLinkTest, OpenTakesTheDriverThenThePortAndCloseGivesBoth) {
  world.AddXyLoader();
  CControllerLink link(world.ports);
  bool checkedOrder = false;
  // Runs when the loader is started again. It records whether COM1 was already closed and a lock
  // was held at that moment.
  world.desktop.onExecute = [&](const SimDesktop::Execution&) {
    checkedOrder = !world.serialPorts.IsOpen("COM1") && world.locks.AnyHeld();
    return true;
  };
  ASSERT_TRUE(link.Open(SerialInfo("COM1", 9600)));
  EXPECT_EQ(world.usbDriver.Access(), DRIVER_ACCESS_MONITOR);
  ASSERT_EQ(world.desktop.sent.size(), 1u);
  EXPECT_EQ(world.desktop.sent[0].message, wm::DESTROY);
  EXPECT_TRUE(world.serialPorts.IsOpen("COM1"));
  auto line = world.serialPorts.LineSettings("COM1");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->baudRate, 9600u);
  EXPECT_EQ(line->byteSize, 8);
  EXPECT_EQ(line->parity, NO_PARITY);
  EXPECT_EQ(line->stopBits, ONE_STOP_BIT);
  auto timeouts = world.serialPorts.Timeouts("COM1");
  ASSERT_TRUE(timeouts.has_value());
  // All five timeout fields of the port are 100.
  EXPECT_EQ((std::vector<std::uint32_t>{timeouts->readInterval, timeouts->readTotalMultiplier,
                                        timeouts->readTotalConstant, timeouts->writeTotalMultiplier,
                                        timeouts->writeTotalConstant}),
            (std::vector<std::uint32_t>{100, 100, 100, 100, 100}));
  EXPECT_EQ(link.GetInfo().GetName(), "COM1");

  link.Close();
  EXPECT_FALSE(world.serialPorts.IsOpen("COM1"));
  EXPECT_EQ(world.usbDriver.Access(), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
  ASSERT_EQ(world.desktop.executions.size(), 1u);
  EXPECT_EQ(world.desktop.executions[0].owner, SimDesktop::DESKTOP_WINDOW);
  EXPECT_EQ(world.desktop.executions[0].verb, "open");
  EXPECT_EQ(world.desktop.executions[0].file, "C:\\Windows\\System\\Polyscr.exe");
  EXPECT_TRUE(checkedOrder) << "the port is closed before the loader restarts, under the lock";
}

// The loader window's handler sees the driver already in monitor access and COM1 not yet opened.
// Removing the window ends Open's wait at once.
TEST_F(SerialLinkTest, LoaderIsClosedAfterTheDriverStepsAndBeforeThePortOpens) {
  bool driverFirst = false;
  bool portAfter = false;
  world.desktop.AddWindow(SimDesktop::Window{"RyxXyLdrAppClass", "", [&](const SimDesktop::Message& m) {
                                               driverFirst = world.usbDriver.Access() == DRIVER_ACCESS_MONITOR;
                                               portAfter = world.serialPorts.OpenCount("COM1") == 0;
                                               world.desktop.RemoveWindow(m.window);
                                               return std::intptr_t{0};
                                             }});
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  EXPECT_TRUE(driverFirst);
  EXPECT_TRUE(portAfter);
}

// With no loader window Open sends no message and never sleeps, finishing within 5 virtual
// milliseconds, and Close starts nothing.
TEST_F(SerialLinkTest, NoLoaderWindowMeansNoMessageNoWaitNoRestart) {
  CControllerLink link(world.ports);
  std::uint64_t before = world.Now();
  ASSERT_TRUE(link.Open(SerialInfo()));
  EXPECT_TRUE(world.desktop.sent.empty());
  EXPECT_EQ(world.codeClock.sleeps, 0);
  EXPECT_LT(world.Now() - before, 5u);
  link.Close();
  EXPECT_TRUE(world.desktop.executions.empty());
}

// Only a loader window with an empty title is closed. One that has a title gets no message, no
// wait and no restart.
TEST_F(SerialLinkTest, LoaderWithATitleIsLeftAlone) {
  world.AddXyLoader(0, "XY loader");
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  EXPECT_TRUE(world.desktop.sent.empty());
  EXPECT_EQ(world.codeClock.sleeps, 0);
  link.Close();
  EXPECT_TRUE(world.desktop.executions.empty());
}

// A loader that goes away after 250 ms is polled with 1 ms sleeps: 250 sleeps in all, adding up to
// 250 ms.
TEST_F(SerialLinkTest, LoaderWaitPollsEveryMillisecondUntilTheWindowGoes) {
  world.AddXyLoader(250);
  CControllerLink link(world.ports);
  std::uint64_t before = world.Now();
  ASSERT_TRUE(link.Open(SerialInfo()));
  EXPECT_EQ(world.Now() - before, 250u);
  EXPECT_EQ(world.codeClock.sleeps, 250);
  EXPECT_EQ(world.codeClock.slept, 250u);
}

// The wait gives up after 30000 ms and the port opens anyway. The loader is restarted only if its
// window is gone at Close.
TEST_F(SerialLinkTest, LoaderThatStaysIsWaitedFor30SecondsThenThePortOpensAnyway) {
  world.AddXyLoader(ControllerWorld::STAYS);
  CControllerLink link(world.ports);
  std::uint64_t before = world.Now();
  ASSERT_TRUE(link.Open(SerialInfo()));
  EXPECT_EQ(world.Now() - before, 30000u);
  EXPECT_EQ(world.desktop.sent.size(), 1u);
  // The window is still there at Close: the Polyscr program is not started.
  link.Close();
  EXPECT_TRUE(world.desktop.executions.empty());
}

// Close checks for the loader window again, so a loader that came back on its own is not started a
// second time.
TEST_F(SerialLinkTest, LoaderBackBeforeCloseIsNotStartedAgain) {
  world.AddXyLoader();
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  world.AddXyLoader();  // the loader came back on its own
  link.Close();
  EXPECT_TRUE(world.desktop.executions.empty());
}

// COM8 does not exist, so Open fails, gives the driver back, closes every device handle and leaves
// the link's descriptor invalid. The Close that follows makes no device calls.
TEST_F(SerialLinkTest, MissingPortFailsAndGivesTheControllerBack) {
  CControllerLink link(world.ports);
  EXPECT_FALSE(link.Open(SerialInfo("COM8")));
  EXPECT_EQ(world.usbDriver.Access(), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
  EXPECT_FALSE(link.GetInfo().IsValid());
  std::size_t calls = world.devices.calls.size();
  link.Close();  // idle: nothing to give back
  EXPECT_EQ(world.devices.calls.size(), calls);
}

// Even a failed Open starts the loader it had closed.
TEST_F(SerialLinkTest, FailedOpenRestartsTheLoaderItClosed) {
  world.AddXyLoader();
  CControllerLink link(world.ports);
  EXPECT_FALSE(link.Open(SerialInfo("COM8")));
  ASSERT_EQ(world.desktop.executions.size(), 1u);
  EXPECT_EQ(world.desktop.executions[0].file, "C:\\Windows\\System\\Polyscr.exe");
}

// A port that opens but cannot be configured is released at once.
struct ConfigureFault {
  const char* name;
  SerialOp op;
};
void PrintTo(const ConfigureFault& c, std::ostream* os) { *os << c.name; }

class SerialConfigureFaultTest : public testing::TestWithParam<ConfigureFault> {};

// When configuring the line or setting its timeouts fails, Open closes the port exactly once and
// releases the driver. The Open that follows then succeeds.
TEST_P(SerialConfigureFaultTest, ReleasesThePortAtOnce) {
  ControllerWorld world;
  world.AddUsbDriver();
  world.AddControllerPort("COM1");
  world.serialPorts.FailCall(GetParam().op);
  CControllerLink link(world.ports);
  EXPECT_FALSE(link.Open(SerialInfo()));
  EXPECT_FALSE(world.serialPorts.IsOpen("COM1"));
  EXPECT_EQ(world.serialPorts.CloseCount("COM1"), 1);
  EXPECT_EQ(world.usbDriver.Access(), DRIVER_ACCESS_RELEASED);
  // The port can be taken again at once.
  EXPECT_TRUE(link.Open(SerialInfo()));
}

INSTANTIATE_TEST_SUITE_P(Faults, SerialConfigureFaultTest,
                         testing::Values(ConfigureFault{"Configure", SerialOp::CONFIGURE},
                                         ConfigureFault{"SetTimeouts", SerialOp::SET_TIMEOUTS}),
                         [](const testing::TestParamInfo<ConfigureFault>& row) {
                           return std::string(row.param.name);
                         });

// A second Close closes no port and starts no loader again. The handle and access state stay as
// the first Close left them.
TEST_F(SerialLinkTest, CloseTwiceRepeatsOnlyTheHarmlessSteps) {
  world.AddXyLoader();
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  link.Close();
  link.Close();
  EXPECT_EQ(world.serialPorts.CloseCount("COM1"), 1);
  EXPECT_EQ(world.desktop.executions.size(), 1u);
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
  EXPECT_EQ(world.usbDriver.Access(), DRIVER_ACCESS_RELEASED);
}

// Leaving the scope without calling Close still closes the port, restarts the loader, releases the
// driver and closes all handles.
TEST_F(SerialLinkTest, DestructorGivesTheControllerBack) {
  world.AddXyLoader();
  {
    CControllerLink link(world.ports);
    ASSERT_TRUE(link.Open(SerialInfo()));
  }
  EXPECT_FALSE(world.serialPorts.IsOpen("COM1"));
  EXPECT_EQ(world.desktop.executions.size(), 1u);
  EXPECT_EQ(world.usbDriver.Access(), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
}

// The world holds one lock. Open, Identify and Request never enter it; Close enters it once and
// leaves it again.
TEST_F(SerialLinkTest, OnlyCloseTakesTheLockAndHoldsItThroughout) {
  CControllerLink link(world.ports);
  ASSERT_EQ(world.locks.Count(), 1u);
  ASSERT_TRUE(link.Open(SerialInfo()));
  ControllerPacket records[4];
  EXPECT_TRUE(link.Identify());
  EXPECT_GT(link.Request(0, records, 4), 0);
  EXPECT_EQ(world.locks.Lock(0).enters, 0);
  int heldDuringAccess = 0;
  // Adds up the lock depth at each device call, so the final 1 means Close's single access request
  // ran inside the lock.
  world.devices.onControl = [&](const SimDeviceIo::Call&) { heldDuringAccess += world.locks.Lock(0).depth; };
  link.Close();
  EXPECT_EQ(world.locks.Lock(0).enters, 1);
  EXPECT_EQ(world.locks.Lock(0).depth, 0);
  EXPECT_EQ(heldDuringAccess, 1);  // the one access request of Close
}

TEST_F(SerialLinkTest, PacketsTravelFramedAndSilenceEndsAReceiveAfter200Ms) {
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  ASSERT_TRUE(link.SendPacket(MakeSyncCommand()));
  // The sync command goes out as a 10-byte frame: a 0x55 lead byte, the letter 'a', seven zero
  // bytes and a last byte.
  EXPECT_EQ(world.serialPorts.Written("COM1"), (std::vector<std::uint8_t>{0x55, 0x61, 0, 0, 0, 0, 0, 0, 0, 0x60}));
  ControllerPacket packet;
  ASSERT_TRUE(link.ReceivePacket(packet));
  EXPECT_EQ(packet.Letter(), 'A');
  std::uint64_t before = world.Now();
  // With nothing more on the line, the receive fails after 200 virtual ms of silence.
  EXPECT_FALSE(link.ReceivePacket(packet));
  EXPECT_EQ(world.Now() - before, 200u);
  EXPECT_EQ(packet.Letter(), 'A');  // a failed receive leaves the packet alone
}

TEST_F(SerialLinkTest, ReceiveResynchronisesAndGivesUpOnNoise) {
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  ControllerPacket packet;
  // Stray bytes, then a copy of the frame with a wrong checksum (its 10
  // bytes count against the same budget of 500), then the frame.
  world.controller.SetBadFrameBeforeEach(true);
  // 489 stray bytes plus the 10-byte bad frame make 499 dropped bytes, just under the budget of
  // 500, so the good frame is still found. With 490 the dropped bytes reach 500 and the receive
  // gives up.
  world.controller.SetStrayBytes(489);
  ASSERT_TRUE(link.SendPacket(MakeIdentifyCommand()));
  ASSERT_TRUE(link.ReceivePacket(packet));
  EXPECT_EQ(packet.Letter(), 'I');
  world.controller.SetStrayBytes(490);
  EXPECT_FALSE(link.ReceivePacket(packet));
}

// A line that never stops delivering bytes: nothing but 0x55 (noise, or a
// device that is no controller), or good frames that never carry the letter
// that is waited for. Each operation ends within its own limit.
struct StreamCase {
  const char* name;
  bool flood;                  // else valid frames with other letters
  bool receives;               // ReceivePacket gets a packet
  std::uint64_t receiveMaxMs;  // a failing ReceivePacket ends within this
  std::uint64_t requestMinMs, requestMaxMs;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

// Opens the link before each case. The flood case makes the line send lead bytes without end. The
// other case sends a sync whose reply stream never holds an acknowledgement.
class EndlessStreamTest : public SerialLinkTest, public testing::WithParamInterface<StreamCase> {
 protected:
  void SetUp() override {
    SerialLinkTest::SetUp();
    ASSERT_TRUE(link.Open(SerialInfo()));
    if (GetParam().flood) {
      world.controller.SetLeadFlood(true);
    } else {
      world.controller.SetNeverAcknowledge(true);
      ASSERT_TRUE(link.SendPacket(MakeSyncCommand()));  // its reply never ends
    }
  }
  // Virtual milliseconds that f takes.
  template <typename F>
  std::uint64_t Took(F f) {
    std::uint64_t before = world.Now();
    f();
    return world.Now() - before;
  }
  CControllerLink link{world.ports};
};

TEST_P(EndlessStreamTest, ReceiveWaitAndRequestEndWithinTheirLimits) {
  const StreamCase& c = GetParam();
  ControllerPacket packet;
  bool received = false;
  std::uint64_t took = Took([&] { received = link.ReceivePacket(packet); });
  EXPECT_EQ(received, c.receives);
  EXPECT_LE(took, c.receiveMaxMs);

  bool replied = true;
  // Waiting for an acknowledgement that never comes must fail no earlier than REPLY_WAIT_MS and at
  // most 2 ms after it.
  took = Took([&] { replied = link.WaitForReply(packet, PACKET_LETTER_ACK); });
  EXPECT_FALSE(replied);
  EXPECT_GE(took, REPLY_WAIT_MS);
  EXPECT_LE(took, REPLY_WAIT_MS + 2u);  // the wait ends within a byte of its limit

  ControllerPacket records[POLL_REPLY_CAPACITY];
  std::int32_t count = -1;
  // A request on such a line yields no records, and must end within the bounds the case gives.
  took = Took([&] { count = link.Request(0, records, POLL_REPLY_CAPACITY); });
  EXPECT_EQ(count, 0);
  EXPECT_GE(took, c.requestMinMs);
  EXPECT_LE(took, c.requestMaxMs);

  // The line goes quiet again. What it sent before is still queued at the
  // port; once it has been read, the link works as before.
  world.controller.SetLeadFlood(false);
  world.controller.SetNeverAcknowledge(false);
  // Drains the frames still queued at the port. The loop stops at the first receive that fails, or
  // after 100 packets.
  for (int i = 0; i < 100 && link.ReceivePacket(packet); ++i) {
  }
  // The line works normally again: request 0 returns the one counts record, with 32 X beams in
  // byte 3.
  EXPECT_EQ(link.Request(0, records, POLL_REPLY_CAPACITY), 1);
  EXPECT_EQ(records[0][3], 32);
}

// At 9600 baud a byte takes 10 bits, so 500 bytes take 500*10/9600 s, about 521 ms. With other
// letters each frame arrives in about 10 ms, hence the 11 ms bound on the receive.
INSTANTIATE_TEST_SUITE_P(Streams, EndlessStreamTest,
                         // 500 bytes at 9600 baud take 521 ms: the receive, and with it the
                         // request, gives up after them. The request first sends its 10-byte
                         // frame (10 ms), while the line keeps delivering: the bytes already
                         // queued when it starts reading count against its 500. Good frames
                         // keep a receive succeeding, so the request runs to its own limit.
                         testing::Values(StreamCase{"LeadBytes", true, false, 522, 500, 532},
                                         StreamCase{"FramesWithOtherLetters", false, true, 11, REQUEST_MAX_MS + 10,
                                                    REQUEST_MAX_MS + 12}),
                         [](const testing::TestParamInfo<StreamCase>& row) {
                           return std::string(row.param.name);
                         });

TEST_F(SerialLinkTest, WriteFailureFailsTheSend) {
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  // Each failed write makes both the send and Synchronize fail, so the controller receives no
  // request at all.
  world.serialPorts.FailCall(SerialOp::WRITE);
  EXPECT_FALSE(link.SendPacket(MakeSyncCommand()));
  world.serialPorts.FailCall(SerialOp::WRITE);
  EXPECT_FALSE(link.Synchronize());
  EXPECT_EQ(world.controller.RequestsReceived(), 0u);
}

TEST_F(SerialLinkTest, IdentifyNeedsDsrAndSendsNothingWithoutIt) {
  // With DSR off, or with the modem lines unreadable, Identify fails before writing anything. The
  // type stays at the 2 that SerialInfo carries.
  world.controller.SetDsr(false);
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));  // the port itself opens fine
  EXPECT_FALSE(link.Identify());
  EXPECT_TRUE(world.serialPorts.Written("COM1").empty());
  EXPECT_EQ(world.controller.RequestsReceived(), 0u);
  EXPECT_EQ(link.GetInfo().GetType(), 2);

  world.controller.SetDsr(true);
  world.serialPorts.SetNoModemLines("COM1");
  EXPECT_FALSE(link.Identify());
  EXPECT_TRUE(world.serialPorts.Written("COM1").empty());
}

// Identify changes the type in the link's own descriptor only: type byte 0x31 gives 13 there,
// while the caller's info keeps 2.
TEST_F(SerialLinkTest, IdentifySetsTheTypeInTheLinkOnly) {
  world.controller.SetTypeByte(0x31);
  CControllerInfo info = SerialInfo();
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(info));
  ASSERT_TRUE(link.Identify());
  EXPECT_EQ(link.GetInfo().GetType(), 13);
  EXPECT_EQ(info.GetType(), 2);
  EXPECT_EQ(world.controller.RequestsReceived(), 2u);  // "a", "i"
}

TEST_F(SerialLinkTest, IdentifyTimeouts) {
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  // Silent: the 'A' wait (5 s, tolerated) and the 'I' wait (5 s) run out.
  world.controller.SetSilent(true);
  std::uint64_t before = world.Now();
  EXPECT_FALSE(link.Identify());
  std::uint64_t silent = world.Now() - before;
  EXPECT_GE(silent, 10000u);
  EXPECT_LT(silent, 10000u + 2 * 220u);
  // A controller that never acknowledges: the 'A' wait of the synchronisation
  // runs out (tolerated), the 'I' comes, and the 'A' wait after it fails
  // Identify.
  world.controller.SetSilent(false);
  world.controller.SetNeverAcknowledge(true);
  before = world.Now();
  EXPECT_FALSE(link.Identify());
  std::uint64_t noAck = world.Now() - before;
  EXPECT_GE(noAck, 10000u);
  EXPECT_LT(noAck, 10000u + 2 * 220u);
  // A failed Identify leaves the type unchanged.
  EXPECT_EQ(link.GetInfo().GetType(), 2);
}

// Synchronize still returns true after the missing acknowledgement, having waited at least 5000 ms
// for it.
TEST_F(SerialLinkTest, SynchronizeToleratesAMissingAcknowledgement) {
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  world.controller.SetSilent(true);
  std::uint64_t before = world.Now();
  EXPECT_TRUE(link.Synchronize());
  EXPECT_GE(world.Now() - before, 5000u);
}

TEST_F(SerialLinkTest, WaitForReplyDropsOtherLetters) {
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  // A touch packet comes before each reply, so the line carries T, I, T, A. WaitForReply drops the
  // first three and returns at the 'A', the fourth packet.
  world.controller.SetTouchPacketEvery(1);  // T I T A
  ASSERT_TRUE(link.SendPacket(MakeIdentifyCommand()));
  ControllerPacket packet;
  ASSERT_TRUE(link.WaitForReply(packet, 'A'));
  EXPECT_EQ(packet.Letter(), 'A');
  EXPECT_EQ(world.controller.PacketsSent(), 4u);
}

// The type-code table, run through a real identify exchange on each transport.
struct TypeCase {
  std::uint8_t typeByte;
  std::int32_t serialCode;
  std::int32_t driverCode;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << "type byte " << int(c.typeByte); }

class TypeCodeTest : public testing::TestWithParam<TypeCase> {};

// Runs the same type byte first through a serial identify and then through a driver identify, and
// checks the code each transport yields.
TEST_P(TypeCodeTest, IdentifyMapsTheTypeBytePerTransport) {
  const TypeCase& c = GetParam();
  ControllerWorld world;
  world.AddUsbDriver();
  world.AddControllerPort("COM1");
  world.controller.SetTypeByte(c.typeByte);
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(SerialInfo()));
  ASSERT_TRUE(link.Identify());
  EXPECT_EQ(link.GetInfo().GetType(), c.serialCode) << "serial";
  link.Close();
  ASSERT_TRUE(link.Open(DriverInfo()));
  ASSERT_TRUE(link.Identify());
  EXPECT_EQ(link.GetInfo().GetType(), c.driverCode) << "driver";
}

// 9999 is the unknown type, as the finder test shows for byte 9 on a serial line. Bytes 7, 8, 9
// and 0x30 are known only through the driver, while bytes 4, 11 and 0xFF are unknown on both
// transports.
INSTANTIATE_TEST_SUITE_P(
    Table, TypeCodeTest,
    testing::Values(TypeCase{0, 2, 2}, TypeCase{1, 2, 2}, TypeCase{2, 2, 2}, TypeCase{3, 3, 3},
                    TypeCase{4, 9999, 9999}, TypeCase{5, 4, 4}, TypeCase{6, 5, 5}, TypeCase{7, 9999, 6},
                    TypeCase{8, 9999, 9}, TypeCase{9, 9999, 10}, TypeCase{10, 11, 11}, TypeCase{11, 9999, 9999},
                    TypeCase{0x30, 9999, 12}, TypeCase{0x31, 13, 13}, TypeCase{0xFF, 9999, 9999}),
    [](const testing::TestParamInfo<TypeCase>& row) { return "Byte" + std::to_string(row.param.typeByte); });

// Every packet operation fails on a transport other than serial and driver.
TEST(ControllerLinkTest, UnknownTransportFailsEverything) {
  ControllerWorld world;
  world.AddUsbDriver();
  CControllerLink link(world.ports);
  CControllerInfo info = SerialInfo();
  // Transport 2 is neither serial nor driver: Open fails without touching the device, every packet
  // operation fails or returns 0, and Close makes no device calls.
  info.SetTransport(2);
  EXPECT_FALSE(link.Open(info));
  EXPECT_TRUE(world.devices.calls.empty());
  ControllerPacket packet;
  ControllerPacket records[2];
  EXPECT_FALSE(link.SendPacket(MakeSyncCommand()));
  EXPECT_FALSE(link.ReceivePacket(packet));
  EXPECT_FALSE(link.WaitForReply(packet, 'A'));
  EXPECT_FALSE(link.Synchronize());
  EXPECT_FALSE(link.Identify());
  EXPECT_EQ(link.Request(0, records, 2), 0);
  link.Close();
  EXPECT_TRUE(world.devices.calls.empty());
}

// ---- The beam-status request ------------------------------------------------

class RequestTest : public testing::TestWithParam<bool> {  // true: through the driver
 protected:
  void SetUp() override {
    world.AddUsbDriver();
    world.AddControllerPort("COM1");
    ASSERT_TRUE(link.Open(GetParam() ? DriverInfo() : SerialInfo()));
    // Marks every slot with the letter 'z', so a slot the request never wrote can be told apart.
    for (auto& record : records) record[0] = 'z';
  }
  void Beams(unsigned x, unsigned y) { world.controller.SetBeamCounts(x, y); }

  ControllerWorld world;
  CControllerLink link{world.ports};
  ControllerPacket records[POLL_REPLY_CAPACITY];
};

TEST_P(RequestTest, ThreeRecordsThenTheAckInTheNextSlot) {
  // 96 X beams need three records. Beam 64 opens the third record, so it shows as the top bit of
  // byte 3 in slot 2.
  Beams(96, 0);  // three records
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, 64, true);
  EXPECT_EQ(link.Request(2, records, POLL_REPLY_CAPACITY), 3);
  EXPECT_EQ(records[2][3], 0x80);
  // The acknowledgement lands in the slot right after the records, slot 3. Slot 4 stays untouched,
  // and byte 2 of the request carries the request number 2.
  EXPECT_EQ(records[3].Letter(), 'A');
  EXPECT_EQ(records[4].Letter(), 'z');
  EXPECT_EQ(world.controller.LastRequest()[2], 2);
}

TEST_P(RequestTest, TouchPacketsAreNeitherStoredNorCounted) {
  Beams(96, 0);
  world.controller.SetTouchPacketEvery(1);  // T before every packet
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, 32, true);
  // With a touch packet before every reply, only the three 'u' records are stored and counted.
  // Beam 32 is the top bit of byte 3 in record 1.
  EXPECT_EQ(link.Request(2, records, POLL_REPLY_CAPACITY), 3);
  EXPECT_EQ(records[0].Letter(), 'u');
  EXPECT_EQ(records[1][3], 0x80);
  EXPECT_EQ(records[2].Letter(), 'u');
  EXPECT_EQ(records[3].Letter(), 'A');
}

TEST_P(RequestTest, CapacityCapsTheCountAndTheRestIsReadAndDropped) {
  Beams(160, 0);  // five records
  // Five records arrive but only two slots are offered: two are counted and slot 2 stays
  // untouched. All six packets, five records plus the acknowledgement, are read, so the next
  // request finds a clear line.
  EXPECT_EQ(link.Request(2, records, 2), 2);
  EXPECT_EQ(records[2].Letter(), 'z');
  EXPECT_EQ(world.controller.PacketsSent(), 6u);
  // The line is clear for the next request.
  EXPECT_EQ(link.Request(0, records, POLL_REPLY_CAPACITY), 1);
}

TEST_P(RequestTest, TimeOutMidReplyFailsButKeepsTheRecords) {
  Beams(160, 0);
  // The reply stops after two records. The request returns 0, but the two records already stored
  // stay in their slots and slot 2 is untouched.
  world.controller.SetReplyCut(2);
  EXPECT_EQ(link.Request(2, records, POLL_REPLY_CAPACITY), 0);
  EXPECT_EQ(records[0].Letter(), 'u');
  EXPECT_EQ(records[1].Letter(), 'u');
  EXPECT_EQ(records[2].Letter(), 'z');
}

TEST_P(RequestTest, AnEmptyReplyIsZero) {
  // With no beams there are no state records, so the acknowledgement lands in slot 0.
  Beams(0, 0);
  EXPECT_EQ(link.Request(2, records, POLL_REPLY_CAPACITY), 0);
  EXPECT_EQ(records[0].Letter(), 'A');
}

TEST_P(RequestTest, BeamCountsThenBeamStates) {
  Beams(32, 24);
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, 31, true);
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 23, true);  // beam 55
  ASSERT_EQ(link.Request(0, records, POLL_REPLY_CAPACITY), 1);
  // Request 0 returns the counts, 0x20 = 32 X beams and 0x18 = 24 Y beams. Request 2 needs
  // (32+24)/32 rounded up, that is 2 records.
  EXPECT_EQ(records[0][3], 0x20);
  EXPECT_EQ(records[0][4], 0x18);
  ASSERT_EQ(link.Request(2, records, POLL_REPLY_CAPACITY), 2);
  // X beam 31 is the low bit of byte 6 in record 0. Y beam 23 is beam 55, the low bit of byte 5 in
  // record 1. Byte 6 of record 1 would hold beams 56 to 63, which lie past the count, so it stays
  // zero.
  EXPECT_EQ(records[0][6], 0x01);
  EXPECT_EQ(records[1][5], 0x01);
  EXPECT_EQ(records[1][6], 0x00);
}

TEST_P(RequestTest, FullPanelIsFarInsideTheBounds) {
  Beams(255, 255);
  world.controller.SetTouchPacketEvery(1);
  std::uint64_t before = world.Now();
  // Sixteen records with a touch packet before each still take under a tenth of both the time
  // bound and the packet bound.
  EXPECT_EQ(link.Request(2, records, POLL_REPLY_CAPACITY), 16);
  EXPECT_LT(world.Now() - before, REQUEST_MAX_MS / 10);
  EXPECT_LT(world.controller.PacketsSent(), REQUEST_MAX_PACKETS / 10);
}

TEST_P(RequestTest, ControllerThatNeverAcknowledgesCannotHoldTheRequest) {
  Beams(255, 255);
  world.controller.SetNeverAcknowledge(true);
  std::uint64_t before = world.Now();
  EXPECT_EQ(link.Request(2, records, POLL_REPLY_CAPACITY), 0);
  std::uint64_t took = world.Now() - before;
  // Serial: the time bound ends it (a frame takes ~10 ms); driver: the
  // packet bound does, or the time bound when the driver is slow.
  EXPECT_LE(took, REQUEST_MAX_MS + 250u);
  EXPECT_LE(world.controller.PacketsSent(), REQUEST_MAX_PACKETS);
  // At least one of the two bounds must have been reached when the request gave up.
  EXPECT_TRUE(took >= REQUEST_MAX_MS || world.controller.PacketsSent() == REQUEST_MAX_PACKETS);
}

TEST_P(RequestTest, SendFailureIsZero) {
  world.controller.SetSilent(true);
  // Both transports get a failing send, the serial write and the driver's send request, so
  // whichever transport the test uses, the controller receives nothing.
  world.serialPorts.FailCall(SerialOp::WRITE);
  world.usbDriver.FailCode(TouchDriverSimulator::SEND_PACKET, 31, 1);
  EXPECT_EQ(link.Request(0, records, POLL_REPLY_CAPACITY), 0);
  EXPECT_EQ(world.controller.RequestsReceived(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Transports, RequestTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "Driver" : "Serial");
                         });

// ---- Driver links ------------------------------------------------------------

class DriverLinkTest : public testing::Test {
 protected:
  // Screen 0 gets number 0x21 and mode 5, so the tests can see the screen number in requests and
  // the mode being restored.
  void SetUp() override {
    world.AddUsbDriver();
    world.usbDriver.SetScreenNumber(0, 0x21);
    world.usbDriver.SetScreenMode(0, 5);
  }
  ControllerWorld world;
};

TEST_F(DriverLinkTest, OpenTakesScreenZeroAndCloseRestoresIt) {
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(DriverInfo()));
  EXPECT_EQ(Codes(world.devices),
            (std::vector<std::uint32_t>{IOCTL_TOUCH_GET_VERSION, IOCTL_TOUCH_ENUM_SCREENS,
                                        IOCTL_TOUCH_ENUM_SCREENS, IOCTL_TOUCH_GET_MODE, IOCTL_TOUCH_SET_MODE,
                                        IOCTL_TOUCH_BEGIN, IOCTL_TOUCH_SET_ACCESS}));
  // The mode read, the mode set and the begin all carry the screen number 0x21 as the word at
  // offset 12. The mode set asks for mode 1 in byte 20.
  for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(Word(world.devices.calls[i].in, 12), 0x21) << i;
  EXPECT_EQ(world.devices.calls[4].in[20], 1);
  EXPECT_EQ(world.usbDriver.ScreenMode(0), 1);
  EXPECT_EQ(world.usbDriver.BeginCount(0), 1u);
  EXPECT_EQ(world.usbDriver.Access(), DRIVER_ACCESS_MONITOR);
  EXPECT_EQ(link.GetInfo().GetName(), "Driver");

  std::size_t opened = world.devices.calls.size();
  link.Close();
  // Close sends only two requests: one setting the mode back to 5 and one releasing access.
  EXPECT_EQ(Codes(world.devices, opened),
            (std::vector<std::uint32_t>{IOCTL_TOUCH_SET_MODE, IOCTL_TOUCH_SET_ACCESS}));
  EXPECT_EQ(world.usbDriver.ScreenMode(0), 5);
  EXPECT_EQ(world.usbDriver.Access(), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
  std::size_t closed = world.devices.calls.size();
  // A second Close finds the driver no longer held and makes no calls.
  link.Close();  // driver no longer held: nothing
  EXPECT_EQ(world.devices.calls.size(), closed);
}

// Without the device, Open fails without a single device call and without any message box.
TEST_F(DriverLinkTest, NoDeviceFailsAtOnceAndCloseHasNothingToDo) {
  world.devices.RemoveDevice(TOUCH_DRIVER_USB_DEVICE);
  CControllerLink link(world.ports);
  EXPECT_FALSE(link.Open(DriverInfo()));
  link.Close();
  EXPECT_TRUE(world.devices.calls.empty());
  EXPECT_TRUE(world.desktop.boxes.empty());
}

TEST_F(DriverLinkTest, NoScreenFails) {
  world.usbDriver.SetScreenCount(0);
  CControllerLink link(world.ports);
  EXPECT_FALSE(link.Open(DriverInfo()));
  EXPECT_FALSE(link.GetInfo().IsValid());
  // The device is given back at once: no Close follows a failed open.
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
}

// The enumeration fails once. Open gives the handle back with the mode still 5, and the next Open
// succeeds.
TEST_F(DriverLinkTest, FailedEnumerationGivesTheDeviceBackAndTheNextOpenWorks) {
  world.usbDriver.FailCode(TouchDriverSimulator::ENUM_SCREENS, 31, 1);
  CControllerLink link(world.ports);
  EXPECT_FALSE(link.Open(DriverInfo()));
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
  EXPECT_EQ(world.usbDriver.ScreenMode(0), 5);
  ASSERT_TRUE(link.Open(DriverInfo()));
  link.Close();
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
}

// The mode read fails, so Close sends no mode set and only releases access. The mode stays at 5.
TEST_F(DriverLinkTest, FailedModeReadLeavesTheModeAloneAtClose) {
  world.usbDriver.FailCode(TouchDriverSimulator::GET_MODE, 31, 1);
  CControllerLink link(world.ports);
  EXPECT_FALSE(link.Open(DriverInfo()));
  std::size_t opened = world.devices.calls.size();
  link.Close();
  EXPECT_EQ(Codes(world.devices, opened), (std::vector<std::uint32_t>{IOCTL_TOUCH_SET_ACCESS}));
  EXPECT_EQ(Dword(world.devices.calls.back().in, 20), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(world.usbDriver.ScreenMode(0), 5);
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
}

// The begin fails after the mode was set to 1. Open itself puts 5 back, so a second Open with no
// Close between them still restores 5 at the end.
TEST_F(DriverLinkTest, FailedBeginPutsTheModeBackSoItIsNeverLost) {
  world.usbDriver.FailCode(TouchDriverSimulator::BEGIN, 31, 1);
  CControllerLink link(world.ports);
  EXPECT_FALSE(link.Open(DriverInfo()));
  EXPECT_EQ(world.usbDriver.ScreenMode(0), 5);
  // The poll cycle opens again without a Close in between.
  ASSERT_TRUE(link.Open(DriverInfo()));
  link.Close();
  EXPECT_EQ(world.usbDriver.ScreenMode(0), 5);
}

// Leaving the scope restores mode 5, releases access and closes all handles.
TEST_F(DriverLinkTest, DestructorGivesTheScreenBack) {
  {
    CControllerLink link(world.ports);
    ASSERT_TRUE(link.Open(DriverInfo()));
  }
  EXPECT_EQ(world.usbDriver.ScreenMode(0), 5);
  EXPECT_EQ(world.usbDriver.Access(), DRIVER_ACCESS_RELEASED);
  EXPECT_EQ(world.devices.OpenHandles(), 0u);
}

TEST_F(DriverLinkTest, PacketsGoToScreenZero) {
  CControllerLink link(world.ports);
  ASSERT_TRUE(link.Open(DriverInfo()));
  world.controller.SetTypeByte(9);
  ASSERT_TRUE(link.Identify());
  // Through the driver, type byte 9 gives 10.
  EXPECT_EQ(link.GetInfo().GetType(), 10);
  for (const auto& call : world.devices.calls) {
    if (call.code == IOCTL_TOUCH_SEND_PACKET || call.code == IOCTL_TOUCH_RECEIVE_PACKET) {
      // Every packet sent or received goes to screen 0's number, 0x21.
      EXPECT_EQ(Word(call.in, 12), 0x21);
    }
  }
  // Identify sends two packets, "a" and "i".
  EXPECT_EQ(world.devices.CallCount(IOCTL_TOUCH_SEND_PACKET), 2u);
}

}  // namespace
}  // namespace suite
