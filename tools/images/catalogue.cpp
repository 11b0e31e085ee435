/** @file catalogue.cpp  The painter of each picture, in the id order of the game's picture
 *  catalogue; the build fails when a picture has no painter or the order slips. */
#include "catalogue.h"

#include "effects.h"
#include "figures.h"
#include "gems.h"
#include "logo.h"
#include "specials.h"
#include "texts.h"

namespace {

// A painter of several pictures gets its variant (which gem, frame or mood) as a template
// argument, so that the table holds plain functions.
template <auto Variant, Image (*Paint)(decltype(Variant))>
Image painted() {
  return Paint(Variant);
}

struct Painter {
  const char* name;  // must be the catalogue's name for this id
  Image (*draw)();
};

constexpr Painter PAINTERS[] = {
    {"block", painted<Gem::BLOCK, draw_gem>},
    {"yellowgem", painted<Gem::YELLOW, draw_gem>},
    {"diamond", painted<Gem::DIAMOND, draw_gem>},
    {"disc", painted<Gem::DISC, draw_gem>},
    {"dot", painted<Gem::DOT, draw_gem>},
    {"bluegem", painted<Gem::BLUE, draw_gem>},
    {"fuji", painted<Gem::FUJI, draw_gem>},
    {"triangle", painted<Gem::TRIANGLE, draw_gem>},
    {"bomb", draw_bomb},
    {"stopwatch", draw_stopwatch},
    {"wildcard", draw_wildcard},
    {"explode0", painted<0, draw_explosion>},
    {"explode1", painted<1, draw_explosion>},
    {"explode2", painted<2, draw_explosion>},
    {"explode3", painted<3, draw_explosion>},
    {"happy", painted<Mood::HAPPY, draw_man>},
    {"sad", painted<Mood::SAD, draw_man>},
    {"win1", painted<Mood::DANCE_LEFT, draw_man>},
    {"win2", painted<Mood::DANCE_RIGHT, draw_man>},
    {"patience", draw_loading},
    {"warning1", painted<0, draw_warning>},
    {"warning2", painted<1, draw_warning>},
    {"warning3", painted<2, draw_warning>},
    {"warning4", painted<3, draw_warning>},
    {"brick", draw_brick},
    {"title", draw_title},
    {"credits", draw_credits},
    {"level", [] { return draw_field_label("level"); }},
    {"lines", [] { return draw_field_label("lines"); }},
    {"need", [] { return draw_field_label("need"); }},
    {"numbers", draw_numbers},
    {"paused", [] { return draw_label("paused"); }},
    {"score", [] { return draw_field_label("score"); }},
    {"author", draw_mascot},
    {"uhoh", [] { return draw_label("uh oh"); }},
    {"congratulations", draw_congratulations},
};
static_assert(same_names(image_catalogue, PAINTERS),
              "one painter per catalogue entry, in the catalogue's order");

constexpr std::array<Picture, PICTURE_COUNT> joined() {
  std::array<Picture, PICTURE_COUNT> pictures{};
  for (int id = 0; id < PICTURE_COUNT; id++) {
    const ImageEntry& e = image_catalogue[id];
    pictures[static_cast<size_t>(id)] = {e.name, e.width, e.height, PAINTERS[id].draw};
  }
  return pictures;
}

constexpr std::array<Picture, PICTURE_COUNT> PICTURES = joined();

}  // namespace

const std::array<Picture, PICTURE_COUNT>& catalogue() { return PICTURES; }
