// The catalogue of Vantrik's pictures, in the id order the game loads them.
#include "catalogue.h"

#include "effects.h"
#include "figures.h"
#include "gems.h"
#include "logo.h"
#include "specials.h"
#include "texts.h"

namespace {

template <Gem G>
Image gem() {
  return draw_gem(G);
}
template <int F>
Image explosion() {
  return draw_explosion(F);
}
template <int F>
Image warning() {
  return draw_warning(F);
}
template <Mood M>
Image man() {
  return draw_man(M);
}

constexpr std::array<Picture, PICTURE_COUNT> PICTURES{{
    {"block", 48, 48, gem<Gem::BLOCK>},
    {"yellowgem", 48, 48, gem<Gem::YELLOW>},
    {"diamond", 48, 48, gem<Gem::DIAMOND>},
    {"disc", 48, 48, gem<Gem::DISC>},
    {"dot", 48, 48, gem<Gem::DOT>},
    {"bluegem", 48, 48, gem<Gem::BLUE>},
    {"fuji", 48, 48, gem<Gem::FUJI>},
    {"triangle", 48, 48, gem<Gem::TRIANGLE>},
    {"bomb", 48, 48, draw_bomb},
    {"stopwatch", 48, 48, draw_stopwatch},
    {"wildcard", 48, 48, draw_wildcard},
    {"explode0", 48, 48, explosion<0>},
    {"explode1", 48, 48, explosion<1>},
    {"explode2", 48, 48, explosion<2>},
    {"explode3", 48, 48, explosion<3>},
    {"happy", 48, 48, man<Mood::HAPPY>},
    {"sad", 48, 48, man<Mood::SAD>},
    {"win1", 48, 48, man<Mood::DANCE_LEFT>},
    {"win2", 48, 48, man<Mood::DANCE_RIGHT>},
    {"patience", 96, 16, draw_loading},
    {"warning1", 48, 48, warning<0>},
    {"warning2", 48, 48, warning<1>},
    {"warning3", 48, 48, warning<2>},
    {"warning4", 48, 48, warning<3>},
    {"brick", 48, 48, draw_brick},
    {"title", 0, 0, draw_title},
    {"credits", 0, 0, draw_credits},
    {"level", 48, 16, [] { return draw_label("level"); }},
    {"lines", 48, 16, [] { return draw_label("lines"); }},
    {"need", 48, 16, [] { return draw_label("need"); }},
    {"numbers", 160, 16, draw_numbers},
    {"paused", 48, 16, [] { return draw_label("paused"); }},
    {"score", 48, 16, [] { return draw_label("score"); }},
    {"author", 0, 0, draw_mascot},
    {"uhoh", 48, 16, [] { return draw_label("uh oh"); }},
    {"congratulations", 192, 64, draw_congratulations},
}};

}  // namespace

const std::array<Picture, PICTURE_COUNT>& catalogue() { return PICTURES; }
