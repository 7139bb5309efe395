// ctlsim-pty: serves the simulated touch controller on a pseudo-terminal,
// so that a program that opens the pty (a Wine program through a COM port
// mapped to it) talks to the controller as over a serial line.
//
//   ctlsim-pty [--link PATH] [--pty-file PATH] [--control PATH] [--ack PATH]
//              [--modem-dir DIR] [--baud N] [COMMAND...]
//
// The pty's path is printed on stdout (one line) as soon as it is ready.
//   --link PATH      PATH becomes a symbolic link to the pty (replacing what
//                    was there); it is removed when the server ends.
//   --pty-file PATH  the pty's path is also written to PATH (atomically).
//   --control PATH   command file: every complete line appended to it is
//                    applied to the controller (the words of ctlsim.h:
//                    "beams 255 255", "block x 3,7-9", "dsr off", ...).
//                    Pending lines are always applied before bytes that
//                    arrive from the line are handed to the controller, so a
//                    program that appends a command and then sends a request
//                    gets the answer of the changed controller.
//   --ack PATH       after each batch of control lines: "<lines> <bad>\n",
//                    the number of lines applied so far and how many of them
//                    were refused (written atomically).
//   --requests PATH  PATH holds the number of requests the controller has
//                    taken so far ("<n>\n", rewritten atomically whenever it
//                    grows), so that a test can tell that the program it
//                    watches has asked again since a change.
//   --modem-dir DIR  DIR/pts<N>.dsr holds "1" or "0", the controller's DSR
//                    line, for the pty-modem LD_PRELOAD library.
//   --baud N         the bytes of both directions take the time they take on
//                    a line of N baud, 8N1 (10 bits per byte). 0: no pacing.
// Two control lines belong to the server, not to the controller:
//   port off         the line goes away, as when the cable is pulled or a
//                    USB serial adapter is unplugged: the pty is closed (a
//                    program holding it open reads and writes errors from
//                    then on), the --link and the DSR file are removed, and
//                    what the controller sends meanwhile is lost.
//   port on          the line comes back on a new pty: the --link, the DSR
//                    file and the --pty-file are made anew before the line
//                    is acknowledged. The controller keeps its state.
// COMMAND arguments are applied before the pty is announced. When an endless
// stream ends ("flood off", "noack off"), what the stream left unread in the
// pty is thrown away, as a real line loses what no one was reading.
// SIGTERM, SIGINT and SIGHUP end the server; it then removes the link and
// the DSR file it made.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "sim/ControllerSimulator.h"
#include "sim/SimulatorCommands.h"

namespace {

using suite::ControllerSimulator;

volatile sig_atomic_t g_stop = 0;  // set by the signal handler only
void OnStopSignal(int) { g_stop = 1; }

const char* g_program = "ctlsim-pty";

void Complain(const std::string& text) { std::fprintf(stderr, "%s: %s\n", g_program, text.c_str()); }

std::int64_t NowNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Writes text to path through a temporary file and a rename, so that a
// reader never sees half of it.
bool WriteFileAtomically(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return false;
  bool ok = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = close(file) == 0 && ok;
  if (ok && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

std::string DirectoryOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The command file: lines appended to it are handed out once each. A file
// that shrinks was made anew and is read from its start again.
class ControlFile {
 public:
  explicit ControlFile(std::string path) : m_strPath(std::move(path)) {}

  // New complete lines since the last call.
  std::vector<std::string> NewLines() {
    std::vector<std::string> lines;
    int file = open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return lines;
    struct stat info;
    if (fstat(file, &info) == 0) {
      if (info.st_size < m_nOffset) {
        m_nOffset = 0;
        m_strPartial.clear();
      }
      char buffer[4096];
      for (;;) {
        ssize_t got = pread(file, buffer, sizeof buffer, m_nOffset);
        if (got <= 0) break;
        m_nOffset += got;
        m_strPartial.append(buffer, static_cast<std::size_t>(got));
      }
    }
    close(file);
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = m_strPartial.find('\n', start)) != std::string::npos;
         start = end + 1) {
      lines.push_back(m_strPartial.substr(start, end - start));
    }
    m_strPartial.erase(0, start);
    return lines;
  }

 private:
  std::string m_strPath;
  off_t m_nOffset = 0;
  std::string m_strPartial;
};

struct Options {
  std::string link;
  std::string ptyFile;
  std::string control;
  std::string ack;
  std::string requests;
  std::string modemDir;
  unsigned long baud = 0;
  std::vector<std::string> commands;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    bool ok = true;
    if (word == "--link") {
      ok = value(options.link);
    } else if (word == "--pty-file") {
      ok = value(options.ptyFile);
    } else if (word == "--control") {
      ok = value(options.control);
    } else if (word == "--ack") {
      ok = value(options.ack);
    } else if (word == "--requests") {
      ok = value(options.requests);
    } else if (word == "--modem-dir") {
      ok = value(options.modemDir);
    } else if (word == "--baud") {
      std::string text;
      char* end = nullptr;
      ok = value(text);
      if (ok) options.baud = std::strtoul(text.c_str(), &end, 10);
      ok = ok && !text.empty() && *end == '\0' && options.baud <= 10000000;
    } else if (word.compare(0, 2, "--") == 0) {
      ok = false;
    } else {
      options.commands.push_back(word);
    }
    if (!ok) {
      Complain("bad option " + word);
      return false;
    }
  }
  return true;
}

class PtyServer {
 public:
  explicit PtyServer(const Options& options) : m_options(options), m_control(options.control) {}

  ~PtyServer() {
    if (!m_options.link.empty() && m_bLinkMade) unlink(m_options.link.c_str());
    if (!m_strDsrFile.empty()) unlink(m_strDsrFile.c_str());
    if (m_nInotify >= 0) close(m_nInotify);
    if (m_nSlave >= 0) close(m_nSlave);
    if (m_nMaster >= 0) close(m_nMaster);
  }

  bool Start() {
    if (!OpenPty()) return false;
    if (m_options.baud > 0) m_nByteNs = 10 * 1000000000LL / static_cast<std::int64_t>(m_options.baud);
    for (const std::string& command : m_options.commands) {
      if (suite::ApplySimulatorCommands(m_controller, command.data(), command.size()) != 0) {
        Complain("bad command: " + command);
        return false;
      }
    }
    if (!m_options.control.empty() && !WatchControlFile()) return false;
    if (!m_options.modemDir.empty()) {
      m_strDsrFile = m_options.modemDir + "/pts" + std::to_string(m_nPtyNumber) + ".dsr";
      if (!WriteDsr()) return false;
    }
    ApplyControlLines();
    PublishRequests();
    if (!m_options.link.empty() && !MakeLink()) return false;
    if (!m_options.ptyFile.empty() && !WriteFileAtomically(m_options.ptyFile, m_strPtyPath + "\n")) {
      Complain("cannot write " + m_options.ptyFile);
      return false;
    }
    std::printf("%s\n", m_strPtyPath.c_str());
    std::fflush(stdout);
    return true;
  }

  // Serves until a stop signal arrives. False on an I/O failure.
  bool Run(const sigset_t& waitMask) {
    while (!g_stop) {
      pollfd fds[2];
      fds[0] = {m_nMaster, static_cast<short>(POLLIN | (m_bOutBlocked ? POLLOUT : 0)), 0};
      fds[1] = {m_nInotify, POLLIN, 0};
      nfds_t count = m_nInotify >= 0 ? 2 : 1;
      std::int64_t wait = NextEventNs();
      timespec timeout;
      timespec* timeoutPointer = nullptr;
      if (wait >= 0) {
        timeout.tv_sec = static_cast<time_t>(wait / 1000000000);
        timeout.tv_nsec = static_cast<long>(wait % 1000000000);
        timeoutPointer = &timeout;
      }
      int ready = ppoll(fds, count, timeoutPointer, &waitMask);
      if (ready < 0) {
        if (errno == EINTR) continue;
        Complain(std::string("poll: ") + std::strerror(errno));
        return false;
      }
      if (count > 1 && (fds[1].revents & POLLIN)) {
        DrainInotify();
        ApplyControlLines();
      }
      if (fds[0].revents & POLLIN) {
        if (!ReadFromLine()) return false;
      }
      DeliverDueInput();
      PublishRequests();
      if (!SendOutput()) return false;
    }
    return true;
  }

 private:
  bool OpenPty() {
    m_nMaster = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_nMaster < 0 || grantpt(m_nMaster) != 0 || unlockpt(m_nMaster) != 0) {
      Complain(std::string("cannot make a pty: ") + std::strerror(errno));
      return false;
    }
    char name[128];
    if (ptsname_r(m_nMaster, name, sizeof name) != 0) {
      Complain("cannot name the pty");
      return false;
    }
    m_strPtyPath = name;
    m_nPtyNumber = std::strtol(name + std::strlen("/dev/pts/"), nullptr, 10);
    // The server keeps the slave side open: the line then never hangs up
    // when the program at the other end closes its port, and the line is
    // raw (no echo, no line editing, no character translation) from the
    // start.
    m_nSlave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_nSlave < 0) {
      Complain(std::string("cannot open ") + name + ": " + std::strerror(errno));
      return false;
    }
    termios raw;
    if (tcgetattr(m_nSlave, &raw) != 0) return false;
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    if (tcsetattr(m_nSlave, TCSANOW, &raw) != 0) return false;
    int flags = fcntl(m_nMaster, F_GETFL);
    return flags >= 0 && fcntl(m_nMaster, F_SETFL, flags | O_NONBLOCK) == 0;
  }

  bool WatchControlFile() {
    // An empty command file is made if there is none, so that appending to
    // it is all a client does.
    int file = open(m_options.control.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) {
      Complain("cannot make " + m_options.control);
      return false;
    }
    close(file);
    m_nInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_nInotify < 0 || inotify_add_watch(m_nInotify, DirectoryOf(m_options.control).c_str(),
                                            IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO) < 0) {
      Complain("cannot watch " + m_options.control);
      return false;
    }
    return true;
  }

  bool MakeLink() {
    std::string temporary = m_options.link + ".new";
    unlink(temporary.c_str());
    if (symlink(m_strPtyPath.c_str(), temporary.c_str()) != 0 ||
        rename(temporary.c_str(), m_options.link.c_str()) != 0) {
      Complain("cannot link " + m_options.link);
      return false;
    }
    m_bLinkMade = true;
    return true;
  }

  bool WriteDsr() {
    m_bDsrWritten = m_controller.Dsr();
    if (WriteFileAtomically(m_strDsrFile, m_bDsrWritten ? "1\n" : "0\n")) return true;
    Complain("cannot write " + m_strDsrFile);
    return false;
  }

  // "port off" / "port on": the line goes away and comes back.
  static bool IsPortLine(const std::string& line, const char* state) {
    std::string words;
    for (char c : line) {
      if (c == ' ' || c == '\t' || c == '\r') {
        if (!words.empty() && words.back() != ' ') words += ' ';
      } else {
        words += c;
      }
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return words == std::string("port ") + state;
  }

  void PortOff() {
    if (m_nMaster < 0) return;
    close(m_nSlave);
    close(m_nMaster);
    m_nSlave = m_nMaster = -1;
    m_input.clear();
    m_bOutHeld = false;
    m_bOutBlocked = false;
    m_nOutLength = m_nOutPosition = 0;
    if (!m_options.link.empty() && m_bLinkMade) unlink(m_options.link.c_str());
    if (!m_strDsrFile.empty()) unlink(m_strDsrFile.c_str());
  }

  bool PortOn() {
    if (m_nMaster >= 0) return true;
    if (!OpenPty()) return false;
    if (!m_options.modemDir.empty()) {
      m_strDsrFile = m_options.modemDir + "/pts" + std::to_string(m_nPtyNumber) + ".dsr";
      if (!WriteDsr()) return false;
    }
    if (!m_options.link.empty() && !MakeLink()) return false;
    if (!m_options.ptyFile.empty() && !WriteFileAtomically(m_options.ptyFile, m_strPtyPath + "\n")) {
      Complain("cannot write " + m_options.ptyFile);
      return false;
    }
    return true;
  }

  void DrainInotify() {
    alignas(inotify_event) char buffer[4096];
    while (read(m_nInotify, buffer, sizeof buffer) > 0) {
    }
  }

  bool Streaming() const { return m_controller.LeadFlood() || m_controller.NeverAcknowledges(); }

  // Throws away what an endless stream left in the pty for the program.
  void FlushStream() {
    if (m_nSlave >= 0) tcflush(m_nSlave, TCIFLUSH);
    m_bOutHeld = false;
    m_nOutLength = m_nOutPosition = 0;
  }

  void PublishRequests() {
    if (m_options.requests.empty() || m_controller.RequestsReceived() == m_nRequestsPublished) return;
    m_nRequestsPublished = m_controller.RequestsReceived();
    WriteFileAtomically(m_options.requests, std::to_string(m_nRequestsPublished) + "\n");
  }

  void ApplyControlLines() {
    if (m_options.control.empty()) return;
    std::vector<std::string> lines = m_control.NewLines();
    if (lines.empty()) return;
    bool streaming = Streaming();
    for (const std::string& line : lines) {
      ++m_nLinesApplied;
      if (IsPortLine(line, "off")) {
        PortOff();
      } else if (IsPortLine(line, "on")) {
        if (!PortOn()) {
          ++m_nLinesRefused;
          Complain("control line " + std::to_string(m_nLinesApplied) + ": the line did not come back");
        }
      } else if (suite::ApplySimulatorCommands(m_controller, line.data(), line.size()) != 0) {
        ++m_nLinesRefused;
        Complain("control line " + std::to_string(m_nLinesApplied) + " refused: " + line);
      }
    }
    if (streaming && !Streaming()) FlushStream();
    if (!m_strDsrFile.empty() && m_nMaster >= 0 && m_controller.Dsr() != m_bDsrWritten) WriteDsr();
    if (!m_options.ack.empty()) {
      WriteFileAtomically(m_options.ack,
                          std::to_string(m_nLinesApplied) + " " + std::to_string(m_nLinesRefused) + "\n");
    }
  }

  bool ReadFromLine() {
    std::uint8_t buffer[4096];
    ssize_t got = read(m_nMaster, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR || errno == EIO) return true;
      Complain(std::string("read: ") + std::strerror(errno));
      return false;
    }
    // What a program sent after appending a command must meet the changed
    // controller, whatever the order in which the two events are noticed.
    ApplyControlLines();
    if (m_nByteNs == 0) {
      m_controller.SerialWrite(buffer, static_cast<std::size_t>(got));
      return true;
    }
    std::int64_t now = NowNs();
    for (ssize_t i = 0; i < got; ++i) {
      m_nInLineFreeNs = (m_nInLineFreeNs > now ? m_nInLineFreeNs : now) + m_nByteNs;
      m_input.push_back({buffer[i], m_nInLineFreeNs});
    }
    return true;
  }

  void DeliverDueInput() {
    std::int64_t now = NowNs();
    while (!m_input.empty() && m_input.front().dueNs <= now) {
      std::uint8_t byte = m_input.front().byte;
      m_nOutReadyNs = m_input.front().dueNs;
      m_input.pop_front();
      m_controller.SerialWrite(&byte, 1);
    }
  }

  bool SendOutput() {
    if (m_nMaster < 0) {
      // No line: what the controller sends is lost (an endless stream is
      // left alone, it would never end).
      if (!Streaming()) {
        while (m_controller.SerialRead(m_out, sizeof m_out) > 0) {
        }
      }
      return true;
    }
    if (m_nByteNs == 0) {
      for (;;) {
        if (!m_bOutHeld) {
          m_nOutLength = m_controller.SerialRead(m_out, sizeof m_out);
          m_nOutPosition = 0;
          m_bOutHeld = m_nOutLength > 0;
        }
        if (!m_bOutHeld) return true;
        ssize_t put = write(m_nMaster, m_out + m_nOutPosition, m_nOutLength - m_nOutPosition);
        if (put < 0) return WriteRefused();
        m_bOutBlocked = false;
        m_nOutPosition += static_cast<std::size_t>(put);
        if (m_nOutPosition == m_nOutLength) m_bOutHeld = false;
      }
    }
    for (;;) {
      std::int64_t now = NowNs();
      if (!m_bOutHeld) {
        if (m_controller.SerialRead(m_out, 1) == 0) return true;
        m_bOutHeld = true;
        m_nOutPosition = 0;
        m_nOutLength = 1;
        // The byte starts when the line is free, but not before the byte
        // that made the controller answer had arrived; it is whole one byte
        // time later. Times are taken from the schedule, not from when this
        // loop woke up, so that the wake-up delays do not add up over a
        // reply; only a byte that is late by more than a byte time (a pty
        // that was full) starts from now.
        std::int64_t start = m_nOutLineFreeNs > m_nOutReadyNs ? m_nOutLineFreeNs : m_nOutReadyNs;
        if (start + m_nByteNs < now) start = now;
        m_nOutDueNs = start + m_nByteNs;
      }
      if (now < m_nOutDueNs) return true;
      ssize_t put = write(m_nMaster, m_out, 1);
      if (put < 0) return WriteRefused();
      m_bOutBlocked = false;
      m_bOutHeld = false;
      m_nOutLineFreeNs = m_nOutDueNs;
    }
  }

  // A full pty (nobody reads the other side) holds the byte back until the
  // line can take it again; any other error ends the server.
  bool WriteRefused() {
    if (errno == EAGAIN || errno == EINTR) {
      m_bOutBlocked = true;
      return true;
    }
    Complain(std::string("write: ") + std::strerror(errno));
    return false;
  }

  // Nanoseconds until the next paced byte is due; -1 for none.
  std::int64_t NextEventNs() const {
    std::int64_t next = -1;
    if (!m_input.empty()) next = m_input.front().dueNs;
    if (m_bOutHeld && !m_bOutBlocked && m_nByteNs > 0 && (next < 0 || m_nOutDueNs < next)) next = m_nOutDueNs;
    if (next < 0) return -1;
    std::int64_t wait = next - NowNs();
    return wait > 0 ? wait : 0;
  }

  struct TimedByte {
    std::uint8_t byte;
    std::int64_t dueNs;
  };

  const Options& m_options;
  ControlFile m_control;
  ControllerSimulator m_controller;
  int m_nMaster = -1;
  int m_nSlave = -1;
  int m_nInotify = -1;
  std::string m_strPtyPath;
  long m_nPtyNumber = -1;
  std::string m_strDsrFile;
  bool m_bDsrWritten = true;
  bool m_bLinkMade = false;
  std::uint32_t m_nRequestsPublished = 0xFFFFFFFFu;  // none yet: the first look writes the file
  unsigned long m_nLinesApplied = 0;
  unsigned long m_nLinesRefused = 0;
  std::int64_t m_nByteNs = 0;
  std::deque<TimedByte> m_input;
  std::int64_t m_nInLineFreeNs = 0;
  std::uint8_t m_out[4096];
  std::size_t m_nOutLength = 0;
  std::size_t m_nOutPosition = 0;
  bool m_bOutHeld = false;
  bool m_bOutBlocked = false;
  std::int64_t m_nOutDueNs = 0;
  std::int64_t m_nOutLineFreeNs = 0;
  std::int64_t m_nOutReadyNs = 0;  // when the last byte from the line reached the controller
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: %s [--link PATH] [--pty-file PATH] [--control PATH] [--ack PATH] "
                 "[--requests PATH] [--modem-dir DIR] [--baud N] [COMMAND...]\n",
                 g_program);
    return 2;
  }
  // Signals are blocked except while waiting, so that none is lost between
  // a test of the stop flag and the wait.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  sigset_t waitMask;
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnStopSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // Paced bytes are due about every millisecond: wake up on time.
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);

  PtyServer server(options);
  if (!server.Start()) return 1;
  return server.Run(waitMask) ? 0 : 1;
}
