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
  explicit ControlFile(std::string path) : path_(std::move(path)) {}

  // New complete lines since the last call.
  std::vector<std::string> NewLines() {
    std::vector<std::string> lines;
    int file = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return lines;
    struct stat info;
    if (fstat(file, &info) == 0) {
      if (info.st_size < offset_) {
        offset_ = 0;
        partial_.clear();
      }
      char buffer[4096];
      for (;;) {
        ssize_t got = pread(file, buffer, sizeof buffer, offset_);
        if (got <= 0) break;
        offset_ += got;
        partial_.append(buffer, static_cast<std::size_t>(got));
      }
    }
    close(file);
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(partial_.substr(start, end - start));
    }
    partial_.erase(0, start);
    return lines;
  }

 private:
  std::string path_;
  off_t offset_ = 0;
  std::string partial_;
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
  explicit PtyServer(const Options& options) : options_(options), control_(options.control) {}

  ~PtyServer() {
    if (!options_.link.empty() && linkMade_) unlink(options_.link.c_str());
    if (!dsrFile_.empty()) unlink(dsrFile_.c_str());
    if (inotify_ >= 0) close(inotify_);
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }

  bool Start() {
    if (!OpenPty()) return false;
    if (options_.baud > 0) byteNs_ = 10 * 1000000000LL / static_cast<std::int64_t>(options_.baud);
    for (const std::string& command : options_.commands) {
      if (suite::ApplySimulatorCommands(controller_, command.data(), command.size()) != 0) {
        Complain("bad command: " + command);
        return false;
      }
    }
    if (!options_.control.empty() && !WatchControlFile()) return false;
    if (!options_.modemDir.empty()) {
      dsrFile_ = options_.modemDir + "/pts" + std::to_string(ptyNumber_) + ".dsr";
      if (!WriteDsr()) return false;
    }
    ApplyControlLines();
    PublishRequests();
    if (!options_.link.empty() && !MakeLink()) return false;
    if (!options_.ptyFile.empty() && !WriteFileAtomically(options_.ptyFile, ptyPath_ + "\n")) {
      Complain("cannot write " + options_.ptyFile);
      return false;
    }
    std::printf("%s\n", ptyPath_.c_str());
    std::fflush(stdout);
    return true;
  }

  // Serves until a stop signal arrives. False on an I/O failure.
  bool Run(const sigset_t& waitMask) {
    while (!g_stop) {
      pollfd fds[2];
      fds[0] = {master_, static_cast<short>(POLLIN | (outBlocked_ ? POLLOUT : 0)), 0};
      fds[1] = {inotify_, POLLIN, 0};
      nfds_t count = inotify_ >= 0 ? 2 : 1;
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
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      Complain(std::string("cannot make a pty: ") + std::strerror(errno));
      return false;
    }
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) {
      Complain("cannot name the pty");
      return false;
    }
    ptyPath_ = name;
    ptyNumber_ = std::strtol(name + std::strlen("/dev/pts/"), nullptr, 10);
    // The server keeps the slave side open: the line then never hangs up
    // when the program at the other end closes its port, and the line is
    // raw (no echo, no line editing, no character translation) from the
    // start.
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
      Complain(std::string("cannot open ") + name + ": " + std::strerror(errno));
      return false;
    }
    termios raw;
    if (tcgetattr(slave_, &raw) != 0) return false;
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    if (tcsetattr(slave_, TCSANOW, &raw) != 0) return false;
    int flags = fcntl(master_, F_GETFL);
    return flags >= 0 && fcntl(master_, F_SETFL, flags | O_NONBLOCK) == 0;
  }

  bool WatchControlFile() {
    // An empty command file is made if there is none, so that appending to
    // it is all a client does.
    int file = open(options_.control.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) {
      Complain("cannot make " + options_.control);
      return false;
    }
    close(file);
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0 ||
        inotify_add_watch(inotify_, DirectoryOf(options_.control).c_str(),
                          IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO) < 0) {
      Complain("cannot watch " + options_.control);
      return false;
    }
    return true;
  }

  bool MakeLink() {
    std::string temporary = options_.link + ".new";
    unlink(temporary.c_str());
    if (symlink(ptyPath_.c_str(), temporary.c_str()) != 0 || rename(temporary.c_str(), options_.link.c_str()) != 0) {
      Complain("cannot link " + options_.link);
      return false;
    }
    linkMade_ = true;
    return true;
  }

  bool WriteDsr() {
    dsrWritten_ = controller_.Dsr();
    if (WriteFileAtomically(dsrFile_, dsrWritten_ ? "1\n" : "0\n")) return true;
    Complain("cannot write " + dsrFile_);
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
    if (master_ < 0) return;
    close(slave_);
    close(master_);
    slave_ = master_ = -1;
    input_.clear();
    outHeld_ = false;
    outBlocked_ = false;
    outLength_ = outPosition_ = 0;
    if (!options_.link.empty() && linkMade_) unlink(options_.link.c_str());
    if (!dsrFile_.empty()) unlink(dsrFile_.c_str());
  }

  bool PortOn() {
    if (master_ >= 0) return true;
    if (!OpenPty()) return false;
    if (!options_.modemDir.empty()) {
      dsrFile_ = options_.modemDir + "/pts" + std::to_string(ptyNumber_) + ".dsr";
      if (!WriteDsr()) return false;
    }
    if (!options_.link.empty() && !MakeLink()) return false;
    if (!options_.ptyFile.empty() && !WriteFileAtomically(options_.ptyFile, ptyPath_ + "\n")) {
      Complain("cannot write " + options_.ptyFile);
      return false;
    }
    return true;
  }

  void DrainInotify() {
    alignas(inotify_event) char buffer[4096];
    while (read(inotify_, buffer, sizeof buffer) > 0) {
    }
  }

  bool Streaming() const { return controller_.LeadFlood() || controller_.NeverAcknowledges(); }

  // Throws away what an endless stream left in the pty for the program.
  void FlushStream() {
    if (slave_ >= 0) tcflush(slave_, TCIFLUSH);
    outHeld_ = false;
    outLength_ = outPosition_ = 0;
  }

  void PublishRequests() {
    if (options_.requests.empty() || controller_.RequestsReceived() == requestsPublished_) return;
    requestsPublished_ = controller_.RequestsReceived();
    WriteFileAtomically(options_.requests, std::to_string(requestsPublished_) + "\n");
  }

  void ApplyControlLines() {
    if (options_.control.empty()) return;
    std::vector<std::string> lines = control_.NewLines();
    if (lines.empty()) return;
    bool streaming = Streaming();
    for (const std::string& line : lines) {
      ++linesApplied_;
      if (IsPortLine(line, "off")) {
        PortOff();
      } else if (IsPortLine(line, "on")) {
        if (!PortOn()) {
          ++linesRefused_;
          Complain("control line " + std::to_string(linesApplied_) + ": the line did not come back");
        }
      } else if (suite::ApplySimulatorCommands(controller_, line.data(), line.size()) != 0) {
        ++linesRefused_;
        Complain("control line " + std::to_string(linesApplied_) + " refused: " + line);
      }
    }
    if (streaming && !Streaming()) FlushStream();
    if (!dsrFile_.empty() && master_ >= 0 && controller_.Dsr() != dsrWritten_) WriteDsr();
    if (!options_.ack.empty()) {
      WriteFileAtomically(options_.ack, std::to_string(linesApplied_) + " " + std::to_string(linesRefused_) + "\n");
    }
  }

  bool ReadFromLine() {
    std::uint8_t buffer[4096];
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR || errno == EIO) return true;
      Complain(std::string("read: ") + std::strerror(errno));
      return false;
    }
    // What a program sent after appending a command must meet the changed
    // controller, whatever the order in which the two events are noticed.
    ApplyControlLines();
    if (byteNs_ == 0) {
      controller_.SerialWrite(buffer, static_cast<std::size_t>(got));
      return true;
    }
    std::int64_t now = NowNs();
    for (ssize_t i = 0; i < got; ++i) {
      inLineFreeNs_ = (inLineFreeNs_ > now ? inLineFreeNs_ : now) + byteNs_;
      input_.push_back({buffer[i], inLineFreeNs_});
    }
    return true;
  }

  void DeliverDueInput() {
    std::int64_t now = NowNs();
    while (!input_.empty() && input_.front().dueNs <= now) {
      std::uint8_t byte = input_.front().byte;
      outReadyNs_ = input_.front().dueNs;
      input_.pop_front();
      controller_.SerialWrite(&byte, 1);
    }
  }

  bool SendOutput() {
    if (master_ < 0) {
      // No line: what the controller sends is lost (an endless stream is
      // left alone, it would never end).
      if (!Streaming()) {
        while (controller_.SerialRead(out_, sizeof out_) > 0) {
        }
      }
      return true;
    }
    if (byteNs_ == 0) {
      for (;;) {
        if (!outHeld_) {
          outLength_ = controller_.SerialRead(out_, sizeof out_);
          outPosition_ = 0;
          outHeld_ = outLength_ > 0;
        }
        if (!outHeld_) return true;
        ssize_t put = write(master_, out_ + outPosition_, outLength_ - outPosition_);
        if (put < 0) return WriteRefused();
        outBlocked_ = false;
        outPosition_ += static_cast<std::size_t>(put);
        if (outPosition_ == outLength_) outHeld_ = false;
      }
    }
    for (;;) {
      std::int64_t now = NowNs();
      if (!outHeld_) {
        if (controller_.SerialRead(out_, 1) == 0) return true;
        outHeld_ = true;
        outPosition_ = 0;
        outLength_ = 1;
        // The byte starts when the line is free, but not before the byte
        // that made the controller answer had arrived; it is whole one byte
        // time later. Times are taken from the schedule, not from when this
        // loop woke up, so that the wake-up delays do not add up over a
        // reply; only a byte that is late by more than a byte time (a pty
        // that was full) starts from now.
        std::int64_t start = outLineFreeNs_ > outReadyNs_ ? outLineFreeNs_ : outReadyNs_;
        if (start + byteNs_ < now) start = now;
        outDueNs_ = start + byteNs_;
      }
      if (now < outDueNs_) return true;
      ssize_t put = write(master_, out_, 1);
      if (put < 0) return WriteRefused();
      outBlocked_ = false;
      outHeld_ = false;
      outLineFreeNs_ = outDueNs_;
    }
  }

  // A full pty (nobody reads the other side) holds the byte back until the
  // line can take it again; any other error ends the server.
  bool WriteRefused() {
    if (errno == EAGAIN || errno == EINTR) {
      outBlocked_ = true;
      return true;
    }
    Complain(std::string("write: ") + std::strerror(errno));
    return false;
  }

  // Nanoseconds until the next paced byte is due; -1 for none.
  std::int64_t NextEventNs() const {
    std::int64_t next = -1;
    if (!input_.empty()) next = input_.front().dueNs;
    if (outHeld_ && !outBlocked_ && byteNs_ > 0 && (next < 0 || outDueNs_ < next)) next = outDueNs_;
    if (next < 0) return -1;
    std::int64_t wait = next - NowNs();
    return wait > 0 ? wait : 0;
  }

  struct TimedByte {
    std::uint8_t byte;
    std::int64_t dueNs;
  };

  const Options& options_;
  ControlFile control_;
  ControllerSimulator controller_;
  int master_ = -1;
  int slave_ = -1;
  int inotify_ = -1;
  std::string ptyPath_;
  long ptyNumber_ = -1;
  std::string dsrFile_;
  bool dsrWritten_ = true;
  bool linkMade_ = false;
  std::uint32_t requestsPublished_ = 0xFFFFFFFFu;  // none yet: the first look writes the file
  unsigned long linesApplied_ = 0;
  unsigned long linesRefused_ = 0;
  std::int64_t byteNs_ = 0;
  std::deque<TimedByte> input_;
  std::int64_t inLineFreeNs_ = 0;
  std::uint8_t out_[4096];
  std::size_t outLength_ = 0;
  std::size_t outPosition_ = 0;
  bool outHeld_ = false;
  bool outBlocked_ = false;
  std::int64_t outDueNs_ = 0;
  std::int64_t outLineFreeNs_ = 0;
  std::int64_t outReadyNs_ = 0;  // when the last byte from the line reached the controller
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
