/** @file progress.cpp  Reading and writing the progress file safely. */
#include "shell/progress.h"

#include "game/board.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int LOWEST = MIN_MAX_LEVEL, HIGHEST = LAST_LEVEL;
constexpr long SATURATED = 1000000;  // any longer number is out of range all the same

const char* home_directory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr) return home;
  const passwd* account = getpwuid(getuid());
  return account != nullptr ? account->pw_dir : nullptr;
}

// The first decimal integer of the file, leading white space and a sign allowed;
// false when there is none. Never overflows: huge values saturate.
bool read_number(std::FILE* f, long& value) {
  int c;
  do c = std::fgetc(f);
  while (c != EOF && std::isspace(c));
  int sign = 1;
  if (c == '-' || c == '+') {
    if (c == '-') sign = -1;
    c = std::fgetc(f);
  }
  if (c == EOF || !std::isdigit(c)) return false;
  long v = 0;
  for (; c != EOF && std::isdigit(c); c = std::fgetc(f)) {
    v = v * 10 + (c - '0');
    if (v > SATURATED) v = SATURATED;
  }
  value = sign * v;
  return true;
}

void report(const std::string& path, int error) {
  errno = error;
  std::perror(path.c_str());
}

// Writes the whole text to a new file beside `path`; returns its name, or "" with errno set.
std::string write_temporary(const std::string& path, int value) {
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return "";
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  char text[32];
  int length = std::snprintf(text, sizeof text, "%d\n", value);
  errno = EIO;  // a short write sets no error of its own
  bool ok = write(fd, text, static_cast<size_t>(length)) == length && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) return temp;
  unlink(temp.c_str());
  errno = error;
  return "";
}
}  // namespace

std::string progress_path() {
  const char* home = home_directory();
  if (home == nullptr) return "";
  std::string path = std::string(home) + "/.vantrik";
  if (path.size() >= PROGRESS_PATH_SIZE) return "";
  return path;
}

int read_progress(const std::string& path) {
  if (path.empty()) return LOWEST;
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return LOWEST;
  long value = 0;
  bool found = read_number(f, value);
  std::fclose(f);
  if (!found || value < LOWEST || value > HIGHEST) {
    std::fprintf(stderr, "vantrik: %s corrupt!\n", path.c_str());
    return LOWEST;
  }
  return static_cast<int>(value);
}

int write_progress(const std::string& path, int value) {
  if (path.empty()) {
    const char* home = home_directory();
    std::string wanted = std::string(home ? home : "(no home directory)") + "/.vantrik";
    report(wanted, home ? ENAMETOOLONG : ENOENT);
    return 1;
  }
  std::string temp = write_temporary(path, value);
  if (temp.empty()) {
    report(path, errno);
    return 1;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int error = errno;
    unlink(temp.c_str());
    report(path, error);
    return 1;
  }
  return 0;
}

namespace {
char signal_path[PROGRESS_PATH_SIZE];
char signal_temp[PROGRESS_PATH_SIZE + 16];
const volatile int* signal_value = nullptr;

// Only async-signal-safe calls from here on: no stdio, no allocation.
void write_all(int fd, const char* text, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

size_t format_level(int value, char* out) {
  char digits[16];
  size_t n = 0;
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && n < sizeof digits);
  size_t length = 0;
  while (n > 0) out[length++] = digits[--n];
  out[length++] = '\n';
  return length;
}

void write_progress_and_end(int sig) {
  char text[20];
  size_t length = format_level(*signal_value, text);
  int fd = open(signal_temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
  if (fd >= 0) {
    write_all(fd, text, length);
    bool ok = fsync(fd) == 0;
    close(fd);
    if (!ok || rename(signal_temp, signal_path) != 0) unlink(signal_temp);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}
}  // namespace

void keep_progress_on_signals(const std::string& path, const int* value) {
  if (path.empty()) return;
  std::snprintf(signal_path, sizeof signal_path, "%s", path.c_str());
  std::snprintf(signal_temp, sizeof signal_temp, "%s.signal", path.c_str());
  signal_value = value;
  struct sigaction action {};
  action.sa_handler = write_progress_and_end;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}
