/** @file storage.h  What differs about the game's own files in a browser tab: the tab is
 *  closed rather than quit, and the browser keeps a written file only when told to. */
#pragma once

// True where a run may end at any moment without the quit from the title screen (a browser
// tab being closed), so that what must last is saved as it changes.
bool run_may_end_unannounced();

// After a file that must last (the progress file) has been written: in a browser tab, copies
// the home directory to the browser's lasting storage beside the game, returning at once,
// keeping the higher level reached where another tab stored one, and saying on the page when
// the browser would not take it (it is tried again at the next call); nothing where files
// last anyway.
void keep_written_files();
