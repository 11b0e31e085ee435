/** @file signals.h  Test support: termination requests end a test program at once, even in
 *  the middle of a frame loop. */
#pragma once

namespace harness {

// Call before the display library starts. The library turns an interrupt or a termination
// request into a quit event, which the game's loops do not read (the game keeps its own
// handlers, which the tests do not install): a test spinning in a loop would never end on
// Ctrl+C or on a time limit's SIGTERM. With a handler of ours in place, the library leaves
// these signals alone.
void end_on_termination();

}  // namespace harness
