/** @file progress_test.cpp  The progress file: reading what players' files hold, writing
 *  without ever losing the old value, and where the file lives. */
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shell/progress.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace {
void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int count_entries(const std::string& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) n++;
  return n;
}

struct ReadCase {
  const char* content;
  int expected;
  bool corrupt;
};

const ReadCase READ_CASES[] = {
    {"15\n", 15, false},
    {"10\n", 10, false},
    {"20\n", 20, false},
    {"12 and then other text", 12, false},
    {"  \n\t+14\n", 14, false},
    {"0017", 17, false},
    {"25\n", 10, true},
    {"9\n", 10, true},
    {"-12\n", 10, true},
    {"no number here\n", 10, true},
    {"", 10, true},
    {"- 12", 10, true},
    // Far past what an int holds: out of range, never an overflow.
    {"99999999999999999999999999999999\n", 10, true},
    {"4294967311\n", 10, true},  // would wrap to 15 in 32 bits
};
}  // namespace

TEST(Progress, ReadsWhatTheFileHolds) {
  harness::TempDir temp("vantrik-progress");
  const std::string& dir = temp.path();
  std::string path = dir + "/.vantrik";
  for (const ReadCase& c : READ_CASES) {
    write_file(path, c.content);
    int got = 0;
    std::string err = harness::capture_stderr([&] { got = read_progress(path); });
    EXPECT_EQ(got, c.expected) << "file holding \"" << c.content << "\"";
    EXPECT_EQ(err, c.corrupt ? "vantrik: " + path + " corrupt!\n" : "")
        << "file holding \"" << c.content << "\"";
  }
}

TEST(Progress, MissingFileGivesTenSilently) {
  harness::TempDir temp("vantrik-progress");
  const std::string& dir = temp.path();
  int got = 0;
  std::string err = harness::capture_stderr([&] { got = read_progress(dir + "/.vantrik"); });
  EXPECT_EQ(got, 10);
  EXPECT_EQ(err, "");
}

TEST(Progress, WriteCreatesAndReplacesTheFile) {
  harness::TempDir temp("vantrik-progress");
  const std::string& dir = temp.path();
  std::string path = dir + "/.vantrik";
  EXPECT_EQ(write_progress(path, 10), 0);
  EXPECT_EQ(read_file(path), "10\n");
  EXPECT_EQ(write_progress(path, 17), 0);
  EXPECT_EQ(read_file(path), "17\n");
  EXPECT_EQ(read_progress(path), 17);
  // No temporary file is left beside it.
  EXPECT_EQ(system(("test $(ls -A " + dir + " | wc -l) -eq 1").c_str()), 0);
}

TEST(Progress, WriteHonoursTheUmask) {
  harness::TempDir temp("vantrik-progress");
  const std::string& dir = temp.path();
  std::string path = dir + "/.vantrik";
  mode_t old = umask(022);
  write_progress(path, 12);
  umask(old);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(Progress, FailedWriteIsReportedAndKeepsTheOldFile) {
  harness::TempDir temp("vantrik-progress");
  const std::string& dir = temp.path();
  std::string path = dir + "/.vantrik";
  write_file(path, "18\n");
  // A file size limit of zero makes the write itself fail half-way, as a full disk would;
  // this works for root too, unlike permissions.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{0, RLIM_INFINITY};
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  limit.rlim_max = saved.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  // The report goes through a pipe: a file would be cut off by the same limit.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int saved_stderr = dup(2);
  dup2(fds[1], 2);
  int status = write_progress(path, 20);
  dup2(saved_stderr, 2);
  close(fds[1]);
  setrlimit(RLIMIT_FSIZE, &saved);
  char buffer[512] = {};
  ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
  std::string err(buffer, got > 0 ? static_cast<size_t>(got) : 0);
  EXPECT_NE(status, 0);
  EXPECT_EQ(err, path + ": File too large\n");
  EXPECT_EQ(read_file(path), "18\n");
  EXPECT_EQ(system(("test $(ls -A " + dir + " | wc -l) -eq 1").c_str()), 0);
}

TEST(Progress, WriteIntoAMissingDirectoryIsReported) {
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / "gone/.vantrik";
  int status = 0;
  std::string err = harness::capture_stderr([&] { status = write_progress(path, 10); });
  EXPECT_NE(status, 0);
  EXPECT_EQ(err, path + ": No such file or directory\n");
}

TEST(Progress, PathComesFromHome) {
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(progress_path(), "/home/player/.vantrik");
}

TEST(Progress, UnsetHomeFallsBackToTheAccount) {
  unsetenv("HOME");
  std::string path = progress_path();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.substr(path.size() - 9), "/.vantrik");
  EXPECT_EQ(path.find("(null)"), std::string::npos);
}

namespace {
// A directory under `base` whose path is `length` characters long, in parts the system takes.
std::string directory_of_length(const std::string& base, size_t length) {
  std::string dir = base;
  while (dir.size() < length) {
    size_t room = length - dir.size() - 1;  // after the slash
    // Never leave room for a slash alone.
    dir += "/" + std::string(room <= 200 ? room : room == 201 ? 199 : 200, 'h');
  }
  return dir;
}
}  // namespace

TEST(Progress, AHomeAsLongAsTheSystemTakesKeepsItsProgress) {
  harness::TempDir temp("vantrik-progress");
  // Past the 1023 characters of a small buffer, and the longest path the system takes.
  for (size_t length : {1100, PATH_MAX - 1}) {
    std::string home = directory_of_length(temp.path(), length - 9);
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    std::string path = progress_path();
    ASSERT_EQ(path, home + "/.vantrik");
    ASSERT_EQ(path.size(), length);
    write_file(path, "15\n");
    int got = 0;
    std::string err = harness::capture_stderr([&] { got = read_progress(path); });
    EXPECT_EQ(got, 15) << length << ": " << err;
    int status = 1;
    err = harness::capture_stderr([&] { status = write_progress(path, 17); });
    EXPECT_EQ(status, 0) << length << ": " << err;
    EXPECT_EQ(read_file(path), "17\n") << length;
    EXPECT_EXIT(
        {
          static int reached = 18;
          keep_progress_on_signals(path, &reached);
          raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(read_file(path), "18\n") << length << ", on a signal";
    EXPECT_EQ(count_entries(home), 1) << length;
  }
  // One character more than the system takes: no progress file, and one message on quitting.
  std::string too_long = directory_of_length(temp.path(), PATH_MAX - 9);
  setenv("HOME", too_long.c_str(), 1);
  std::string path = progress_path();
  EXPECT_EQ(path, "");
  EXPECT_EQ(read_progress(path), 10);
  int status = 0;
  std::string err = harness::capture_stderr([&] { status = write_progress(path, 12); });
  EXPECT_NE(status, 0);
  EXPECT_EQ(err, too_long + "/.vantrik: File name too long\n");
}

TEST(Progress, TerminationWritesTheLevelReached) {
  struct Case {
    int sig;
    int level;
    const char* before;
    const char* after;
  };
  // A level of 0 means the signal came before the file was read: nothing to keep. The file's
  // own level is kept when it is the higher one (another game's).
  for (Case c : {Case{SIGTERM, 17, "12\n", "17\n"}, Case{SIGINT, 20, "12\n", "20\n"},
                 Case{SIGHUP, 10, "12\n", "12\n"}, Case{SIGTERM, 0, "12\n", "12\n"},
                 Case{SIGTERM, 11, "corrupt", "11\n"}}) {
    harness::TempDir temp("vantrik-progress");
    const std::string& dir = temp.path();
    std::string path = dir + "/.vantrik";
    write_file(path, c.before);
    EXPECT_EXIT(
        {
          static int reached;
          reached = c.level;
          keep_progress_on_signals(path, &reached);
          raise(c.sig);
        },
        ::testing::KilledBySignal(c.sig), "");
    EXPECT_EQ(read_file(path), c.after) << "signal " << c.sig << ", level " << c.level;
    EXPECT_EQ(count_entries(dir), 1);
  }
}

TEST(Progress, OnlyTheFirstFourKilobytesAreRead) {
  struct Case {
    size_t spaces;
    const char* tail;
    int expected;
  };
  // 4094 spaces and "15" end exactly at 4 KiB; one space more and the number runs past it,
  // two more and it starts past it. A gigabyte of spaces is never read to its end.
  const Case cases[] = {{4094, "15", 15},    {4094, "15\n junk", 15}, {4095, "15", 10},
                        {4096, "15", 10},    {4095, "155", 10},       {1 << 20, "15\n", 10},
                        {4090, "+0017x", 17}};
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / ".vantrik";
  for (const Case& c : cases) {
    write_file(path, std::string(c.spaces, ' ') + c.tail);
    int got = 0;
    std::string err = harness::capture_stderr([&] { got = read_progress(path); });
    EXPECT_EQ(got, c.expected) << c.spaces << " spaces, then \"" << c.tail << "\"";
    EXPECT_EQ(err, c.expected == 10 ? "vantrik: " + path + " corrupt!\n" : "");
  }
}

// Runs `body` in a child process with an alarm as a safety net, so that a call that would
// wait for ever fails the test instead of hanging it; the child's exit code is returned
// (-1 when the alarm or any other signal ended it).
int in_child_with_alarm(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    alarm(10);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr uid_t NOBODY = 65534;

// Root passes every permission check, so a test of a permission becomes nobody then; false
// when it could not.
bool become_player() {
  return geteuid() != 0 ||
         (setgroups(0, nullptr) == 0 && setgid(NOBODY) == 0 && setuid(NOBODY) == 0);
}

// Runs `body` as in_child_with_alarm does, as that player; 2 when it could not become one.
int as_player(const std::function<int()>& body) {
  return in_child_with_alarm([&] { return become_player() ? body() : 2; });
}

// A temporary directory for the tests that save as that player: in a directory the player
// can enter (a private temp directory, mode 0700, is not one), and the player's own when
// the tests run as root. `skip_reason` says why there is none.
struct PlayerTemp {
  std::unique_ptr<harness::TempDir> dir;
  std::string skip_reason;
  PlayerTemp() {
    std::vector<std::string> bases = {std::filesystem::temp_directory_path().string(), "/tmp"};
    for (const std::string& base : bases) {
      if (as_player([&] { return access(base.c_str(), W_OK | X_OK) == 0 ? 0 : 1; }) != 0) continue;
      dir = std::make_unique<harness::TempDir>("vantrik-progress", base);
      if (geteuid() == 0 && chown(dir->path().c_str(), NOBODY, NOBODY) != 0) break;
      return;
    }
    dir.reset();
    skip_reason = "no temporary directory that an unprivileged user can enter";
  }
  const std::string& path() const { return dir->path(); }
  std::string operator/(const std::string& name) const { return *dir / name; }
};

// Makes `path` the player's, for the tests that run as root.
void give_to_player(const std::string& path) {
  if (geteuid() == 0) {
    ASSERT_EQ(chown(path.c_str(), NOBODY, NOBODY), 0) << path;
  }
}

TEST(Progress, SomethingOtherThanAFileIsNeitherWaitedOnNorReplaced) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* write_error;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0644); },
       "No such device or address"},
      {"a directory", [](const std::string& p) { mkdir(p.c_str(), 0755); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    harness::TempDir temp("vantrik-progress");
    std::string path = temp / ".vantrik";
    c.make(path);
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    // Read as unreadable: 10 without a message.
    int code = in_child_with_alarm([&] {
      int got = 0;
      std::string err = harness::capture_stderr([&] { got = read_progress(path); });
      return got == 10 && err.empty() ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << c.what << (code < 0 ? ": reading it never ended" : ": read wrongly");
    // Written over: a failure reported, the thing left in place, no temporary left.
    code = in_child_with_alarm([&] {
      int status = 0;
      std::string err = harness::capture_stderr([&] { status = write_progress(path, 12); });
      return status != 0 && err == path + ": " + c.write_error + "\n" ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << c.what << (code < 0 ? ": writing never ended" : ": written wrongly");
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << c.what;
    EXPECT_EQ(count_entries(temp.path()), 1) << c.what;
  }
}

TEST(Progress, SavesCutShortLeaveAtMostOneTemporary) {
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / ".vantrik";
  write_file(path, "10\n");
  // A game saving over and over, killed at random moments, as a crash or a kill would.
  std::srand(7);
  for (int round = 0; round < 60; round++) {
    pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0;; i++) write_progress(path, 10 + i % 11);
    }
    usleep(static_cast<useconds_t>(200 + std::rand() % 3000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_LE(count_entries(temp.path()), 2) << "after " << round + 1 << " kills";
  }
  // The file is always the old or the new one, never cut.
  std::string text = read_file(path);
  EXPECT_TRUE(text.size() == 3 && text[2] == '\n') << text;
  // The next save removes the stray one.
  EXPECT_EQ(write_progress(path, 10), 0);
  EXPECT_EQ(count_entries(temp.path()), 1);
}

TEST(Progress, ALinkPlantedAsTheTemporaryIsNotFollowed) {
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / ".vantrik";
  write_file(temp / "victim", "precious\n");
  ASSERT_EQ(symlink((temp / "victim").c_str(), (path + ".tmp").c_str()), 0);
  EXPECT_EQ(write_progress(path, 13), 0);
  EXPECT_EQ(read_file(path), "13\n");
  EXPECT_EQ(read_file(temp / "victim"), "precious\n");
  EXPECT_EQ(count_entries(temp.path()), 2);
}

TEST(Progress, ALinkedFileIsWrittenWhereItLives) {
  struct Case {
    const char* link;  // where ~/.vantrik points, from the home directory
  };
  harness::TempDir temp("vantrik-progress");
  for (Case c : {Case{"../dots/vantrik"}, Case{"absolute"}, Case{"hop"}}) {
    std::string home = temp / "home", dots = temp / "dots";
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(dots);
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(dots);
    std::string target = dots + "/vantrik", path = home + "/.vantrik";
    write_file(target, "12\n");
    std::string link = c.link;
    if (link == "absolute") link = target;
    if (link == "hop") {  // a link to a link
      ASSERT_EQ(symlink("vantrik", (dots + "/hop").c_str()), 0);
      link = "../dots/hop";
    }
    ASSERT_EQ(symlink(link.c_str(), path.c_str()), 0);
    EXPECT_EQ(write_progress(path, 16), 0) << c.link;
    EXPECT_TRUE(std::filesystem::is_symlink(path)) << c.link;
    EXPECT_EQ(read_file(target), "16\n") << c.link;
    EXPECT_EQ(count_entries(home), 1) << c.link;
    EXPECT_EQ(count_entries(dots), c.link == std::string("hop") ? 2 : 1) << c.link;
  }
}

TEST(Progress, TheFileKeepsItsMode) {
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / ".vantrik";
  for (mode_t mode : {0600, 0640, 0664}) {
    write_file(path, "12\n");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    mode_t old = umask(022);
    EXPECT_EQ(write_progress(path, 14), 0);
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode);
  }
}

// Makes temp/home a home that takes no new file, holding a progress file with `text` that
// the player may write.
void make_home_without_room(const PlayerTemp& temp, const std::string& text) {
  std::string home = temp / "home";
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  write_file(home + "/.vantrik", text);
  give_to_player(home);
  give_to_player(home + "/.vantrik");
  ASSERT_EQ(chmod(home.c_str(), 0555), 0);
}

TEST(Progress, AFileInADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  PlayerTemp temp;
  if (!temp.skip_reason.empty()) GTEST_SKIP() << temp.skip_reason;
  std::string home = temp / "home", path = home + "/.vantrik";
  // The directory is not writable, the file is.
  ASSERT_NO_FATAL_FAILURE(make_home_without_room(temp, "12\n"));
  int code = as_player([&] {
    int status = 0;
    std::string err = harness::capture_stderr([&] { status = write_progress(path, 18); });
    return status == 0 && err.empty() ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read_file(path), "18\n");
  EXPECT_EQ(count_entries(home), 1);
  // Neither the file nor the directory writable: a real failure, reported.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  code = as_player([&] {
    int status = 0;
    std::string err = harness::capture_stderr([&] { status = write_progress(path, 19); });
    return status != 0 && err == path + ": Permission denied\n" ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read_file(path), "18\n");
  chmod(home.c_str(), 0755);  // so that the temporary directory can go
}

TEST(Progress, ProgressNeverGoesDown) {
  struct Case {
    const char* before;
    int value;
    const char* after;
  };
  // The file's level is kept when it is valid and higher; an invalid one is not.
  const Case cases[] = {{"15\n", 12, "15\n"}, {"12\n", 15, "15\n"}, {"20\n", 10, "20\n"},
                        {"25\n", 12, "12\n"}, {"junk", 11, "11\n"}, {"9\n", 10, "10\n"}};
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / ".vantrik";
  for (const Case& c : cases) {
    write_file(path, c.before);
    EXPECT_EQ(write_progress(path, c.value), 0);
    EXPECT_EQ(read_file(path), c.after) << "\"" << c.before << "\" and " << c.value;
  }
}

TEST(Progress, GamesQuittingTogetherKeepTheHighestLevel) {
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / ".vantrik";
  for (int round = 0; round < 5; round++) {
    std::filesystem::remove(path);
    // Forty games quit at once, each with its own level; 17 is the highest.
    std::vector<pid_t> games;
    for (int i = 0; i < 40; i++) {
      pid_t pid = fork();
      if (pid == 0) _exit(write_progress(path, i == 23 ? 17 : 10 + i % 7));
      games.push_back(pid);
    }
    for (pid_t pid : games) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(read_file(path), "17\n") << "round " << round;
    EXPECT_EQ(count_entries(temp.path()), 1);
  }
}

TEST(Progress, EmptyHomeCountsAsUnset) {
  setenv("HOME", "", 1);
  std::string path = progress_path();
  unsetenv("HOME");
  EXPECT_NE(path, "/.vantrik");
  EXPECT_EQ(path, progress_path());
}

TEST(Progress, ASignalIgnoredAtTheStartStaysIgnored) {
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / ".vantrik";
  write_file(path, "12\n");
  // As under nohup: the hang-up is ignored before the game starts, and stays so.
  EXPECT_EXIT(
      {
        static int reached = 15;
        std::signal(SIGHUP, SIG_IGN);
        keep_progress_on_signals(path, &reached);
        raise(SIGHUP);
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(read_file(path), "12\n");
}

TEST(Progress, AFileThatCannotBeReadIsNeverReplaced) {
  PlayerTemp temp;
  if (!temp.skip_reason.empty()) GTEST_SKIP() << temp.skip_reason;
  std::string path = temp / ".vantrik";
  // Mode 000 and write-only: it may hold more than the game could see, so it reads as 10
  // and stays as it is, however the game ends.
  for (mode_t mode : {0000, 0200}) {
    // Read back by its owner, who may once the mode is restored: only root reads past it.
    auto kept_text = [&] {
      chmod(path.c_str(), 0600);
      std::string text = read_file(path);
      chmod(path.c_str(), mode);
      return text;
    };
    write_file(path, "17\n");
    give_to_player(path);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    int code = as_player([&] {
      int got = 0;
      std::string err = harness::capture_stderr([&] { got = read_progress(path); });
      return got == 10 && err.empty() ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "mode " << std::oct << mode << ": not read as 10 without a message";
    code = as_player([&] {
      int status = 0;
      std::string err = harness::capture_stderr([&] { status = write_progress(path, 10); });
      return status != 0 && err == path + ": Permission denied\n" ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "mode " << std::oct << mode << ": quitting did not report it";
    EXPECT_EQ(kept_text(), "17\n") << "mode " << std::oct << mode << ", quit";
    for (int how : {SIGTERM, 0}) {  // a termination signal, and an exit from elsewhere
      code = as_player([&] {
        static int reached = 10;
        std::string err = harness::capture_stderr([&] {
          pid_t game = fork();
          if (game == 0) {
            keep_progress_on_signals(path, &reached);
            keep_progress_at_exit(path, &reached);
            if (how != 0) raise(how);
            std::exit(1);
          }
          waitpid(game, nullptr, 0);
        });
        // The signal's save says nothing; the exit's, like the quit's, says why.
        return err == (how != 0 ? "" : path + ": Permission denied\n") ? 0 : 1;
      });
      EXPECT_EQ(code, 0) << "mode " << std::oct << mode << ", ended by " << how
                         << ": the wrong message";
      EXPECT_EQ(kept_text(), "17\n") << "mode " << std::oct << mode << ", ended by " << how;
    }
    EXPECT_EQ(count_entries(temp.path()), 1);
    chmod(path.c_str(), 0600);  // so that the next round can write it
  }
}

TEST(Progress, AnExitFromElsewhereSavesTheLevelReached) {
  struct Case {
    int level;
    bool kept;  // false: the normal quit has saved already
    const char* before;
    const char* after;
  };
  // As for the signals: 0 is a level not read yet, and the file's higher level stays.
  const Case cases[] = {{17, true, "12\n", "17\n"},
                        {12, true, "19\n", "19\n"},
                        {0, true, "12\n", "12\n"},
                        {15, true, "corrupt", "15\n"},
                        {17, false, "12\n", "12\n"}};
  for (const Case& c : cases) {
    harness::TempDir temp("vantrik-progress");
    std::string path = temp / ".vantrik";
    write_file(path, c.before);
    EXPECT_EXIT(
        {
          static int reached;
          reached = 10;
          keep_progress_at_exit(path, &reached);
          reached = c.level;  // the level reached at the moment of the exit counts
          if (!c.kept) stop_keeping_progress_at_exit();
          std::exit(1);
        },
        ::testing::ExitedWithCode(1), "^$");
    EXPECT_EQ(read_file(path), c.after) << "level " << c.level << (c.kept ? "" : ", quit");
    EXPECT_EQ(count_entries(temp.path()), 1);
  }
  // A save that fails at exit is reported like one on quitting.
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / "gone/.vantrik";
  EXPECT_EXIT(
      {
        static int reached = 14;
        keep_progress_at_exit(path, &reached);
        std::exit(1);
      },
      ::testing::ExitedWithCode(1), "^" + path + ": No such file or directory\n$");
}

TEST(Progress, ASaveInPlaceCutShortLeavesTheOldLevelOrTheNew) {
  PlayerTemp temp;
  if (!temp.skip_reason.empty()) GTEST_SKIP() << temp.skip_reason;
  std::string home = temp / "home", path = home + "/.vantrik";
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  give_to_player(home);
  struct Case {
    const char* before;
    bool stale_temporary;  // a temporary left by an earlier save, when the home took one
    rlim_t file_limit;     // bytes a file may grow to; RLIM_INFINITY for no limit
    int status;
    const char* after;
  };
  // A file size limit of 0 stops the save at its first write, as a kill there would. The new
  // text is never longer than a level: the rest of a longer file is cut off.
  const Case cases[] = {
      {"12\n", false, 0, 1, "12\n"},
      {"12\n and a note\n", false, 0, 1, "12\n and a note\n"},
      {"12\n and a note\n", false, RLIM_INFINITY, 0, "18\n"},
      {"12\n", true, RLIM_INFINITY, 0, "18\n"},
      {"", false, RLIM_INFINITY, 0, "18\n"},
  };
  std::signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    chmod(home.c_str(), 0755);
    write_file(path, c.before);
    give_to_player(path);
    std::filesystem::remove(path + ".tmp");
    if (c.stale_temporary) {
      write_file(path + ".tmp", "1");
      give_to_player(path + ".tmp");
    }
    ASSERT_EQ(chmod(home.c_str(), 0555), 0);
    int code = as_player([&] {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = c.file_limit;
      if (c.file_limit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
      // Through a pipe: a file for the report would be cut off by the same limit.
      int fds[2];
      if (pipe(fds) != 0) return 3;
      dup2(fds[1], 2);
      int status = write_progress(path, 18);
      return status == 0 ? 0 : 1;
    });
    EXPECT_EQ(code, c.status) << "\"" << c.before << "\", limit " << c.file_limit;
    EXPECT_EQ(read_file(path), c.after) << "\"" << c.before << "\", limit " << c.file_limit;
    EXPECT_EQ(count_entries(home), c.stale_temporary ? 2 : 1);
  }
  chmod(home.c_str(), 0755);
}

TEST(Progress, SavesInPlaceKilledAtAnyMomentKeepALevel) {
  PlayerTemp temp;
  if (!temp.skip_reason.empty()) GTEST_SKIP() << temp.skip_reason;
  std::string home = temp / "home", path = home + "/.vantrik";
  ASSERT_NO_FATAL_FAILURE(make_home_without_room(temp, "15\n"));
  std::srand(11);
  int lost = 0;
  for (int round = 0; round < 150; round++) {
    // Every save writes the file again, even with the level it holds.
    pid_t pid = fork();
    if (pid == 0) {
      if (!become_player()) _exit(2);
      for (;;) write_progress(path, 15);
    }
    usleep(static_cast<useconds_t>(100 + std::rand() % 2000));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (read_file(path) != "15\n") lost++;
  }
  chmod(home.c_str(), 0755);
  EXPECT_EQ(lost, 0) << "kills of 150 that left no level";
}

TEST(Progress, TheLockIsFreeOnceASaveReturns) {
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / ".vantrik";
  // A save that went well, and one that failed (a directory in the way).
  for (bool in_the_way : {false, true}) {
    if (in_the_way) {
      std::filesystem::remove(path);
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    harness::capture_stderr([&] { write_progress(path, 14); });
    int dir = open(temp.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    EXPECT_EQ(flock(dir, LOCK_EX | LOCK_NB), 0) << (in_the_way ? "failed save" : "save");
    close(dir);
  }
}

namespace {
// The calls that order a save on the disk, while recording: each sync and rename with the
// names of the files, so that the order can be checked.
bool recording_syncs = false;
std::vector<std::string> sync_calls;

// A disk as players' machines have them, for the calls below: a sync that takes this long,
// and new files that cannot be written or synced for lack of room.
useconds_t sync_delay_us = 0;
int new_file_write_error = 0;       // what writing a temporary fails with; 0: nothing fails
int new_file_sync_error = 0;        // what syncing one fails with
int lock_error = 0;                 // what taking a lock fails with: a file system without locks
bool can_swap_names = true;         // false: a file system without renameat2's exchange
std::function<void()> during_sync;  // what another game does while a file is synced

std::string base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string name_of(int fd) {
  char name[PATH_MAX] = "";
  ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name - 1);
  return base_name(std::string(name, n > 0 ? size_t(n) : 0));
}

bool is_temporary(int fd) {
  std::string name = name_of(fd);
  return name.size() > 4 && name.substr(name.size() - 4) == ".tmp";
}

template <typename Function>
Function real_function(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}  // namespace

// These stand in for the C library's own, which they call.
extern "C" int fsync(int fd) {
  static auto real = real_function<int (*)(int)>("fsync");
  if (recording_syncs) sync_calls.push_back("sync " + name_of(fd));
  if (sync_delay_us > 0) usleep(sync_delay_us);
  if (during_sync) during_sync();
  if (new_file_sync_error != 0 && is_temporary(fd)) {
    errno = new_file_sync_error;
    return -1;
  }
  return real(fd);
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t length, off_t offset) {
  static auto real = real_function<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (new_file_write_error != 0 && is_temporary(fd)) {
    errno = new_file_write_error;
    return -1;
  }
  return real(fd, data, length, offset);
}

extern "C" int flock(int fd, int operation) {
  static auto real = real_function<int (*)(int, int)>("flock");
  if (lock_error != 0) {
    errno = lock_error;
    return -1;
  }
  return real(fd, operation);
}

extern "C" int renameat2(int from_dir, const char* from, int to_dir, const char* to,
                         unsigned flags) {
  static auto real =
      real_function<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  if (!can_swap_names) {
    errno = EINVAL;
    return -1;
  }
  if (recording_syncs) sync_calls.push_back("rename " + base_name(from) + " " + base_name(to));
  return real(from_dir, from, to_dir, to, flags);
}

extern "C" int rename(const char* from, const char* to) {
  static auto real = real_function<int (*)(const char*, const char*)>("rename");
  if (recording_syncs) sync_calls.push_back("rename " + base_name(from) + " " + base_name(to));
  return real(from, to);
}

extern "C" int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static auto real = real_function<int (*)(int, const char*, int, const char*)>("renameat");
  if (recording_syncs) sync_calls.push_back("rename " + base_name(from) + " " + base_name(to));
  return real(from_dir, from, to_dir, to);
}

TEST(Progress, TheNewFileIsOnTheDiskBeforeItTakesTheOldOnesName) {
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / ".vantrik";
  write_file(path, "12\n");
  recording_syncs = true;
  int status = write_progress(path, 16);
  recording_syncs = false;
  ASSERT_EQ(status, 0);
  // A crash just after the rename must not leave a name for a file whose text never
  // reached the disk.
  auto at = [&](const std::string& call) {
    return std::find(sync_calls.begin(), sync_calls.end(), call) - sync_calls.begin();
  };
  auto rename_at = at("rename .vantrik.tmp .vantrik"), sync_at = at("sync .vantrik.tmp");
  std::string seen;
  for (const std::string& call : sync_calls) seen += call + "; ";
  ASSERT_LT(rename_at, static_cast<long>(sync_calls.size())) << seen;
  EXPECT_LT(sync_at, rename_at) << seen;
}

TEST(Progress, AFullDiskWritesTheLevelOverTheOldFile) {
  struct Case {
    const char* what;
    int write_error, sync_error;  // of the new file
    const char* before;           // nullptr: no file yet
    int status;
    const char* after;  // nullptr: still no file
    const char* said;   // on standard error, after the path
  };
  // Writing a level over the old one takes no new block, where a new file needs one.
  const char* in_place = " for a new copy: the level was written over the old file instead\n";
  const std::string no_space = std::string(": No space left on device") + in_place;
  const std::string over_quota = std::string(": Disk quota exceeded") + in_place;
  const Case cases[] = {
      {"no space for the new file", ENOSPC, 0, "12\n", 0, "18\n", no_space.c_str()},
      {"over the quota", EDQUOT, 0, "12\n and a note\n", 0, "18\n", over_quota.c_str()},
      {"no space, found by the sync", 0, ENOSPC, "12\n", 0, "18\n", no_space.c_str()},
      {"no space, the file's own level higher", ENOSPC, 0, "19\n", 0, "19\n", no_space.c_str()},
      {"no space, and no old file", ENOSPC, 0, nullptr, 1, nullptr, ": No space left on device\n"},
      {"a failing disk", EIO, 0, "12\n", 1, "12\n", ": Input/output error\n"},
  };
  for (const Case& c : cases) {
    harness::TempDir temp("vantrik-progress");
    std::string path = temp / ".vantrik";
    if (c.before) write_file(path, c.before);
    new_file_write_error = c.write_error;
    new_file_sync_error = c.sync_error;
    int status = 0;
    std::string err = harness::capture_stderr([&] { status = write_progress(path, 18); });
    new_file_write_error = new_file_sync_error = 0;
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(err, path + c.said) << c.what;
    EXPECT_EQ(std::filesystem::exists(path), c.after != nullptr) << c.what;
    if (c.after) {
      EXPECT_EQ(read_file(path), c.after) << c.what;
    }
    EXPECT_EQ(count_entries(temp.path()), c.after ? 1 : 0) << c.what << ": a temporary left";
  }
  // A termination signal's save does the same, and says so.
  harness::TempDir temp("vantrik-progress");
  std::string path = temp / ".vantrik";
  write_file(path, "12\n");
  EXPECT_EXIT(
      {
        static int reached = 17;
        new_file_write_error = ENOSPC;
        keep_progress_on_signals(path, &reached);
        raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "^" + path + no_space + "$");
  EXPECT_EQ(read_file(path), "17\n");
  EXPECT_EQ(count_entries(temp.path()), 1);
}

TEST(Progress, GamesQuittingTogetherOnASlowDiskKeepTheHighestLevel) {
  struct Case {
    const char* what;
    useconds_t sync_delay_us;  // each sync of the disk takes this long
    int lock_error;            // 0: locks work
    std::vector<int> levels;   // each game's level reached; 19 is the highest
    int rounds;                // each round starts the games in another order
  };
  // With locks, each game waits its turn, however long the others' syncs take; without
  // them, games saving at once each write a temporary of their own, and a game that finds
  // it has replaced a higher level puts that one back.
  const Case cases[] = {
      {"three games, the lock waited for", 1200000, 0, {13, 19, 12}, 1},
      {"five games, no locks on the file system", 300000, ENOLCK, {13, 19, 12, 17, 15}, 4},
  };
  for (const Case& c : cases) {
    harness::TempDir temp("vantrik-progress");
    std::string path = temp / ".vantrik";
    for (int round = 0; round < c.rounds; round++) {
      write_file(path, "11\n");
      std::vector<pid_t> games;
      for (size_t i = 0; i < c.levels.size(); i++) {
        int level = c.levels[(i + static_cast<size_t>(round)) % c.levels.size()];
        pid_t pid = fork();
        if (pid == 0) {
          alarm(30);
          sync_delay_us = c.sync_delay_us;
          lock_error = c.lock_error;
          _exit(write_progress(path, level));
        }
        games.push_back(pid);
      }
      int failed = 0;
      for (pid_t pid : games) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed++;
      }
      EXPECT_EQ(failed, 0) << c.what << ", round " << round << ": saves that failed";
      EXPECT_EQ(read_file(path), "19\n") << c.what << ", round " << round;
      EXPECT_EQ(count_entries(temp.path()), 1) << c.what << ", round " << round;
    }
  }
}

TEST(Progress, AHigherLevelSavedDuringASaveIsKept) {
  // Another game saves 19 while this one syncs its own 15: the last look before the new file
  // takes the old one's name finds it, with or without a file system that swaps two names.
  for (bool swaps : {true, false}) {
    harness::TempDir temp("vantrik-progress");
    std::string path = temp / ".vantrik";
    write_file(path, "12\n");
    can_swap_names = swaps;
    during_sync = [&] {
      during_sync = nullptr;
      write_file(path + ".other", "19\n");
      std::filesystem::rename(path + ".other", path);
    };
    int status = write_progress(path, 15);
    can_swap_names = true;
    during_sync = nullptr;
    EXPECT_EQ(status, 0) << (swaps ? "swapping names" : "renaming");
    EXPECT_EQ(read_file(path), "19\n") << (swaps ? "swapping names" : "renaming");
    EXPECT_EQ(count_entries(temp.path()), 1) << (swaps ? "swapping names" : "renaming");
  }
}
