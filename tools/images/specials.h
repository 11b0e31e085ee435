// The special pieces: bomb, stopwatch and wildcard, all on the same rounded frame no gem has.
#pragma once

#include "canvas.h"

Image draw_bomb();
Image draw_stopwatch();
Image draw_wildcard();
