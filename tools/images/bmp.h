// Writing pictures as uncompressed 24-bit BMP files, the kind SDL_LoadBMP reads.
#pragma once

#include <string>

#include "canvas.h"

// Returns false when the file cannot be written.
bool write_bmp(const Image& image, const std::string& path);
