/** @file startup_test.cpp  Start-up: the loading splash, the state it leaves, the random
 *  seed, and every way it can fail or go on without a device. */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/clearing.h"
#include "media/input.h"
#include "media/sdl_access.h"
#include "media/sound.h"
#include "shell/startup.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace {
// A copy of data/ without `missing` (a path below data/), made the working directory. It
// goes when the process that made it ends, a death test's child included, since that ends
// with exit().
void work_in_data_copy_without(const std::string& missing) {
  std::string dir = harness::temp_dir_for_this_run("vantrik-data");
  std::string cmd = "cp -r data '" + dir + "/' && rm '" + dir + "/data/" + missing + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_EQ(chdir(dir.c_str()), 0);
}

// Start-up in a child process that reports each push on standard error, so a death
// test can see whether the splash came before the failure.
void setup_reporting_pushes() {
  harness::install_virtual_clock();
  set_push_recorder(
      [](const Rect& r) { std::fprintf(stderr, "push %d,%d,%d,%d\n", r.x, r.y, r.w, r.h); });
  setup();
}
}  // namespace

TEST(Startup, LeavesTheGameReadyWithTheSplashShown) {
  harness::clock().now = 4242;
  harness::record_pushes();
  harness::start_game(false);
  ASSERT_EQ(harness::pushes().size(), 1u);
  const Rect& splash = harness::pushes()[0];
  EXPECT_EQ(splash.x, 192);
  EXPECT_EQ(splash.y, 304);
  EXPECT_EQ(splash.w, 96);
  EXPECT_EQ(splash.h, 16);
  EXPECT_TRUE(harness::area_shows_image(192, 304, IMG_PATIENCE));
  EXPECT_EQ(level, 1);
  // The points table is filled (its values are pinned with the clearing).
  EXPECT_GT(chain_score[MAX_COUNT], 0);
  for (const Explosion& e : explosions) EXPECT_EQ(e.active, 0);
  EXPECT_EQ(explosion_slot, 0);
  // Seeded with the tick count at that moment: the draws that follow are srand(4242)'s.
  int after_setup = std::rand();
  std::srand(4242);
  EXPECT_EQ(after_setup, std::rand());
}

TEST(Startup, MissingFirstPictureFailsBeforeAnythingShows) {
  work_in_data_copy_without("images/block.bmp");  // in the parent, which removes it
  EXPECT_EXIT({ setup_reporting_pushes(); }, ::testing::ExitedWithCode(1),
              "^(Warning[^\n]*\n)*data//images/block\\.bmp: can't load: [^\n]+\n$");
}

TEST(Startup, MissingLatePictureFailsAfterTheSplash) {
  work_in_data_copy_without("images/uhoh.bmp");  // in the parent, which removes it
  EXPECT_EXIT(
      { setup_reporting_pushes(); }, ::testing::ExitedWithCode(1),
      "^(Warning[^\n]*\n)*push 192,304,96,16\ndata//images/uhoh\\.bmp: can't load: [^\n]+\n$");
}

TEST(Startup, MissingSoundWithAudioOnFails) {
  work_in_data_copy_without("sounds/got.wav");  // in the parent, which removes it
  EXPECT_EXIT({ harness::start_game(true); }, ::testing::ExitedWithCode(1),
              "Couldn't load data//sounds/got\\.wav: .+\n$");
}

TEST(Startup, MissingTrackWithAudioOnFails) {
  work_in_data_copy_without("sounds/citron.ogg");  // in the parent, which removes it
  EXPECT_EXIT({ harness::start_game(true); }, ::testing::ExitedWithCode(1),
              "Couldn't load data//sounds/citron\\.ogg: .+\n$");
}

TEST(Startup, NoMusicReadsNoTrack) {
  work_in_data_copy_without("sounds/hr_suds.ogg");
  no_music = 1;
  harness::start_game(true);
  EXPECT_EQ(use_sound, 1);
  for (Mix_Music* m : music) EXPECT_EQ(m, nullptr);
  for (Mix_Chunk* c : sounds) EXPECT_NE(c, nullptr);
}

TEST(Startup, NoAudioDeviceReadsNoSoundFile) {
  work_in_data_copy_without("sounds/got.wav");
  std::string err = harness::capture_stderr([] { harness::start_game(false); });
  EXPECT_EQ(use_sound, 0);
  EXPECT_NE(err.find("Warning: Couldn't initialize SDL sound.\n"), std::string::npos) << err;
  for (Mix_Chunk* c : sounds) EXPECT_EQ(c, nullptr);
  // And sounds then do nothing at all.
  harness::record_sounds();
  play_sound(SOUND_GRAB);
  EXPECT_TRUE(harness::sounds_played().empty());
}

TEST(Startup, ShutdownWithoutJoystickQuitsTheLibrary) {
  harness::start_game(false);
  ASSERT_EQ(use_joystick, 0);
  shutdown();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

namespace {
// A 70-byte BMP whose header claims a picture of the given size, 24 bits a pixel.
std::string bmp_header_claiming(int width, int height) {
  std::string b(70, '\0');
  auto put = [&](int at, unsigned v, int bytes) {
    for (int i = 0; i < bytes; i++) b[static_cast<size_t>(at + i)] = static_cast<char>(v >> 8 * i);
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, 70, 4);   // the file's size, as the header tells it
  put(10, 54, 4);  // where the pixels begin
  put(14, 40, 4);  // the usual 40-byte information header
  put(18, static_cast<unsigned>(width), 4);
  put(22, static_cast<unsigned>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  return b;
}
}  // namespace

TEST(Startup, APictureClaimingMoreThanItsFileHoldsFailsAtOnce) {
  struct Case {
    int width, height;
    const char* reason;
  };
  // Loading the huge ones would take gigabytes; the rest are plain pictures cut short. A
  // negative height is a picture stored top-down, as large as its positive.
  const Case cases[] = {
      {16000, 16000, "the picture claims 16000x16000 pixels, more than 2048 on a side"},
      {60000, 60000, "the picture claims 60000x60000 pixels, more than 2048 on a side"},
      {48, 48, "the picture claims 48x48 pixels, more than its 70 bytes hold"},
      {48, -48, "the picture claims 48x48 pixels, more than its 70 bytes hold"},
      {40, 30, "the picture claims 40x30 pixels, more than its 70 bytes hold"},
      {30, -40, "the picture claims 30x40 pixels, more than its 70 bytes hold"},
      {100, 3000, "the picture claims 100x3000 pixels, more than 2048 on a side"},
      {3000, 100, "the picture claims 3000x100 pixels, more than 2048 on a side"},
      {48, -60000, "the picture claims 48x60000 pixels, more than 2048 on a side"},
  };
  for (const Case& c : cases) {
    harness::TempDir temp("vantrik-data");
    ASSERT_EQ(std::system(("cp -r data '" + temp.path() + "/'").c_str()), 0);
    std::ofstream(temp / "data/images/block.bmp", std::ios::binary)
        << bmp_header_claiming(c.width, c.height);
    EXPECT_EXIT(
        {
          alarm(30);  // a start-up that sizes the picture from the header never ends
          if (chdir(temp.path().c_str()) != 0) std::exit(2);
          harness::start_game(false);
        },
        ::testing::ExitedWithCode(1),
        "data//images/block\\.bmp: can't load: " + std::string(c.reason) + "\n$")
        << c.width << "x" << c.height;
  }
}

namespace {
// The BMP at `path` rewritten top-down: a negative height and the rows in the other order.
void store_top_down(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto get = [&](int at, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
  };
  unsigned offset = get(10, 4), width = get(18, 4), height = get(22, 4), bits = get(28, 2);
  size_t row = (width * bits + 31) / 32 * 4;
  std::string pixels = b.substr(offset, row * height);
  for (unsigned r = 0; r < height; r++)
    b.replace(offset + r * row, row, pixels, (height - 1 - r) * row, row);
  unsigned negative = ~height + 1;
  for (int i = 0; i < 4; i++) b[static_cast<size_t>(22 + i)] = static_cast<char>(negative >> 8 * i);
  std::ofstream(path, std::ios::binary) << b;
}
}  // namespace

TEST(Startup, APictureStoredTopDownLoadsLikeAnyOther) {
  SDL_Surface* reference = SDL_LoadBMP("data/images/block.bmp");
  ASSERT_NE(reference, nullptr);
  std::string dir = harness::temp_dir_for_this_run("vantrik-data");
  ASSERT_EQ(std::system(("cp -r data '" + dir + "/'").c_str()), 0);
  store_top_down(dir + "/data/images/block.bmp");
  ASSERT_EQ(chdir(dir.c_str()), 0);
  std::string err = harness::capture_stderr([] { harness::start_game(false); });
  SDL_Surface* expected = SDL_DisplayFormat(reference);
  SDL_Surface* loaded = images[IMG_BLOCK];
  ASSERT_NE(loaded, nullptr) << err;
  ASSERT_EQ(loaded->w, expected->w);
  ASSERT_EQ(loaded->h, expected->h);
  ASSERT_EQ(loaded->format->BytesPerPixel, expected->format->BytesPerPixel);
  SDL_LockSurface(loaded);
  SDL_LockSurface(expected);
  int differing_rows = 0;
  for (int y = 0; y < loaded->h; y++) {
    const char* a = static_cast<const char*>(loaded->pixels) + y * loaded->pitch;
    const char* b = static_cast<const char*>(expected->pixels) + y * expected->pitch;
    if (std::memcmp(a, b, static_cast<size_t>(loaded->w * loaded->format->BytesPerPixel)) != 0)
      differing_rows++;
  }
  SDL_UnlockSurface(expected);
  SDL_UnlockSurface(loaded);
  EXPECT_EQ(differing_rows, 0);
  SDL_FreeSurface(expected);
  SDL_FreeSurface(reference);
}

namespace {
// While set, the video mode cannot be had, as on a display that offers none the game takes.
bool refuse_video_mode = false;
}  // namespace

// Stands in for the library's own, which it calls unless the test refuses the mode.
extern "C" SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
  using Real = SDL_Surface* (*)(int, int, int, Uint32);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_SetVideoMode"));
  if (refuse_video_mode) {
    SDL_SetError("no such mode here");
    return nullptr;
  }
  return real(width, height, bpp, flags);
}

TEST(Startup, AVideoModeRefusedEndsTheStartUp) {
  EXPECT_EXIT(
      {
        refuse_video_mode = true;
        harness::start_game(false);
      },
      ::testing::ExitedWithCode(1),
      "Couldn't set 480x624 16-bit video mode\\.\nno such mode here\n$");
}

TEST(Startup, APictureOfAnotherSizeThanTheLayoutsFails) {
  struct Case {
    const char* picture;   // below data/images/
    const char* stand_in;  // the picture copied over it
    const char* message;   // nullptr: start-up goes on
  };
  const Case cases[] = {
      {"block.bmp", "patience.bmp",
       "data//images/block\\.bmp: can't load: the picture is 96x16 pixels, not the 48x48 the "
       "game is laid out for\n$"},
      {"numbers.bmp", "level.bmp",
       "data//images/numbers\\.bmp: can't load: the picture is 48x16 pixels, not the 160x16 "
       "the game is laid out for\n$"},
      // The title screen's pictures may have any size: their positions follow it.
      {"title.bmp", "credits.bmp", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    harness::TempDir temp("vantrik-data");
    ASSERT_EQ(std::system(("cp -r data '" + temp.path() + "/'").c_str()), 0);
    std::filesystem::copy_file(temp / ("data/images/" + std::string(c.stand_in)),
                               temp / ("data/images/" + std::string(c.picture)),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EXIT(
        {
          if (chdir(temp.path().c_str()) != 0) std::exit(2);
          harness::start_game(false);
          std::exit(0);
        },
        ::testing::ExitedWithCode(c.message ? 1 : 0), c.message ? c.message : "");
  }
}
