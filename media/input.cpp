/** @file input.cpp  The event poll, mouse zones and cursors, and the joystick. */
#include "media/input.h"

#include <cstdio>
#include <cstring>

#include "media/clock.h"
#include "media/device_watch.h"
#include "media/sdl_access.h"

// The key codes the game compares with are the library's own numbers, so a key event's sym
// passes through unchanged.
static_assert(KEY_RETURN == SDLK_RETURN && KEY_ESCAPE == SDLK_ESCAPE && KEY_SPACE == SDLK_SPACE);
static_assert(KEY_A == SDLK_a && KEY_K == SDLK_k && KEY_L == SDLK_l && KEY_P == SDLK_p &&
              KEY_Q == SDLK_q && KEY_S == SDLK_s && KEY_Z == SDLK_z);
// The arrows' numbers and the last key's are checked where they differ: platform.cpp.

int input_key = KEY_NONE;
int use_joystick = 0;
SDL_Joystick* joystick = nullptr;
SDL_Cursor* cursors[CURSOR_COUNT] = {};

const unsigned char cursor_image_bits[CURSOR_COUNT][CURSOR_BYTES] = {
    // pointer
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x1f, 0x00, 0x0f,
     0x00, 0x1f, 0x00, 0x3b, 0x00, 0x71, 0x00, 0x60, 0x00, 0x00},
    // walk left
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x24, 0x00, 0x12, 0x00, 0x09, 0x00, 0x12, 0x00, 0x24,
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    // walk right
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00, 0x24, 0x00, 0x48, 0x00, 0x90, 0x00, 0x48, 0x00, 0x24, 0x00,
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    // grab or throw
    {0x80, 0x00, 0xc0, 0x01, 0xa0, 0x02, 0x00, 0x00, 0x80, 0x00, 0x80,
     0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, 0x00,
     0x00, 0x00, 0xa0, 0x02, 0xc0, 0x01, 0x80, 0x00, 0x00, 0x00},
};
const unsigned char cursor_mask_bits[CURSOR_COUNT][CURSOR_BYTES] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x00, 0x3f, 0x80, 0x7f, 0x80, 0x3f, 0x80, 0x1f,
     0x80, 0x3f, 0x80, 0x7f, 0x80, 0xfb, 0x00, 0xf1, 0x00, 0x60},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
     0x24, 0x00, 0x7e, 0x00, 0x3f, 0x80, 0x1f, 0x00, 0x3f, 0x00, 0x7e,
     0x00, 0x24, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24,
     0x00, 0x7e, 0x00, 0xfc, 0x00, 0xf8, 0x01, 0xfc, 0x00, 0x7e, 0x00,
     0x24, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xc0, 0x01, 0xe0, 0x03, 0xf0, 0x07, 0xa0, 0x02, 0xc0, 0x01, 0xc0,
     0x01, 0x80, 0x00, 0xc0, 0x01, 0x80, 0x00, 0xc0, 0x01, 0xc0, 0x01,
     0xa0, 0x02, 0xf0, 0x07, 0xe0, 0x03, 0xc0, 0x01, 0x80, 0x00},
};

namespace {
constexpr int STICK_DEAD = 16384;   // readings up to this far from the centre are neutral
constexpr int MAN_STRIP_FROM = 16;  // the man's own strip starts this far into his cell
constexpr int MAN_STRIP_WIDTH = 15;
constexpr int CURSOR_HOT_SPOT = CURSOR_SIZE / 2;
const int no_value = 0;
const int* zone_man_column = &no_value;
const int* zone_in_game = &no_value;

unsigned char reversed_bits(unsigned char b) {
  unsigned char r = 0;
  for (int i = 0; i < 8; i++)
    if (b & (1 << i)) r |= static_cast<unsigned char>(0x80 >> i);
  return r;
}

// Where the man stands, his own 15-pixel strip counts as "on him".
int click_in_band(int x) {
  int left_edge = cell_x(*zone_man_column) + MAN_STRIP_FROM;
  if (x < left_edge) return KEY_LEFT;
  if (x >= left_edge + MAN_STRIP_WIDTH) return KEY_RIGHT;
  return KEY_NONE;
}

void handle_click(const SDL_MouseButtonEvent& e) {
  if (e.y < MAN_ROW_Y) {
    input_key = e.button == SDL_BUTTON_LEFT ? KEY_DOWN : KEY_UP;
    return;
  }
  int key = click_in_band(e.x);
  if (key != KEY_NONE) input_key = key;
}

// Which cursor a motion to (x, y) selects.
int cursor_for(int x, int y) {
  if (*zone_in_game == 0) return CURSOR_POINTER;
  if (y < MAN_ROW_Y) return CURSOR_GRAB_THROW;
  switch (click_in_band(x)) {
    case KEY_LEFT: return CURSOR_WALK_LEFT;
    case KEY_RIGHT: return CURSOR_WALK_RIGHT;
    default: return CURSOR_POINTER;
  }
}

int button_state(int button) { return SDL_JoystickGetButton(joystick, button) ? 1 : 0; }

// Hat 0 as the library reports it, centred on a device without one.
int hat_state() { return SDL_JoystickNumHats(joystick) > 0 ? SDL_JoystickGetHat(joystick, 0) : 0; }

// Which way the stick and the hat push together: -1 left, 1 right, 0 neither. Pushes the
// same way count once; opposite pushes cancel out.
int pushed_side(int axis, int hat) {
  int stick = axis < -STICK_DEAD ? -1 : axis > STICK_DEAD ? 1 : 0;
  int pad = ((hat & SDL_HAT_RIGHT) ? 1 : 0) - ((hat & SDL_HAT_LEFT) ? 1 : 0);
  int sum = stick + pad;
  return sum < 0 ? -1 : sum > 0 ? 1 : 0;
}

// The last start-up warning printed, so that looking again at the same refused pad (every
// two seconds where no watch tells of changes) does not repeat it; "" after a usable pad or
// an empty device list.
char last_warning[1280] = "";  // room for the library's longest error text

void warn_once(const char* format, const char* detail = "") {
  char text[sizeof last_warning];
  std::snprintf(text, sizeof text, format, detail);
  if (std::strcmp(text, last_warning) == 0) return;
  std::fputs(text, stderr);
  std::snprintf(last_warning, sizeof last_warning, "%s", text);
}
}  // namespace

void start_joystick() {
  use_joystick = 1;
  if (SDL_Init(SDL_INIT_JOYSTICK) < 0) {
    warn_once("Warning - Couldn't initialize SDL joystick.\n%s\n", SDL_GetError());
    use_joystick = 0;
  }
}

void enable_key_repeat() { SDL_EnableKeyRepeat(100, 30); }

void open_joystick() {
  if (use_joystick == 1 && SDL_NumJoysticks() <= 0) {
    warn_once("Warning - No joysticks.\n");
    use_joystick = 0;
  }
  if (use_joystick == 1) {
    joystick = SDL_JoystickOpen(0);
    if (joystick == nullptr) {
      warn_once("Warning - Can't open joystick 1.\n%s\n", SDL_GetError());
      use_joystick = 0;
    }
  }
  if (use_joystick == 1 && SDL_JoystickNumAxes(joystick) <= 0) {
    warn_once("Joystick doesn't have enough axes!\n");
    use_joystick = 0;
  }
  if (use_joystick == 1 && SDL_JoystickNumButtons(joystick) < 2) {
    warn_once("Joystick doesn't have enough buttons!\n");
    use_joystick = 0;
  }
  if (use_joystick == 1) last_warning[0] = '\0';
}

void look_for_joystick() {
  if (!take_rescan_due(use_joystick)) return;
  // The subsystem's restart frees every handle it gave out, so nothing may point into it.
  if (joystick != nullptr) SDL_JoystickClose(joystick);
  joystick = nullptr;
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  use_joystick = 1;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) {
    warn_once("Warning - Couldn't initialize SDL joystick.\n%s\n", SDL_GetError());
    use_joystick = 0;
    return;
  }
  // With nothing plugged in there is nothing to warn about, and a later look may find a pad.
  if (SDL_NumJoysticks() <= 0) {
    last_warning[0] = '\0';
    use_joystick = 0;
    return;
  }
  open_joystick();
}

void create_cursors() {
  for (int i = 0; i < CURSOR_COUNT; i++) {
    Uint8 image[CURSOR_BYTES], mask[CURSOR_BYTES];
    for (int b = 0; b < CURSOR_BYTES; b++) {
      image[b] = reversed_bits(cursor_image_bits[i][b]);
      mask[b] = reversed_bits(cursor_mask_bits[i][b]);
    }
    cursors[i] =
        SDL_CreateCursor(image, mask, CURSOR_SIZE, CURSOR_SIZE, CURSOR_HOT_SPOT, CURSOR_HOT_SPOT);
  }
}

void close_joystick() {
  if (use_joystick == 1) SDL_JoystickClose(joystick);
}

void set_mouse_zone_source(const int* man_column, const int* in_game) {
  zone_man_column = man_column;
  zone_in_game = in_game;
}

void poll_input() {
  input_key = KEY_NONE;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN: input_key = event.key.keysym.sym; break;
      case SDL_MOUSEBUTTONDOWN: handle_click(event.button); break;
      case SDL_MOUSEMOTION: {
        SDL_Cursor* chosen = cursors[cursor_for(event.motion.x, event.motion.y)];
        if (chosen) SDL_SetCursor(chosen);
        break;
      }
      default: break;  // releases, joystick events and the window's quit request
    }
  }
}

void poll_joystick(JoystickMemory& memory) {
  if (use_joystick == 0) return;
  int a = SDL_JoystickGetAxis(joystick, 0);
  int hat = hat_state();
  int side = pushed_side(a, hat);
  int last_side = pushed_side(memory.last_axis, memory.last_hat);
  if (side < 0) {
    if (last_side >= 0 || memory.repeat_phase == 1) input_key = KEY_LEFT;
  } else if (side > 0) {
    if (last_side <= 0 || memory.repeat_phase == 1) input_key = KEY_RIGHT;
  }
  int b0 = button_state(0), b1 = button_state(1), b23 = button_state(2) + button_state(3);
  if (b1 != 0 && memory.last_button1 == 0)
    input_key = KEY_DOWN;
  else if (b0 != 0 && memory.last_button0 == 0)
    input_key = KEY_UP;
  else if (b23 != 0 && memory.last_buttons23 == 0)
    input_key = KEY_RETURN;
  if (side != 0 && side == last_side) {
    memory.repeat_phase++;
    if (memory.repeat_phase > 1) memory.repeat_phase = 0;
  } else {
    memory.repeat_phase = 0;
  }
  memory.last_axis = a;
  memory.last_hat = hat;
  memory.last_button0 = b0;
  memory.last_button1 = b1;
  memory.last_buttons23 = b23;
}

int any_joystick_button() {
  if (use_joystick == 0) return 0;
  int count = SDL_JoystickNumButtons(joystick);
  for (int b = 0; b < count; b++)
    if (SDL_JoystickGetButton(joystick, b)) return 1;
  return 0;
}

void wait_joystick_release() {
  if (use_joystick == 0) return;
  for (;;) {
    SDL_Event dropped;
    SDL_PollEvent(&dropped);  // taking an event lets the library refresh the joystick
    int held = any_joystick_button();
    frame_sleep(10);
    if (!held) return;
  }
}

int game_runs() { return *zone_in_game; }
