/** @file storage.cpp  Lasting files: on the desktop the file system keeps them; in a browser
 *  the page's JavaScript copies the home directory to its IndexedDB storage. */
#include "media/storage.h"

#ifdef __EMSCRIPTEN__
extern "C" void web_keep_home();

bool run_may_end_unannounced() { return true; }
void keep_written_files() { web_keep_home(); }
#else
bool run_may_end_unannounced() { return false; }
void keep_written_files() {}
#endif
