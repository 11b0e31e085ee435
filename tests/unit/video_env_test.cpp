/** @file video_env_test.cpp  The display settings chosen at start-up (what is set for which
 *  environment, a player's own settings never touched, the window scale for a desktop
 *  size), and the frame record and the frame sleep on the library's clock. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "media/clock.h"
#include "media/sdl_access.h"
#include "media/video_env.h"
#include "support/temp_dir.h"

namespace {
// Every variable the tests change; each test gets them back as they were.
const char* const TOUCHED[] = {"SDL_VIDEODRIVER",  "DISPLAY",       "WAYLAND_DISPLAY",
                               RENDER_DRIVER_VAR,  FRAMEBUFFER_VAR, SCALE_METHOD_VAR,
                               WINDOW_SCALING_VAR, FRAME_LOG_VAR};

class VideoEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : TOUCHED) {
      const char* value = std::getenv(name);
      saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    for (size_t i = 0; i < saved.size(); i++) {
      if (saved[i])
        setenv(TOUCHED[i], saved[i]->c_str(), 1);
      else
        unsetenv(TOUCHED[i]);
    }
  }
  std::vector<std::optional<std::string>> saved;
};

// nullptr: unset.
void put(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

std::string shown(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "(unset)";
}

void skip_unless_compat() {
  if (!library_is_compat()) GTEST_SKIP() << "classic SDL 1.2: the game sets nothing there";
}
}  // namespace

TEST(VideoDriver, X11OnlyWhereSdl2WouldPickIt) {
  struct Case {
    const char* video_driver;
    const char* display;
    bool x11;
  };
  const Case cases[] = {
      {nullptr, ":0", true},         // x11 is tried first and reaches the server
      {nullptr, nullptr, false},     // only a Wayland compositor (or nothing) is left
      {nullptr, "", false},          //
      {"", ":0", true},              // an empty setting is no choice
      {"x11", ":0", true},           //
      {"X11", ":0", true},           // the library compares without case
      {"x11,wayland", ":0", true},   // the first of a list is tried first
      {"wayland", ":0", false},      //
      {"wayland,x11", ":0", false},  //
      {"dummy", ":0", false},        //
      {"x11a", ":0", false},         //
  };
  for (const Case& c : cases)
    EXPECT_EQ(x11_expected(c.video_driver, c.display), c.x11)
        << (c.video_driver ? c.video_driver : "(unset)") << " / "
        << (c.display ? c.display : "(unset)");
}

TEST(WindowScale, LargestThatTakesAtMostFourFifthsOfTheDesktop) {
  struct Case {
    int width, height, scale;
  };
  const Case cases[] = {
      {3840, 2160, 2},  // 4K: 3x would take 87% of the height
      {1920, 1080, 1},
      {2560, 1440, 1},
      {2560, 1600, 2},
      {5120, 2880, 3},
      {7680, 4320, 5},
      {800, 700, 1},
      {0, 0, 1},
      {-1, -1, 1},
      {1200, 1560, 2},  // exactly four fifths
                        // either way
      {1200, 1559, 1},
      {1199, 1560, 1},
      {4000, 1080, 1},  // a wide desktop of two screens side by
                        // side is as high as one
  };
  for (const Case& c : cases)
    EXPECT_EQ(window_scale_for(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST_F(VideoEnv, RendererChosenOnlyOnX11AndOnlyWhenThePlayerSetNone) {
  skip_unless_compat();
  struct Case {
    const char* what;
    const char* video_driver;
    const char* display;
    const char* wayland_display;
    const char* render_driver;  // as the player set them, then as expected after
    const char* framebuffer;
    const char* want_render_driver;
    const char* want_framebuffer;
  };
  const Case cases[] = {
      {"x11", nullptr, ":7", nullptr, nullptr, nullptr, "software", "0"},
      {"x11 asked for", "x11", ":7", nullptr, nullptr, nullptr, "software", "0"},
      {"Xwayland beside Wayland", nullptr, ":7", "wayland-0", nullptr, nullptr, "software", "0"},
      {"Wayland", nullptr, nullptr, "wayland-0", nullptr, nullptr, nullptr, nullptr},
      {"Wayland asked for", "wayland", ":7", "wayland-0", nullptr, nullptr, nullptr, nullptr},
      {"player's opengl", nullptr, ":7", nullptr, "opengl", nullptr, "opengl", nullptr},
      {"player's software", nullptr, ":7", nullptr, "software", nullptr, "software", nullptr},
      {"player's acceleration", nullptr, ":7", nullptr, nullptr, "1", nullptr, "1"},
      {"player's both", nullptr, ":7", nullptr, "opengles2", "1", "opengles2", "1"},
      {"player's empty setting", nullptr, ":7", nullptr, "", nullptr, "", nullptr},
  };
  for (const Case& c : cases) {
    put("SDL_VIDEODRIVER", c.video_driver);
    put("DISPLAY", c.display);
    put("WAYLAND_DISPLAY", c.wayland_display);
    put(RENDER_DRIVER_VAR, c.render_driver);
    put(FRAMEBUFFER_VAR, c.framebuffer);
    choose_video_settings();
    EXPECT_EQ(shown(RENDER_DRIVER_VAR), c.want_render_driver ? c.want_render_driver : "(unset)")
        << c.what;
    EXPECT_EQ(shown(FRAMEBUFFER_VAR), c.want_framebuffer ? c.want_framebuffer : "(unset)")
        << c.what;
    EXPECT_EQ(shown(WINDOW_SCALING_VAR), "(unset)")
        << c.what << ": the scale waits for the desktop";
  }
}

TEST_F(VideoEnv, NearestScalingUnlessThePlayerChoseAMethod) {
  skip_unless_compat();
  choose_video_settings();
  EXPECT_EQ(shown(SCALE_METHOD_VAR), "nearest");
  setenv(SCALE_METHOD_VAR, "linear", 1);
  choose_video_settings();
  EXPECT_EQ(shown(SCALE_METHOD_VAR), "linear");
}

// The dummy driver's desktop is 1024x768: the window stays at 1x and nothing is set.
TEST_F(VideoEnv, WindowScaleLeftAloneAtOneAndWhenThePlayerSetOne) {
  skip_unless_compat();
  struct Case {
    const char* player;
    const char* want;
  };
  const Case cases[] = {{nullptr, "(unset)"}, {"3", "3"}, {"1.5", "1.5"}, {"1", "1"}};
  for (const Case& c : cases) {
    put("SDL_VIDEODRIVER", "dummy");
    put(WINDOW_SCALING_VAR, c.player);
    choose_video_settings();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    choose_window_scale();
    EXPECT_EQ(shown(WINDOW_SCALING_VAR), c.want) << (c.player ? c.player : "(unset)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// Should the library start another driver than the one expected, the software renderer
// would find no window surface there: the game takes back its own choice, never the
// player's.
TEST_F(VideoEnv, RendererChoiceWithdrawnWhenTheLibraryStartedAnotherDriver) {
  skip_unless_compat();
  struct Case {
    const char* player_render_driver;
    const char* want_render_driver;
    const char* want_framebuffer;
  };
  const Case cases[] = {{nullptr, "(unset)", "(unset)"}, {"software", "software", "(unset)"}};
  for (const Case& c : cases) {
    put(RENDER_DRIVER_VAR, c.player_render_driver);
    put(FRAMEBUFFER_VAR, nullptr);
    put("SDL_VIDEODRIVER", "x11");
    put("DISPLAY", ":7");
    choose_video_settings();
    put("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    choose_window_scale();
    EXPECT_EQ(shown(RENDER_DRIVER_VAR), c.want_render_driver);
    EXPECT_EQ(shown(FRAMEBUFFER_VAR), c.want_framebuffer);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// The frame record: per frame the end of its work and the end of its sleep, rising; nothing
// more once nobody asks.
TEST_F(VideoEnv, FrameLogHoldsTwoRisingTimesPerFrame) {
  harness::TempDir dir;
  std::string path = dir.path() + "/frames";
  setenv(FRAME_LOG_VAR, path.c_str(), 1);
  restart_frame_log();
  install_clock([] { return 0u; }, [](unsigned) {});
  for (int i = 0; i < 3; i++) sleep_out_frame(0);
  restart_frame_log();
  std::ifstream log(path);
  std::vector<long long> times;
  for (long long t; log >> t;) times.push_back(t);
  ASSERT_EQ(times.size(), 6u);
  for (size_t i = 1; i < times.size(); i++) EXPECT_LE(times[i - 1], times[i]) << i;
  EXPECT_GT(times[0], 1'600'000'000'000'000LL) << "microseconds of the wall clock";

  // Unasked, the frames leave the old record as it was.
  unsetenv(FRAME_LOG_VAR);
  for (int i = 0; i < 3; i++) sleep_out_frame(0);
  install_clock(nullptr, nullptr);
  restart_frame_log();
  std::ifstream again(path);
  int lines = 0;
  for (std::string line; std::getline(again, line);) lines++;
  EXPECT_EQ(lines, 3);
}

// On the library's own clock a frame's sleep ends once the count has reached the frame's
// start plus FRAME_MS, never before, whatever part of a millisecond the frame began in.
TEST(FrameClock, LibrarySleepEndsOnceTheFrameIsDue) {
  install_clock(nullptr, nullptr);
  for (unsigned busy_ms : {0u, 1u, 7u, 49u}) {
    unsigned start = frame_ticks();
    while (frame_ticks() - start < busy_ms) {
    }
    sleep_out_frame(start);
    EXPECT_GE(frame_ticks() - start, FRAME_MS) << "after " << busy_ms << " ms of work";
  }
}

TEST(VideoEnvDrivers, OnlyAFallbackThePlayerDidNotAskForCountsAsNoDisplay) {
  struct Case {
    const char* video_driver;  // SDL_VIDEODRIVER, nullptr for unset
    const char* started;       // the driver the library started
    bool no_display;
  };
  const Case cases[] = {
      {nullptr, "offscreen", true}, {nullptr, "dummy", true},    {nullptr, "caca", true},
      {"", "caca", true},           {"caca", "caca", false},     {"offscreen", "offscreen", false},
      {"dummy", "dummy", false},    {"x11,caca", "caca", false}, {nullptr, "x11", false},
      {nullptr, "wayland", false},  {nullptr, "fbcon", false},   {nullptr, "cacao", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(unasked_fallback_driver(c.video_driver, c.started), c.no_display)
        << "SDL_VIDEODRIVER " << (c.video_driver ? c.video_driver : "unset") << ", started "
        << c.started;
}
