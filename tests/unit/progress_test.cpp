/** @file progress_test.cpp  The progress file: reading what players' files hold, writing
 *  without ever losing the old value, and where the file lives. */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/progress.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace {
std::string make_temp_dir() { return harness::temp_dir_for_this_run("vantrik-progress"); }

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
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
  std::string dir = make_temp_dir();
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
  std::string dir = make_temp_dir();
  int got = 0;
  std::string err = harness::capture_stderr([&] { got = read_progress(dir + "/.vantrik"); });
  EXPECT_EQ(got, 10);
  EXPECT_EQ(err, "");
}

TEST(Progress, WriteCreatesAndReplacesTheFile) {
  std::string dir = make_temp_dir();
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
  std::string dir = make_temp_dir();
  std::string path = dir + "/.vantrik";
  mode_t old = umask(022);
  write_progress(path, 12);
  umask(old);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(Progress, FailedWriteIsReportedAndKeepsTheOldFile) {
  std::string dir = make_temp_dir();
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
  std::string path = make_temp_dir() + "/gone/.vantrik";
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

TEST(Progress, HomeTooLongMeansNoProgressFile) {
  // 1014 characters of HOME make a path of exactly 1023, the most the buffer holds.
  std::string fits(1014, 'h');
  fits[0] = '/';
  setenv("HOME", fits.c_str(), 1);
  EXPECT_EQ(progress_path().size(), 1023u);

  std::string too_long(1015, 'h');
  too_long[0] = '/';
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
  };
  for (Case c : {Case{SIGTERM, 17}, Case{SIGINT, 20}, Case{SIGHUP, 10}}) {
    std::string dir = make_temp_dir();
    std::string path = dir + "/.vantrik";
    write_file(path, "12\n");
    EXPECT_EXIT(
        {
          static int reached;
          reached = c.level;
          keep_progress_on_signals(path, &reached);
          raise(c.sig);
        },
        ::testing::KilledBySignal(c.sig), "");
    EXPECT_EQ(read_file(path), std::to_string(c.level) + "\n") << "signal " << c.sig;
    EXPECT_EQ(system(("test $(ls -A " + dir + " | wc -l) -eq 1").c_str()), 0);
  }
}
