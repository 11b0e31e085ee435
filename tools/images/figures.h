// The figures: the man under the board in his four moods, and the little gem creature of the title.
#pragma once

#include "canvas.h"

enum class Mood { HAPPY, SAD, DANCE_LEFT, DANCE_RIGHT };

Image draw_man(Mood mood);
Image draw_mascot();
