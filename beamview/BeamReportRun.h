// "beamview.exe /report FILE [/polls N]": the whole unattended run, from
// taking the controller in turn with the monitor to the exit code.
#pragma once

#include <cstdint>
#include <string>

#include "beamview/BeamReport.h"
#include "beamview/QuietMessageBoxes.h"
#include "beamview/ReportSystem.h"
#include "common/ProcessFinder.h"
#include "controller/ControllerLock.h"
#include "controller/ControllerFinder.h"
#include "controller/ControllerLink.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/SharedLock.h"

namespace suite {

// The run's ports. messageBoxes are the quiet ones the controller's finder
// and link were made with: no box is shown, its texts go into the report.
struct BeamReportPorts {
  IFileSystem& files;
  IClock& clock;
  IRegistry& registry;
  IProcesses& processes;
  CQuietMessageBoxes& messageBoxes;
  IReportSystem& system;
  // The controller's lock, and the port that tells whether one exists.
  IControllerLock& controllerLock;
  ISharedLocks& sharedLocks;
};

class CBeamReportRun {
 public:
  // From the start of the run, no controller is looked for any more after
  // this long (a probe under way ends first, a few seconds at most): a run
  // that finds no controller ends well within a minute.
  static constexpr std::uint32_t SEARCH_DEADLINE_MS = 40000;
  // The file is written under this name beside the report first, then put
  // in the report's place.
  static constexpr const char* TEMP_SUFFIX = ".tmp";

  CBeamReportRun(const BeamReportPorts& ports, CControllerFinder& finder, IControllerLink& link,
                 const std::string& suiteVersion);

  // Takes the controller in turn with a running monitor (which skips its
  // polls meanwhile and is never ended), gathers the facts, finds the
  // controller and polls it up to polls times, gives the controller back,
  // writes file (a temporary file beside it first, then put in its place:
  // an existing file is replaced only by a whole report), and returns the
  // exit code. A controller that another program holds, or that an older
  // monitor polls without taking turns, is left alone: the report then
  // says why and ends with NO_CONTROLLER.
  ReportExit Run(const std::string& file, int polls);

  // The facts of the last run.
  const BeamReportFacts& GetFacts() const { return m_facts; }

 private:
  void GatherTill();
  void PollController(int polls, std::uint32_t start);
  bool WriteWhole(const std::string& file, const std::string& text);

  BeamReportPorts m_ports;
  CControllerFinder& m_finder;
  IControllerLink& m_link;
  std::string m_strSuiteVersion;
  BeamReportFacts m_facts;
};

}  // namespace suite
