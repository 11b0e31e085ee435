/** @file options.h  The command line: the options, and the usage, version and help texts. */
#pragma once

// Handles the command line before anything starts: prints and exits for the options that
// end the program, sets `no_music` for "--nomusic", and returns for a normal start.
void handle_options(int argc, char** argv);

// Prints the one-line usage text on standard error and ends the process with `status`.
[[noreturn]] void usage(int status);
