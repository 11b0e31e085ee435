/** @file startup_test.cpp  Start-up: the loading splash, the state it leaves, the random
 *  seed, and every way it can fail or go on without a device. */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  // Loading the first two would take gigabytes; the third is a plain picture cut short.
  const Case cases[] = {
      {16000, 16000, "the picture claims 16000x16000 pixels, more than 2048 on a side"},
      {60000, 60000, "the picture claims 60000x60000 pixels, more than 2048 on a side"},
      {48, 48, "the picture claims 48x48 pixels, more than its 70 bytes hold"},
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
