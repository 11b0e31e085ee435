/** @file temp_dir.h  Test support: a temporary directory that is removed with everything in
 *  it when the object goes, so that a test run leaves nothing behind in the temp directory. */
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace harness {

class TempDir {
 public:
  // A new, empty directory in `base` (the system's temp directory when empty), named from
  // `stem`.
  explicit TempDir(const std::string& stem = "vantrik-test", const std::string& base = "")
      : owner_(getpid()) {
    std::filesystem::path in =
        base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
    std::string name = (in / (stem + "-XXXXXX")).string();
    if (mkdtemp(name.data()) != nullptr) path_ = name;
  }
  ~TempDir() {
    // A forked child (a death test) that ends normally runs the destructors it inherited;
    // only the process that made the directory removes it.
    if (path_.empty() || getpid() != owner_) return;
    std::error_code ignored;
    // Files a test made read-only, or a directory it locked, must not keep the tree alive.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Empty when the directory could not be made.
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  pid_t owner_;
};

// A temporary directory that lives until the process ends (each unit test runs in a
// process of its own), for helpers that hand out a path.
inline std::string temp_dir_for_this_run(const std::string& stem) {
  static std::vector<std::unique_ptr<TempDir>> kept;
  kept.push_back(std::make_unique<TempDir>(stem));
  return kept.back()->path();
}

}  // namespace harness
