// The eight gem kinds, each a shape and a colour of its own, drawn in a 48x48 cell.
#pragma once

#include "canvas.h"

enum class Gem { BLOCK, YELLOW, DIAMOND, DISC, DOT, BLUE, FUJI, TRIANGLE };
constexpr int GEM_KINDS = 8;

// The gem in cell units (0..48); place it elsewhere with placed().
Shader gem_shader(Gem gem);
// A stone cut in one ring of facets round a flat table, for figures made of gem.
Shader faceted(std::vector<Vec2> outline, Vec2 centre, Rgb base);
// A four-pointed white sparkle, for glints on gems and logos.
Shader sparkle(Vec2 centre, double size, double strength = 1);
Image draw_gem(Gem gem);
