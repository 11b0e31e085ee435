/** @file progress.h  The progress file: the highest start level, kept in the home
 *  directory between runs. */
#pragma once

#include <string>

constexpr int PROGRESS_PATH_SIZE = 1024;

// "$HOME/.vantrik", falling back to the account's home directory when HOME is unset;
// empty when the path would not fit, in which case there is no progress file.
std::string progress_path();

// Reads the highest start level; 10 when the file is missing, and 10 with a message on
// standard error when it holds no number or one outside 10 to 20.
int read_progress(const std::string& path);

// Writes the level through a temporary file renamed over the old one, so a failed write
// never loses what was there. Reports a failure on standard error; returns 0 on success.
int write_progress(const std::string& path, int value);

// From now on, an interrupt, a hang-up or a termination request (Ctrl+C, logging out,
// shutting down) writes `*value` to the progress file before the program ends, so that
// levels reached in this run are kept.
void keep_progress_on_signals(const std::string& path, const int* value);
