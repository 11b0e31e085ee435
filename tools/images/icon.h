// The game's icon: a cluster of the game's own gems, drawn anew at every size the desktop asks.
#pragma once

#include <string>

#include "png_file.h"

// The hicolor sizes, in pixels: the build's one list (VANTRIK_ICON_SIZES in dist/install.cmake).
constexpr int ICON_SIZES[] = {VANTRIK_ICON_SIZES};
// The browser build's sizes, for its web app manifest.
constexpr int WEB_ICON_SIZES[] = {192, 512};
// The size of the window icon.
constexpr int WINDOW_ICON_SIZE = 32;

ClearImage draw_icon(int size);
// Writes DIR/hicolor/NxN/apps/vantrik.png for every size, DIR/web/vantrik-N.png for the
// browser's sizes and DIR/vantrik.bmp, the window icon with magenta where it is clear. Says on
// stderr what failed and returns false.
bool write_icons(const std::string& dir);
