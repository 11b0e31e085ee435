// The title logo: the name in big bevelled blocks, one gem colour a letter, over a row of gems.
#pragma once

#include "canvas.h"

Image draw_title();
