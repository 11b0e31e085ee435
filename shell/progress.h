/** @file progress.h  The progress file: the highest start level, kept in the home
 *  directory between runs. */
#pragma once

#include <limits.h>

#include <string>

constexpr int PROGRESS_PATH_SIZE = PATH_MAX;  // the longest path the system takes, and its end

// "$HOME/.vantrik", falling back to the account's home directory when HOME is unset or
// empty; empty when the path would not fit, in which case there is no progress file.
std::string progress_path();

// Reads the highest start level; 10 when the file is missing, unreadable or not a regular
// file, and 10 with a message on standard error when its first 4 KiB hold no number or one
// outside 10 to 20. Never waits on the file.
int read_progress(const std::string& path);

// Writes the level, or the higher valid level the file holds already (another game's), to
// the file the path leads to through any links, keeping its mode: through a temporary
// beside it put in its place, so a failed write never loses what was there, or in place
// when its directory cannot take the temporary or the disk has no room for it (said on
// standard error). Games saving at once take turns, and the highest level among them stays.
// Something other than a regular file there is left alone and reported. Reports a failure
// on standard error; returns 0 on success.
int write_progress(const std::string& path, int value);

// From now on, an interrupt, a hang-up or a termination request (Ctrl+C, logging out,
// shutting down) ends the program, first saving `*value` as write_progress does when there
// is a path and the value is a level (not while it is still 0, before the file is read).
// Call it before the media library starts, so that the library's own handlers, which turn
// these signals into quit events, stay out. A signal ignored at this point stays ignored.
// SIGPIPE is ignored from then on: a write to a lost display fails instead, and the library
// ends the process through exit, where keep_progress_at_exit saves.
void keep_progress_on_signals(const std::string& path, const int* value);

// From now on, an exit from anywhere but the normal quit saves `*value` first as
// write_progress does, reporting a failure: the display library ends the process itself
// when its display goes away (a server that dies, a window killed by the window system).
// Call it once the file has been read, so that a failed start-up leaves the file alone.
void keep_progress_at_exit(const std::string& path, const int* value);

// The normal quit saves the progress itself: an exit after it saves nothing more.
void stop_keeping_progress_at_exit();
