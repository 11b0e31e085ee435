/** @file data_dir.cpp  Finding the data dir: the installed one is found relative to the
 *  executable, so that a prefix, a DESTDIR or an unpacked package all work. */
#include "media/data_dir.h"

#include <filesystem>
#include <system_error>

// From the install's bin dir to its data dir, set by the build from the install layout.
#ifndef VANTRIK_DATA_FROM_BIN
#define VANTRIK_DATA_FROM_BIN "../share/vantrik"
#endif

namespace {
constexpr const char* BUILD_TREE_DATA = "data/";  // read from the working directory
std::string chosen_dir;                           // data_dir()'s answer once worked out

std::string running_executable() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}
}  // namespace

std::string find_data_dir(const std::string& executable, const std::string& relative) {
  if (executable.empty()) return BUILD_TREE_DATA;
  std::filesystem::path wanted = std::filesystem::path(executable).parent_path() / relative;
  std::error_code error;
  std::filesystem::path found = std::filesystem::canonical(wanted, error);
  // A build tree has no data dir beside its executable: it reads data/ where it is started.
  if (error || !std::filesystem::is_directory(found, error)) return BUILD_TREE_DATA;
  return found.string();
}

const char* data_dir() {
  if (chosen_dir.empty()) chosen_dir = find_data_dir(running_executable(), VANTRIK_DATA_FROM_BIN);
  return chosen_dir.c_str();
}
