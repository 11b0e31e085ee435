/** @file platform.h  What the game does differently in a browser tab than on the desktop, in
 *  one place, so that the rest of media/ has no branch of its own: each function has a desktop
 *  body and a browser body. The files that must last are storage.h's. */
#pragma once

// Before the video mode is set: the game's icon for the window on the desktop; nothing in a
// browser tab, whose page has an icon of its own.
void set_window_icon();

// True where the frame sleep of the library's clock waits on the system's clock (the
// desktop). In a browser tab the system's sleep would only spin: the frame sleeps in the
// library's delay instead, which hands the tab back to the page, and does so even when the
// frame ran late, so that the page still answers between frames under a heavy load.
bool frame_sleeps_on_system_clock();

// The last step of a run, after the library has shut down: nothing on the desktop, where the
// window has closed; a page cannot close its tab, so it says that the game has ended.
void show_run_ended();

// True while sounds the game has loaded are still on their way: never on the desktop, where
// they are read from disk at start-up; in a browser tab, until the page has fetched and decoded
// every sound effect, which arrive while the title shows.
bool sounds_still_arriving();
