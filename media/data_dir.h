/** @file data_dir.h  Where the pictures and sounds are read from: data/ in the working
 *  directory for a game run from its build tree, the installed data dir otherwise. */
#pragma once

#include <string>

// The prefix the picture, sound and icon paths are formed with ("%s/images/%s.bmp"): the
// data dir installed beside the running executable when there is one (an absolute path),
// else "data/". Worked out on the first call and kept.
const char* data_dir();

// The choice data_dir() makes for an executable path and the path from the executable's
// directory to the installed data dir: that dir, canonical, when it exists, else "data/".
std::string find_data_dir(const std::string& executable, const std::string& relative);
