/** @file play_loop.h  The whole run after the command line: start-up, the progress file,
 *  title screen and games in turn, and the end. */
#pragma once

// Start-up, the progress file read, then title screen and games in turn until the player
// quits; writes the progress file, shuts down and returns the exit status, 0.
int run_vantrik();
