/** @file data_dir_test.cpp  Where the game looks for its data: the installed data dir beside
 *  the executable when there is one (canonical, so messages name a full path), else data/. */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "media/data_dir.h"
#include "support/temp_dir.h"

namespace {
enum class Made { DIRECTORY, FILE, LINKED_DIRECTORY };

struct Layout {
  const char* what;
  const char* executable;  // below the temporary root
  const char* relative;    // from the executable's directory to the data dir
  const char* made;        // below the root: what stands where the data dir is looked for
  Made kind;
  const char* expected;  // below the root, or "data/" for the build tree's way
};

const Layout LAYOUTS[] = {
    {"prefix layout", "bin/vantrik", "../share/vantrik", "share/vantrik", Made::DIRECTORY,
     "share/vantrik"},
    {"Debian games layout", "usr/games/vantrik", "../share/games/vantrik",
     "usr/share/games/vantrik", Made::DIRECTORY, "usr/share/games/vantrik"},
    {"build tree: nothing beside the executable", "build/vantrik", "../share/vantrik",
     "build/tests", Made::DIRECTORY, "data/"},
    {"a file where the data dir should be", "bin/vantrik", "../share/vantrik", "share/vantrik",
     Made::FILE, "data/"},
    {"data dir reached through a link", "bin/vantrik", "../share/vantrik", "share/vantrik",
     Made::LINKED_DIRECTORY, "elsewhere/vantrik"},
};

void make(const harness::TempDir& root, const Layout& layout) {
  namespace fs = std::filesystem;
  fs::path executable = root / layout.executable;
  fs::path made = root / layout.made;
  fs::create_directories(executable.parent_path());
  std::ofstream(executable) << "#!/bin/sh\n";
  fs::create_directories(made.parent_path());
  switch (layout.kind) {
    case Made::DIRECTORY: fs::create_directories(made); break;
    case Made::FILE: std::ofstream(made) << "not a directory\n"; break;
    case Made::LINKED_DIRECTORY:
      fs::create_directories(root / "elsewhere/vantrik");
      fs::create_directory_symlink(root / "elsewhere/vantrik", made);
      break;
  }
}
}  // namespace

TEST(DataDir, FoundFromTheExecutable) {
  for (const Layout& layout : LAYOUTS) {
    SCOPED_TRACE(layout.what);
    harness::TempDir root;
    ASSERT_FALSE(root.path().empty());
    make(root, layout);
    std::string want = layout.expected;
    if (want != "data/") want = std::filesystem::canonical(root.path()).string() + "/" + want;
    EXPECT_EQ(find_data_dir(root / layout.executable, layout.relative), want);
  }
}

TEST(DataDir, NoExecutablePathMeansTheWorkingDirectory) {
  EXPECT_EQ(find_data_dir("", "../share/vantrik"), "data/");
}

// The suite runs from the build tree, where the pictures come from data/ as always.
TEST(DataDir, TheBuildTreeReadsDataFromTheWorkingDirectory) { EXPECT_STREQ(data_dir(), "data/"); }
