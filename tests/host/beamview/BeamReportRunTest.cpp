// The report run from start to exit code on a simulated till: the file it
// leaves, the code it ends with, the monitor left running while the report
// takes the controller in turn, and the time it takes.
#include "beamview/BeamReportRun.h"
#include "beamview/ControllerShare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/host/support/BeamViewWorld.h"

namespace suite {
namespace {

using hosttest::BeamViewWorld;
using hosttest::ReportRig;

const std::string REPORT = "C:\\reports\\till.txt";
const std::string TEMP = REPORT + CBeamReportRun::TEMP_SUFFIX;

bool HasLine(const std::string& text, const std::string& line) {
  return text.find("\r\n" + line + "\r\n") != std::string::npos;
}

class BeamReportRunTest : public testing::Test {
 protected:
  BeamReportRunTest() {
    world.StartMonitor();
    monitorPid = world.processes.Running().front().pid;
  }

  // The monitor ran on, neither ended nor started again, and the
  // controller's lock is free for its next poll.
  void ExpectMonitorKeptRunning(BeamViewWorld& till, std::uint32_t pid) {
    EXPECT_TRUE(till.launcherRuns.empty());
    EXPECT_TRUE(till.processes.starts.empty());
    EXPECT_TRUE(till.processes.terminated.empty());
    EXPECT_TRUE(till.processes.IsRunning(pid));
    EXPECT_EQ(till.shared.Holder(CControllerLock::LOCK_NAME), 0);
  }
  void ExpectMonitorKeptRunning() { ExpectMonitorKeptRunning(world, monitorPid); }
  void ExpectNothingLeftOpen() {
    EXPECT_EQ(world.serialPorts.OpenHandles(), 0u);
    EXPECT_EQ(world.devices.OpenHandles(), 0u);
    EXPECT_EQ(world.files.OpenHandles(), 0u);
    EXPECT_TRUE(world.registry.OpenHandles().empty());
    EXPECT_FALSE(world.files.Exists(TEMP));
    // No box waits for a person at the till.
    EXPECT_TRUE(world.desktop.boxes.empty());
  }

  BeamViewWorld world;
  ReportRig rig{world};
  std::uint32_t monitorPid = 0;
};

TEST_F(BeamReportRunTest, CleanScreenOnTheSerialLine) {
  world.ControllerOnCom1();
  EXPECT_EQ(rig.Run(REPORT), ReportExit::CLEAN);

  const std::string text = world.files.Content(REPORT);
  for (const char* line :
       {"connection: COM1", "type: 0x0b", "beams: 32 x 24", "blocked X: none", "blocked Y: none",
        "polls asked: 10", "polls answered: 10", "monitor running: yes, session 1, yielded the controller", "monitor polling interval: 2 s",
        "monitor contiguous beams: 3", "monitor live update: on", "monitor automatic reset: off",
        "touch screens: 1", "computer: TILL-014", "suite version: 2.0.0"}) {
    EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
  }
  EXPECT_TRUE(HasLine(text, std::string("touch screen 0: monitor 2, key ") + BeamViewWorld::SCREEN)) << text;
  ExpectMonitorKeptRunning();
  ExpectNothingLeftOpen();
}

// The report only reads the screens' keys: a parameters key that allows
// reading alone (as for a user who may not change the machine's settings)
// still gives the monitor number.
TEST_F(BeamReportRunTest, AScreensKeyThatAllowsOnlyReadingStillGivesItsMonitorNumber) {
  world.ControllerOnCom1();
  world.registry.DenyAccess(std::string(BeamViewWorld::SCREEN) + "\\Device Parameters", ~reg::READ);
  EXPECT_EQ(rig.Run(REPORT, 1), ReportExit::CLEAN);
  const std::string text = world.files.Content(REPORT);
  EXPECT_TRUE(HasLine(text, std::string("touch screen 0: monitor 2, key ") + BeamViewWorld::SCREEN)) << text;
  EXPECT_TRUE(world.registry.Writes().empty());
  ExpectNothingLeftOpen();
}

// A monitor number the report cannot read says why in the screen's line;
// the stable lines and the exit code do not change.
TEST_F(BeamReportRunTest, AMissingMonitorNumberSaysWhyItIsMissing) {
  const std::string parameters = std::string(BeamViewWorld::SCREEN) + "\\Device Parameters";
  struct Case {
    const char* name;
    void (*arrange)(SimRegistry& registry, const std::string& parameters);
    const char* monitor;
  };
  const Case cases[] = {
      {"unreadable key", [](SimRegistry& r, const std::string& p) { r.DenyAccess(p, reg::QUERY_VALUE); },
       "N/A (access denied)"},
      {"no value", [](SimRegistry& r, const std::string& p) { r.DeleteValue(p, "WindowsMonitorNumber"); },
       "N/A (not set)"},
      {"stored 0", [](SimRegistry& r, const std::string& p) { r.PutDword(p, "WindowsMonitorNumber", 0); }, "N/A"},
  };
  for (const Case& c : cases) {
    BeamViewWorld caseWorld;
    caseWorld.ControllerOnCom1();
    c.arrange(caseWorld.registry, parameters);
    ReportRig caseRig(caseWorld);
    EXPECT_EQ(caseRig.Run(REPORT, 1), ReportExit::CLEAN) << c.name;
    const std::string text = caseWorld.files.Content(REPORT);
    EXPECT_TRUE(HasLine(text, std::string("touch screen 0: monitor ") + c.monitor + ", key " + BeamViewWorld::SCREEN))
        << c.name << "\n" << text;
    EXPECT_TRUE(HasLine(text, "controller: found")) << c.name;
    EXPECT_TRUE(HasLine(text, "blocked X: none")) << c.name;
    EXPECT_TRUE(caseWorld.registry.OpenHandles().empty()) << c.name;
  }
}

TEST_F(BeamReportRunTest, BlockedBeamsThroughTheDriver) {
  world.AddUsbDriver();
  world.controller.SetBeamCounts(40, 30);
  for (unsigned beam : {5u, 6u, 7u, 12u}) world.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, beam, true);
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 29, true);
  EXPECT_EQ(rig.Run(REPORT, 3), ReportExit::BLOCKED);

  const std::string text = world.files.Content(REPORT);
  for (const char* line : {"connection: driver", "beams: 40 x 30", "blocked X: 5-7,12", "blocked Y: 29",
                           "polls asked: 3", "poll 3: X 5-7,12; Y 29", "blocked polls X: 5-7=3,12=3"}) {
    EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
  }
  ExpectMonitorKeptRunning();
  ExpectNothingLeftOpen();
}

TEST_F(BeamReportRunTest, AMonitorThatWasNotRunningIsNotStarted) {
  world.EndAll("lumwatch.exe");
  world.monitorLock.reset();
  world.ControllerOnCom1();
  EXPECT_EQ(rig.Run(REPORT, 1), ReportExit::CLEAN);
  EXPECT_TRUE(world.launcherRuns.empty());
  EXPECT_TRUE(HasLine(world.files.Content(REPORT), "monitor running: no"));
  EXPECT_EQ(world.processes.CountRunning("lumwatch.exe"), 0);
}

// Without a controller the run ends within a minute, even when every place
// it looks holds a line that keeps DSR up and never answers.
TEST_F(BeamReportRunTest, NoControllerEndsInBoundedTime) {
  struct Case {
    const char* name;
    bool silentEverywhere;
  };
  for (const Case& c : {Case{"nothing attached", false}, Case{"silent lines on every port", true}}) {
    SCOPED_TRACE(c.name);
    BeamViewWorld till;
    till.StartMonitor();
    const std::uint32_t pid = till.processes.Running().front().pid;
    if (c.silentEverywhere) {
      till.AddUsbDriver();
      for (int port = FIRST_SERIAL_PORT; port <= LAST_SERIAL_PORT; ++port) {
        till.AddControllerPort(SerialPortName(port));
      }
      till.controller.SetSilent(true);
    } else {
      till.serialPorts.AddPort("COM1");
    }
    ReportRig report(till);
    EXPECT_EQ(report.Run(REPORT), ReportExit::NO_CONTROLLER);
    EXPECT_LE(till.Now(), 60000u);
    const std::string text = till.files.Content(REPORT);
    EXPECT_TRUE(HasLine(text, "controller: none found")) << text;
    EXPECT_EQ(text.find("connection:"), std::string::npos);
    ExpectMonitorKeptRunning(till, pid);
    EXPECT_EQ(till.serialPorts.OpenHandles(), 0u);
    EXPECT_EQ(till.devices.OpenHandles(), 0u);
  }
}

// A controller that falls silent after the first polls: the polls it leaves
// unanswered are listed, the beams are judged on the answered ones, and the
// run still ends in bounded time.
TEST_F(BeamReportRunTest, ControllerLostOnTheWay) {
  world.ControllerOnCom1();
  world.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, 3, true);
  ReportExit first = rig.Run(REPORT, 2);
  ASSERT_EQ(first, ReportExit::BLOCKED);
  const std::uint64_t twoPolls = world.Now();

  BeamViewWorld till;
  till.StartMonitor();
  const std::uint32_t pid = till.processes.Running().front().pid;
  till.ControllerOnCom1();
  till.controller.SetBeamBlocked(ControllerSimulator::AXIS_X, 3, true);
  // The same run's first two polls are done by then; silence from there on.
  till.clock.After(static_cast<std::uint32_t>(twoPolls - 5), [&till] { till.controller.SetSilent(true); });
  ReportRig report(till);
  EXPECT_EQ(report.Run(REPORT, 10), ReportExit::BLOCKED);
  const std::string text = till.files.Content(REPORT);
  EXPECT_TRUE(HasLine(text, "blocked X: 3")) << text;
  EXPECT_NE(text.find(": no answer\r\n"), std::string::npos) << text;
  EXPECT_LE(till.Now(), 120000u);
  ExpectMonitorKeptRunning(till, pid);
  EXPECT_EQ(till.serialPorts.OpenHandles(), 0u);
}

// The report replaces the file only when it was written whole; otherwise
// the old file stays as it was and no temporary file is left.
TEST_F(BeamReportRunTest, ReportNotWritten) {
  struct Case {
    const char* name;
    FileOp failing;
  };
  for (const Case& c :
       {Case{"temporary file cannot be created", FileOp::CREATE_WRITE}, Case{"write fails midway", FileOp::WRITE},
        Case{"file cannot be replaced", FileOp::REPLACE}}) {
    SCOPED_TRACE(c.name);
    BeamViewWorld till;
    till.StartMonitor();
    const std::uint32_t pid = till.processes.Running().front().pid;
    till.ControllerOnCom1();
    till.controller.SetBeamBlocked(ControllerSimulator::AXIS_Y, 1, true);
    till.files.Put(REPORT, "the report of last week");
    till.files.FailCall(c.failing);
    ReportRig report(till);
    EXPECT_EQ(report.Run(REPORT, 2), ReportExit::NOT_WRITTEN);
    EXPECT_EQ(till.files.Content(REPORT), "the report of last week");
    EXPECT_FALSE(till.files.Exists(TEMP));
    EXPECT_EQ(till.files.OpenHandles(), 0u);
    ExpectMonitorKeptRunning(till, pid);
  }
}

// A process list that cannot be read is noted, not shown in a box.
TEST_F(BeamReportRunTest, AProcessListThatCannotBeReadIsNoted) {
  world.ControllerOnCom1();
  world.processes.failSnapshots = 1;  // the monitor cannot be looked for
  EXPECT_EQ(rig.Run(REPORT, 1), ReportExit::CLEAN);
  EXPECT_TRUE(world.desktop.boxes.empty());
  EXPECT_TRUE(HasLine(world.files.Content(REPORT),
                      "note: the process list could not be read: a running monitor may not have been seen"))
      << world.files.Content(REPORT);
}

// The report looks for the monitor in every session (a fleet tool runs it
// as the system account, a support person beside the cashier) and names
// the session when the system tells it.
TEST_F(BeamReportRunTest, TheMonitorIsFoundInAnySession) {
  struct Case {
    const char* name;
    bool sessionKnown;
    std::string line;
  };
  for (const Case& c : {Case{"the cashier's session 3", true, "monitor running: yes, session 3, yielded the controller"},
                        Case{"a session that cannot be read", false, "monitor running: yes, yielded the controller"}}) {
    SCOPED_TRACE(c.name);
    BeamViewWorld till;
    till.ControllerOnCom1();
    const std::uint32_t pid =
        c.sessionKnown ? till.processes.AddInSession("lumwatch.exe", 3) : till.processes.AddWithoutSession("lumwatch.exe");
    ASSERT_TRUE(till.monitorShared.Open(CControllerLock::LOCK_NAME, till.monitorLock).Ok());
    ReportRig report(till);
    EXPECT_EQ(report.Run(REPORT), ReportExit::CLEAN);
    EXPECT_TRUE(HasLine(till.files.Content(REPORT), c.line)) << till.files.Content(REPORT);
    EXPECT_TRUE(till.processes.IsRunning(pid));
    EXPECT_TRUE(till.processes.terminated.empty());
  }
}

// The report beside a monitor that holds the controller, or beside one that
// takes no turns: it waits in bounded time, and a controller it cannot
// have is left alone with a note and exit code 2.
TEST_F(BeamReportRunTest, AControllerItCannotHaveIsLeftAloneWithANote) {
  const std::string inUse =
      "note: the touch controller was in use by another program for 25 s (perhaps a beam view in another "
      "session): it was not polled";
  const std::string older =
      "note: an older Blocked Beam Monitor runs, which does not take turns on the touch controller: the "
      "controller was left alone; it takes turns after the till restarts";
  struct Case {
    const char* name;
    bool olderMonitor;
    std::uint32_t monitorHolds;  // ms the monitor holds the controller from the start
    ReportExit exit;
    std::string monitorLine;
    std::string note;
  };
  for (const Case& c :
       {Case{"a poll in flight", false, 800, ReportExit::CLEAN, "monitor running: yes, session 1, yielded the controller", ""},
        Case{"held just within the wait", false, CControllerShare::LOCK_WAIT_MS - 100, ReportExit::CLEAN,
             "monitor running: yes, session 1, yielded the controller", ""},
        Case{"held past the wait", false, CControllerShare::LOCK_WAIT_MS + 5000, ReportExit::NO_CONTROLLER,
             "monitor running: yes, session 1", inUse},
        Case{"an older monitor", true, 0, ReportExit::NO_CONTROLLER,
             "monitor running: yes, session 1, an older monitor that takes no turns", older}}) {
    SCOPED_TRACE(c.name);
    BeamViewWorld till;
    till.ControllerOnCom1();
    if (c.olderMonitor) {
      till.processes.Add("lumwatch.exe");
    } else {
      till.MonitorHolds(c.monitorHolds);
    }
    const std::uint32_t pid = till.processes.Running().front().pid;
    ReportRig report(till);
    EXPECT_EQ(report.Run(REPORT), c.exit);
    const std::string text = till.files.Content(REPORT);
    EXPECT_TRUE(HasLine(text, c.monitorLine)) << text;
    if (c.note.empty()) {
      EXPECT_EQ(text.find("note:"), std::string::npos) << text;
      EXPECT_GE(till.Now(), c.monitorHolds);
      EXPECT_LE(till.Now(), c.monitorHolds + CControllerShare::LOOK_MS + 3000);
    } else {
      EXPECT_TRUE(HasLine(text, c.note)) << text;
      EXPECT_TRUE(HasLine(text, "controller: none found")) << text;
      // Nothing of the controller was touched.
      EXPECT_EQ(till.controller.RequestsReceived(), 0u);
    }
    EXPECT_TRUE(till.processes.IsRunning(pid));
    EXPECT_TRUE(till.processes.terminated.empty());
    EXPECT_TRUE(till.processes.starts.empty());
  }
}

// The report beside a running monitor ends within 3 s: the monitor's
// polls go on after it.
TEST_F(BeamReportRunTest, EndsWithinThreeSecondsBesideARunningMonitor) {
  world.ControllerOnCom1();
  EXPECT_EQ(rig.Run(REPORT), ReportExit::CLEAN);
  EXPECT_LE(world.Now(), 3000u);
  ExpectMonitorKeptRunning();
  EXPECT_EQ(world.monitorLock->Take(0), LockTake::TAKEN);
}

}  // namespace
}  // namespace suite
