// Measures one poll of the monitor over a real serial port: Open, Request 0,
// Request 2, Close on a CControllerLink with the Win32 ports, against a
// controller that speaks at the line rate (scripts/measure-serial-poll.sh
// serves the simulator paced at 9600 baud). Prints the wall time per poll,
// the wire time of the bytes exchanged, their ratio (goal: at most 1.02) and
// the CPU time per poll (goal: at most 3 ms). Wine counts process time in
// 10 ms ticks: over 100 polls the CPU figure is good to 0.1 ms.
//
//   measure-serial-poll.exe COMn [POLLS] [BAUD]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controller/ControllerLink.h"
#include "controller/win32/Win32ControllerPorts.h"
#include "platform/win32/Win32Desktop.h"

namespace {

using namespace suite;

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// User plus kernel time of this process, in seconds.
double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  auto value = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(value(kernel) + value(user)) / 1e7;
}

struct PollResult {
  bool ok;
  int frames;  // frames on the line: the two requests and every reply frame
};

ControllerPacket g_records[POLL_REPLY_CAPACITY];

PollResult Poll(CControllerLink& link, const CControllerInfo& info) {
  PollResult result = {false, 0};
  if (!link.Open(info)) return result;
  std::int32_t counts = link.Request(0, g_records, POLL_REPLY_CAPACITY);
  std::int32_t states = counts > 0 ? link.Request(2, g_records, POLL_REPLY_CAPACITY) : 0;
  link.Close();
  // Each request is one frame out; each reply is its records and the 'A'.
  result.ok = counts > 0 && states > 0;
  result.frames = 2 + (counts + 1) + (states + 1);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s COMn [POLLS] [BAUD]\n", argv[0]);
    return 2;
  }
  std::string port = argv[1];
  int polls = argc > 2 ? std::atoi(argv[2]) : 100;
  int baud = argc > 3 ? std::atoi(argv[3]) : 9600;
  if (polls < 1 || baud < 1) return 2;

  // The link as lumwatch.exe builds it.
  Win32Desktop desktop;
  CWin32ControllerPorts controller(desktop, desktop);
  std::unique_ptr<CControllerLink> link = controller.CreateLink();
  CControllerInfo info;
  info.SetName(port);
  info.SetTransport(TRANSPORT_SERIAL);
  info.SetBaudRate(baud);

  // The first poll also loads what Windows loads on a first use.
  if (!Poll(*link, info).ok) {
    std::fprintf(stderr, "the first poll on %s failed\n", port.c_str());
    return 1;
  }
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> walls;
  int frames = 0;
  double cpuStart = CpuSeconds();
  for (int i = 0; i < polls; ++i) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    PollResult result = Poll(*link, info);
    QueryPerformanceCounter(&end);
    if (!result.ok) {
      std::fprintf(stderr, "poll %d failed\n", i + 1);
      return 1;
    }
    walls.push_back(Seconds(start, end, frequency));
    frames = result.frames;
  }
  double cpu = (CpuSeconds() - cpuStart) / polls;

  double sum = 0;
  for (double w : walls) sum += w;
  double mean = sum / polls;
  std::sort(walls.begin(), walls.end());
  double median = walls[walls.size() / 2];
  int bytes = frames * 10;
  double wire = bytes * 10.0 / baud;  // 8N1: a start bit, 8 data bits, a stop bit
  std::printf("polls measured:      %d on %s at %d baud (one more before, not counted)\n", polls, port.c_str(),
              baud);
  std::printf("bytes per poll:      %d (%d frames of 10 bytes)\n", bytes, frames);
  std::printf("wire time per poll:  %.2f ms (10 bits per byte)\n", wire * 1e3);
  std::printf("wall time per poll:  mean %.2f ms, median %.2f ms, min %.2f ms, max %.2f ms\n", mean * 1e3,
              median * 1e3, walls.front() * 1e3, walls.back() * 1e3);
  // The best poll shows what the program adds to the line; the mean and the
  // median also carry the waits that other work on the machine causes.
  std::printf("wall / wire:         %.3f (mean), %.3f (median), %.3f (best); goal at most 1.02\n", mean / wire,
              median / wire, walls.front() / wire);
  std::printf("CPU time per poll:   %.2f ms (user + kernel of this process); goal at most 3 ms\n", cpu * 1e3);
  return 0;
}
