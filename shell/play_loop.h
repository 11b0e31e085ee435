/** @file play_loop.h  The whole run after the command line: start-up, the progress file,
 *  title screen and games in turn, and the end. */
#pragma once

int run_vantrik();
