/* Modem lines for pseudo-terminals, loaded with LD_PRELOAD into a Wine
 * process. A Linux pty has no modem lines, so TIOCMGET fails on it and
 * GetCommModemStatus fails with it; a controller simulator served on a pty
 * would then never pass the DSR test. This library answers TIOCMGET for
 * every file descriptor whose /proc/self/fd link starts with /dev/pts/:
 * DSR and CTS on, unless the directory named by PTY_MODEM_DIR holds a file
 * "pts<N>.dsr" for that pty whose first byte is '0' (DSR off then). The
 * file is read on every call, so a test can switch DSR while the program
 * runs. Every other ioctl goes to the C library untouched. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

typedef int (*ioctl_fn)(int, unsigned long, ...);

static const char PTS_PREFIX[] = "/dev/pts/";

/* The pty number of fd, or -1 when fd is not a pty slave. */
static long pty_number(int fd) {
  char link[64];
  char target[128];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, target, sizeof target - 1);
  if (length <= 0) return -1;
  target[length] = '\0';
  size_t prefix = sizeof PTS_PREFIX - 1;
  if (strncmp(target, PTS_PREFIX, prefix) != 0) return -1;
  char* end = NULL;
  long number = strtol(target + prefix, &end, 10);
  if (end == target + prefix || *end != '\0' || number < 0) return -1;
  return number;
}

/* False only when the test has switched DSR off for pty number. */
static int dsr_on(long number) {
  const char* dir = getenv("PTY_MODEM_DIR");
  if (dir == NULL || *dir == '\0') return 1;
  char path[4096];
  int n = snprintf(path, sizeof path, "%s/pts%ld.dsr", dir, number);
  if (n < 0 || (size_t)n >= sizeof path) return 1;
  int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return 1;
  char first = '1';
  ssize_t got = read(file, &first, 1);
  close(file);
  return !(got == 1 && first == '0');
}

int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* argument = va_arg(args, void*);
  va_end(args);
  if (request == TIOCMGET && argument != NULL) {
    long number = pty_number(fd);
    if (number >= 0) {
      int lines = TIOCM_CTS;
      if (dsr_on(number)) lines |= TIOCM_DSR;
      *(int*)argument = lines;
      return 0;
    }
  }
  static ioctl_fn real_ioctl;
  if (real_ioctl == NULL) real_ioctl = (ioctl_fn)dlsym(RTLD_NEXT, "ioctl");
  return real_ioctl(fd, request, argument);
}
