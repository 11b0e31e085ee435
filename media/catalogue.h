/** @file catalogue.h  The picture, sound and music catalogues: ids, file names, sizes and tile
 *  numbers. Header-only and free of SDL, so the game, the generators and the tests share it. */
#pragma once

#include <cstddef>
#include <string_view>

// ---- Pictures: data/images/<name>.bmp, loaded in id order --------------------------------

constexpr int IMG_BLOCK = 0, IMG_YELLOWGEM = 1, IMG_DIAMOND = 2, IMG_DISC = 3, IMG_DOT = 4,
              IMG_BLUEGEM = 5, IMG_FUJI = 6, IMG_TRIANGLE = 7, IMG_BOMB = 8, IMG_STOPWATCH = 9,
              IMG_WILDCARD = 10, IMG_EXPLODE0 = 11, IMG_EXPLODE1 = 12, IMG_EXPLODE2 = 13,
              IMG_EXPLODE3 = 14, IMG_HAPPY = 15, IMG_SAD = 16, IMG_WIN1 = 17, IMG_WIN2 = 18,
              IMG_PATIENCE = 19, IMG_WARNING1 = 20, IMG_WARNING2 = 21, IMG_WARNING3 = 22,
              IMG_WARNING4 = 23, IMG_BRICK = 24, IMG_TITLE = 25, IMG_CREDITS = 26, IMG_LEVEL = 27,
              IMG_LINES = 28, IMG_NEED = 29, IMG_NUMBERS = 30, IMG_PAUSED = 31, IMG_SCORE = 32,
              IMG_AUTHOR = 33, IMG_UHOH = 34, IMG_CONGRATULATIONS = 35;

struct ImageEntry {
  int id;             // its IMG_ constant: the row's place in the table, checked below
  const char* name;   // the file name without ".bmp"
  int width, height;  // the size the layout is built around; 0 where any size serves
  int tile;           // the tile number it is drawn as (id + 1), 0 when it is never a tile
};

constexpr ImageEntry image_catalogue[] = {
    {IMG_BLOCK, "block", 48, 48, 1},           // piece kind 1
    {IMG_YELLOWGEM, "yellowgem", 48, 48, 2},   // piece kind 2
    {IMG_DIAMOND, "diamond", 48, 48, 3},       // piece kind 3
    {IMG_DISC, "disc", 48, 48, 4},             // piece kind 4
    {IMG_DOT, "dot", 48, 48, 5},               // piece kind 5, from level 15 on
    {IMG_BLUEGEM, "bluegem", 48, 48, 6},       // piece kind 6
    {IMG_FUJI, "fuji", 48, 48, 7},             // piece kind 7
    {IMG_TRIANGLE, "triangle", 48, 48, 8},     // piece kind 8
    {IMG_BOMB, "bomb", 48, 48, 9},             // piece kind 9
    {IMG_STOPWATCH, "stopwatch", 48, 48, 10},  // piece kind 10, and the clock icon
    {IMG_WILDCARD, "wildcard", 48, 48, 11},    // piece kind 11
    {IMG_EXPLODE0, "explode0", 48, 48, 12},    // the explosion's four pictures
    {IMG_EXPLODE1, "explode1", 48, 48, 13},
    {IMG_EXPLODE2, "explode2", 48, 48, 14},
    {IMG_EXPLODE3, "explode3", 48, 48, 15},
    {IMG_HAPPY, "happy", 48, 48, 16},  // the man, happy
    {IMG_SAD, "sad", 48, 48, 17},      // the man, sad; also the interlude
    {IMG_WIN1, "win1", 48, 48, 18},    // the man dancing after a won level
    {IMG_WIN2, "win2", 48, 48, 19},
    {IMG_PATIENCE, "patience", 96, 16, 0},   // the loading splash
    {IMG_WARNING1, "warning1", 48, 48, 21},  // the warning icon's four pictures
    {IMG_WARNING2, "warning2", 48, 48, 22},
    {IMG_WARNING3, "warning3", 48, 48, 23},
    {IMG_WARNING4, "warning4", 48, 48, 24},
    {IMG_BRICK, "brick", 48, 48, 25},  // the game-over fill of the board
    {IMG_TITLE, "title", 0, 0, 0},     // the title screen's three pictures
    {IMG_CREDITS, "credits", 0, 0, 0},
    {IMG_LEVEL, "level", 48, 16, 0},  // panel labels
    {IMG_LINES, "lines", 48, 16, 0},
    {IMG_NEED, "need", 48, 16, 0},
    {IMG_NUMBERS, "numbers", 160, 16, 0},  // the digits 0 to 9, 16x16 each, side by side
    {IMG_PAUSED, "paused", 48, 16, 0},     // the pause label
    {IMG_SCORE, "score", 48, 16, 0},       // panel label
    {IMG_AUTHOR, "author", 0, 0, 0},       // the title screen's bouncing figure
    {IMG_UHOH, "uhoh", 48, 16, 0},         // the interlude's label
    {IMG_CONGRATULATIONS, "congratulations", 192, 64, 0},  // the won game
};
// A new picture is an IMG_ constant and a row above, and a painter in the image generator.
constexpr int IMAGE_COUNT = static_cast<int>(std::size(image_catalogue));

// Tile n (1 to IMAGE_COUNT) is picture n - 1; tile 0 is a black 48x48 square.
constexpr int TILE_BLACK = 0;
constexpr int TILE_STOPWATCH = image_catalogue[IMG_STOPWATCH].tile;
constexpr int TILE_EXPLODE0 = image_catalogue[IMG_EXPLODE0].tile;
constexpr int TILE_HAPPY = image_catalogue[IMG_HAPPY].tile;
constexpr int TILE_SAD = image_catalogue[IMG_SAD].tile;
constexpr int TILE_WIN1 = image_catalogue[IMG_WIN1].tile;
constexpr int TILE_WARNING1 = image_catalogue[IMG_WARNING1].tile;
constexpr int TILE_BRICK = image_catalogue[IMG_BRICK].tile;

// ---- Sound effects: data/sounds/<name>.wav, loaded in id order ---------------------------

constexpr int SOUND_BEGIN = 0, SOUND_BOMB = 1, SOUND_CLOCK = 2, SOUND_GAMEOVER = 3, SOUND_GOT = 4,
              SOUND_LEVELSELECT = 5, SOUND_WILDCARD = 6, SOUND_WIN = 7, SOUND_GRAB = 8,
              SOUND_THROW = 9, SOUND_BUZZER = 10, SOUND_APPLAUSE = 11;

struct SoundEntry {
  int id;              // its SOUND_ constant, checked below
  const char* name;    // the file name without ".wav"
  double max_seconds;  // the longest it may run
};

// "begin" plays at every new row, so it must stay short; the jingles may run longer.
constexpr SoundEntry sound_catalogue[] = {
    {SOUND_BEGIN, "begin", 0.5},       {SOUND_BOMB, "bomb", 1.5},
    {SOUND_CLOCK, "clock", 1.5},       {SOUND_GAMEOVER, "gameover", 4.0},
    {SOUND_GOT, "got", 1.5},           {SOUND_LEVELSELECT, "levelselect", 1.5},
    {SOUND_WILDCARD, "wildcard", 1.5}, {SOUND_WIN, "win", 4.0},
    {SOUND_GRAB, "grab", 1.5},         {SOUND_THROW, "throw", 1.5},
    {SOUND_BUZZER, "buzzer", 1.5},     {SOUND_APPLAUSE, "applause", 4.0},
};
// A new sound is a SOUND_ constant and a row above, a recipe in the sound generator's EFFECTS
// (tools/sounds/effects.cpp), and a play_sound where the game makes it.
constexpr int SOUND_COUNT = static_cast<int>(std::size(sound_catalogue));

// ---- Music: data/sounds/<file>, Ogg Vorbis ------------------------------------------------

constexpr int MUSIC_TITLE = 0;       // the title screen's theme
constexpr int MUSIC_FIRST_GAME = 1;  // a game draws one of the tracks from here on

constexpr const char* music_files[] = {"hr_suds.ogg", "22drops.ogg", "citron.ogg", "2force.ogg"};
// A new track is a file above and a song in the sound generator's TRACKS (tools/sounds/main.cpp).
constexpr int MUSIC_COUNT = static_cast<int>(std::size(music_files));
constexpr int MUSIC_GAME_TRACKS = MUSIC_COUNT - MUSIC_FIRST_GAME;

// ---- Checks: every table has one row per id, in id order -----------------------------------

namespace catalogue_checks {
template <typename Entry, int N>
constexpr bool rows_in_id_order(const Entry (&table)[N]) {
  for (int i = 0; i < N; i++)
    if (table[i].id != i) return false;
  return true;
}

constexpr bool tiles_follow_ids() {
  for (const ImageEntry& e : image_catalogue)
    if (e.tile != 0 && e.tile != e.id + 1) return false;
  return true;
}
}  // namespace catalogue_checks

static_assert(catalogue_checks::rows_in_id_order(image_catalogue), "one row per id, in order");
static_assert(catalogue_checks::tiles_follow_ids(), "draw_tile shows picture tile - 1");
static_assert(catalogue_checks::rows_in_id_order(sound_catalogue), "one row per id, in order");

// True when a generator's table names the catalogue's entries in the catalogue's order; the
// generators static_assert it on their painter tables, so no picture or sound goes unmade.
constexpr std::string_view entry_name(const char* file) { return file; }
template <typename Entry>
constexpr std::string_view entry_name(const Entry& entry) {
  return entry.name;
}

template <typename Catalogue, typename Made>
constexpr bool same_names(const Catalogue& catalogue, const Made& made) {
  if (std::size(catalogue) != std::size(made)) return false;
  for (std::size_t i = 0; i < std::size(catalogue); i++)
    if (entry_name(catalogue[i]) != entry_name(made[i])) return false;
  return true;
}
