/** @file progress.cpp  Reading and writing the progress file safely, from the normal quit
 *  and from a termination signal alike. */
#include "shell/progress.h"

#include "game/board.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <type_traits>

// Everything from here to save_level runs inside the signal handler too, so it uses only
// async-signal-safe calls: no stdio, no allocation, fixed buffers.
namespace {
constexpr int LOWEST = MIN_MAX_LEVEL, HIGHEST = LAST_LEVEL;
constexpr long SATURATED = 1000000;     // any longer number is out of range all the same
constexpr long READ_PREFIX = 4096;      // a progress file is a number: no more of it is read
constexpr size_t NAME_SIZE = PATH_MAX;  // a resolved file name: what the system takes
constexpr int LINK_DEPTH = 40;          // more links than this in a row is a loop
constexpr char TEMP_SUFFIX[] = ".tmp";
// 10 ms each: how long other games' saves are waited for. A save syncs its file to the disk
// while it holds the lock, so several games quitting together on a slow disk (a logout, a
// network home) wait their turns; only a lock held far longer is given up on.
constexpr int LOCK_TRIES = 1500;

// 1 while this process holds the save lock, so that a signal arriving during a save does not
// wait for the lock it interrupted.
volatile sig_atomic_t lock_held = 0;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// `a` followed by `b` into out[NAME_SIZE]; false when it does not fit.
bool join(char* out, const char* a, size_t a_length, const char* b) {
  size_t b_length = std::strlen(b);
  if (a_length + b_length >= NAME_SIZE) return false;
  std::memmove(out, a, a_length);
  std::memcpy(out + a_length, b, b_length + 1);
  return true;
}

// The first decimal integer of the text, leading white space and a sign allowed, which must
// end within the first READ_PREFIX characters; false when there is none. Never overflows:
// huge values saturate.
bool parse_number(const char* text, long length, long& value) {
  long i = 0;
  while (i < length && is_space(text[i])) i++;
  int sign = 1;
  if (i < length && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') sign = -1;
    i++;
  }
  if (i >= length || !is_digit(text[i])) return false;
  long v = 0;
  for (; i < length && is_digit(text[i]); i++) {
    v = v * 10 + (text[i] - '0');
    if (v > SATURATED) v = SATURATED;
  }
  if (i > READ_PREFIX) return false;
  value = sign * v;
  return true;
}

// A file by its directory and its name in it, so that no name longer than the full path
// (the temporary's) ever has to fit the system's limit. `dir` may be AT_FDCWD.
struct Place {
  int dir;
  const char* name;
};

// What the file at a place is now.
struct Existing {
  bool exists;
  bool readable;
  int open_error;  // why it could not be opened for reading, when it could not
  bool regular;
  bool directory;
  struct stat info;  // when it exists
  int level;         // the valid level it holds (10 to 20), 0 for none
};

// Opening with O_NONBLOCK never waits on a FIFO or a device; only a regular file is read.
Existing look_at(const Place& place) {
  Existing e{};
  int fd = openat(place.dir, place.name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    e.open_error = errno;
    // An unreadable file may still be there, and writable.
    e.exists = e.open_error != ENOENT && fstatat(place.dir, place.name, &e.info, 0) == 0;
  } else {
    e.exists = fstat(fd, &e.info) == 0;
  }
  e.readable = fd >= 0;
  e.regular = e.exists && S_ISREG(e.info.st_mode);
  e.directory = e.exists && S_ISDIR(e.info.st_mode);
  if (fd < 0) return e;
  if (e.regular) {
    // One character past the prefix tells a number cut off by it from one that ends there.
    char text[READ_PREFIX + 1];
    long length = 0;
    while (length < static_cast<long>(sizeof text)) {
      ssize_t n = read(fd, text + length, sizeof text - static_cast<size_t>(length));
      if (n <= 0) break;
      length += n;
    }
    long number = 0;
    if (parse_number(text, length, number) && number >= LOWEST && number <= HIGHEST)
      e.level = static_cast<int>(number);
  }
  close(fd);
  return e;
}

// Follows symbolic links from `path` to the file they lead to, so that a linked progress file
// is written where it lives; `path` itself when it is no link. The error code, 0 on success.
int resolve_links(const char* path, char* out) {
  if (!join(out, path, std::strlen(path), "")) return ENAMETOOLONG;
  for (int depth = 0; depth < LINK_DEPTH; depth++) {
    char link[NAME_SIZE];
    ssize_t n = readlink(out, link, sizeof link - 1);
    if (n < 0) return 0;  // no link (or nothing there): this is the file
    link[n] = 0;
    const char* slash = std::strrchr(out, '/');
    size_t dir_length = link[0] != '/' && slash ? static_cast<size_t>(slash - out) + 1 : 0;
    if (!join(out, out, dir_length, link)) return ENAMETOOLONG;
  }
  return ELOOP;
}

void pause_briefly() {
  timespec wait{0, 10 * 1000 * 1000};
  nanosleep(&wait, nullptr);
}

// Takes the save lock: the directory that holds the file, locked for the whole look, write
// and rename, so that two games saving at once each see the other's level. -1 when the lock
// cannot be had; the save goes on without it then.
int take_lock(int dir, bool from_signal) {
  if (from_signal && lock_held) return -1;
  int fd = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  for (int i = 0; i < LOCK_TRIES; i++) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (!from_signal) lock_held = 1;
      return fd;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    pause_briefly();
  }
  close(fd);
  return -1;
}

void release_lock(int fd, bool from_signal) {
  if (fd < 0) return;
  close(fd);
  if (!from_signal) lock_held = 0;
}

// Writes the whole text from `offset` on; false with errno set when it could not.
bool write_all(int fd, const char* text, size_t length, off_t offset) {
  errno = EIO;  // a short write sets no error of its own
  while (length > 0) {
    ssize_t n = pwrite(fd, text, length, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text += n;
    offset += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

// The decimal digits of `value` into out, which has room for 20; their count.
size_t format_number(unsigned long value, char* out) {
  char digits[20];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && n < sizeof digits);
  size_t length = 0;
  while (n > 0) out[length++] = digits[--n];
  return length;
}

size_t format_level(int value, char* out) {
  size_t length = format_number(value < 0 ? 0u : static_cast<unsigned>(value), out);
  out[length++] = '\n';
  return length;
}

// The file's name with the temporary's ending: the one name every save holding the lock
// uses, or, for a save without the lock, a name of this process's own (and another for a
// signal's save, which may have interrupted the process's own save), so that no save ever
// writes through another's temporary.
bool temporary_name(const char* name, bool locked, bool from_signal, char* out) {
  char own[32] = ".";
  size_t length = 1;
  if (!locked) {
    length += format_number(static_cast<unsigned long>(getpid()), own + length);
    if (from_signal) own[length++] = 's';
  }
  own[locked ? 0 : length] = 0;
  if (!join(out, name, std::strlen(name), own)) return false;
  return join(out, out, std::strlen(out), TEMP_SUFFIX);
}

// A save whose new file could not be written for lack of room is written over the old file
// instead, which takes no new block.
bool no_room(int error) { return error == ENOSPC || error == EDQUOT; }

// Writes the text to standard error as it is: safe inside a signal handler.
void say(const char* text) {
  size_t length = std::strlen(text);
  while (length > 0) {
    ssize_t n = write(STDERR_FILENO, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void say_written_in_place(const char* path, int error) {
  say(path);
  say(error == EDQUOT ? ": Disk quota exceeded" : ": No space left on device");
  say(" for a new copy: the level was written over the old file instead\n");
}

// Syncs and closes after a write that went well (`error` 0); the error code, 0 on
// success. The descriptor is closed either way.
int sync_and_close(int fd, int error) {
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Swaps the two names of a directory in one step where the system can (Linux's renameat2;
// not every file system, nor a browser's); false when it did not.
bool swap_names(int dir, const char* a, const char* b) {
#ifdef RENAME_EXCHANGE
  return renameat2(dir, a, dir, b, RENAME_EXCHANGE) == 0;
#else
  (void)dir, (void)a, (void)b;
  return false;
#endif
}

// Puts the temporary, written and synced, in the file's place. Another game's save may have
// finished meanwhile: a higher level found there just before is left as it is, and one that
// the swap turns out to have replaced is reported in `higher`, for the caller to save again.
// Where the file system cannot swap two names, a plain rename follows the last look.
int put_in_place(const Place& file, const char* temp, int keep, int& higher) {
  Existing now = look_at(file);
  if (now.exists && !now.regular) return now.directory ? EISDIR : ENXIO;
  if (now.level > keep) return 0;
  if (now.exists && swap_names(file.dir, temp, file.name)) {
    // What was there now has the temporary's name, which the caller removes.
    Existing replaced = look_at(Place{file.dir, temp});
    if (replaced.level > keep) higher = replaced.level;
    return 0;
  }
  if (renameat(file.dir, temp, file.dir, file.name) != 0) return errno;
  return 0;
}

// The new text in a temporary beside the file, put in its place: the file is always either
// the old or the new one. Made with O_EXCL, the temporary never follows a link planted under
// its name; a stray of the same name, left by a save cut short, is removed first, so that
// a save cut short leaves at most that one behind. `created` tells whether the temporary
// could be made at all.
int replace_file(const Place& file, const char* temp, const Existing& old, int keep, bool& created,
                 int& higher) {
  char text[20];
  size_t length = format_level(keep, text);
  unlinkat(file.dir, temp, 0);
  // A new file gets 0666 less the umask from the system itself; an existing one keeps its
  // mode and owner.
  int fd = openat(file.dir, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  created = fd >= 0;
  if (fd < 0) return errno;
  if (old.exists) {
    fchmod(fd, old.info.st_mode & 07777);
    if (old.info.st_uid != geteuid() || old.info.st_gid != getegid())
      (void)!fchown(fd, old.info.st_uid, old.info.st_gid);
  }
  int error = sync_and_close(fd, write_all(fd, text, length, 0) ? 0 : errno);
  if (error == 0) error = put_in_place(file, temp, keep, higher);
  unlinkat(file.dir, temp, 0);  // once put in place, nothing of this save has its name
  return error;
}

// For a directory that cannot take a temporary: the file itself rewritten in place, the new
// text over the old and then the rest cut off. A level is always two digits and a newline,
// so a save stopped between the two leaves the new level followed by what the reader
// ignores; stopped before, the old file as it was.
int rewrite_in_place(const Place& file, int keep) {
  char text[20];
  size_t length = format_level(keep, text);
  int fd = openat(file.dir, file.name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return ENXIO;
  }
  int error = write_all(fd, text, length, 0) ? 0 : errno;
  if (error == 0 && ftruncate(fd, static_cast<off_t>(length)) != 0) error = errno;
  return sync_and_close(fd, error);
}

// `shown` is the path as the player knows it, for the messages.
int save_at(const Place& file, const char* temp, int value, const char* shown) {
  // Each round that finds a higher level saves that one instead: at most one per level.
  for (int round = LOWEST; round <= HIGHEST + 1; round++) {
    Existing old = look_at(file);
    if (old.exists && !old.regular) return old.directory ? EISDIR : ENXIO;
    // What could not be read may hold more than this game knows of: it is never replaced.
    if (old.exists && !old.readable) return old.open_error;
    // Another game may have reached further since this one started: keep the higher.
    int keep = value > old.level ? value : old.level;
    bool created = false;
    int higher = 0;
    int error = replace_file(file, temp, old, keep, created, higher);
    if (error == 0 && higher > keep) {
      value = higher;
      continue;
    }
    if (error != 0 && old.exists && (!created || no_room(error))) {
      int why = error;
      error = rewrite_in_place(file, keep);
      if (error == 0 && no_room(why)) say_written_in_place(shown, why);
    }
    return error;
  }
  return 0;
}

// Saves `value` (or the higher level the file holds) to the file `path` leads to; the error
// code, 0 on success. A value below the lowest level means nothing was read yet: no save.
int save_level(const char* path, int value, bool from_signal) {
  if (value < LOWEST) return 0;
  char file[NAME_SIZE];
  int error = resolve_links(path, file);
  if (error != 0) return error;
  char* slash = std::strrchr(file, '/');
  const char* name = slash == nullptr ? file : slash + 1;
  const char* dir_name = slash == nullptr ? "." : slash == file ? "/" : file;
  if (slash != nullptr && slash != file) *slash = 0;
  int dir = open(dir_name, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return errno;
  int lock = take_lock(dir, from_signal);
  char temp[NAME_SIZE];
  if (temporary_name(name, lock >= 0, from_signal, temp))
    error = save_at(Place{dir, name}, temp, value, path);
  else
    error = ENAMETOOLONG;
  release_lock(lock, from_signal);
  close(dir);
  return error;
}

// The normal path only from here on.
const char* home_directory() {
  const char* home = std::getenv("HOME");
  // An empty HOME would put the file at the root of the file system.
  if (home != nullptr && home[0] != 0) return home;
  const passwd* account = getpwuid(getuid());
  return account != nullptr && account->pw_dir[0] != 0 ? account->pw_dir : nullptr;
}

void report(const std::string& path, int error) {
  errno = error;
  std::perror(path.c_str());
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
  Existing e = look_at(Place{AT_FDCWD, path.c_str()});
  // Missing, unreadable or not a regular file: nothing to read, and nothing to complain of.
  if (!e.readable || !e.regular) return LOWEST;
  if (e.level == 0) {
    std::fprintf(stderr, "vantrik: %s corrupt!\n", path.c_str());
    return LOWEST;
  }
  return e.level;
}

int write_progress(const std::string& path, int value) {
  if (path.empty()) {
    const char* home = home_directory();
    std::string wanted = std::string(home ? home : "(no home directory)") + "/.vantrik";
    report(wanted, home ? ENAMETOOLONG : ENOENT);
    return 1;
  }
  int error = save_level(path.c_str(), value, false);
  if (error != 0) {
    report(path, error);
    return 1;
  }
  return 0;
}

namespace {
char signal_path[PROGRESS_PATH_SIZE];  // the progress file; empty when there is none
// The level to keep, read at the moment of the signal.
const volatile sig_atomic_t* signal_value = nullptr;
static_assert(std::is_same_v<sig_atomic_t, int>, "max_level is read as a sig_atomic_t");

void write_progress_and_end(int sig) {
  if (signal_path[0] != 0 && signal_value != nullptr) save_level(signal_path, *signal_value, true);
  signal(sig, SIG_DFL);
  raise(sig);
}
}  // namespace

void keep_progress_on_signals(const std::string& path, const int* value) {
  // A write to a display that has gone away must fail, so that the library reports the lost
  // display and the exit's save runs, rather than end the game unsaved with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  std::snprintf(signal_path, sizeof signal_path, "%s", path.c_str());
  signal_value = value;
  struct sigaction action {};
  action.sa_handler = write_progress_and_end;
  sigemptyset(&action.sa_mask);
  // A second signal waits until the first one's save is done.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    sigaction(sig, nullptr, &before);
    // A signal ignored when the program started stays ignored: `nohup vantrik` survives
    // its hang-up.
    if (before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

namespace {
// A plain buffer, which no destructor run at exit can take away first.
char exit_path[PROGRESS_PATH_SIZE];
const int* exit_value = nullptr;  // the level to keep, read at the exit; nullptr: no save
bool exit_handler_registered = false;

void save_at_exit() {
  if (exit_value == nullptr) return;
  const int* value = exit_value;
  exit_value = nullptr;
  int error = save_level(exit_path, *value, false);
  if (error != 0) report(exit_path, error);
}
}  // namespace

void keep_progress_at_exit(const std::string& path, const int* value) {
  if (path.empty()) return;  // no progress file; write_progress says so on the normal quit
  std::snprintf(exit_path, sizeof exit_path, "%s", path.c_str());
  exit_value = value;
  if (!exit_handler_registered) exit_handler_registered = std::atexit(save_at_exit) == 0;
}

void stop_keeping_progress_at_exit() { exit_value = nullptr; }
