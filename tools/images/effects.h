// Effects: the four explosion pictures, the four flashing warning pictures and the brick wall.
#pragma once

#include "canvas.h"

constexpr int EXPLOSION_FRAMES = 4;
constexpr int WARNING_FRAMES = 4;

Image draw_explosion(int frame);
Image draw_warning(int frame);
Image draw_brick();
