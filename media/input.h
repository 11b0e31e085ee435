/** @file input.h  Keys, mouse clicks and the joystick, turned into one key code per frame;
 *  the four mouse cursors and the joystick's start-up checks. */
#pragma once

// Key codes in the library's key numbering; clicks and joystick actions arrive as the
// codes of the keys that do the same.
constexpr int KEY_RETURN = 13, KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_A = 97, KEY_K = 107,
              KEY_L = 108, KEY_P = 112, KEY_Q = 113, KEY_S = 115, KEY_Z = 122, KEY_UP = 273,
              KEY_DOWN = 274, KEY_RIGHT = 275, KEY_LEFT = 276;
constexpr int KEY_NONE = 323;  // one past the library's highest key: no action this frame

constexpr int CURSOR_POINTER = 0, CURSOR_WALK_LEFT = 1, CURSOR_WALK_RIGHT = 2,
              CURSOR_GRAB_THROW = 3;
constexpr int CURSOR_COUNT = 4;
// Cursor pictures as stored: X-bitmap bit order, the lowest bit the leftmost pixel.
extern const unsigned char cursor_image_bits[CURSOR_COUNT][32];
extern const unsigned char cursor_mask_bits[CURSOR_COUNT][32];

extern int input_key;
extern int use_joystick;

// What the previous frame read from the joystick; one per game, all zero at its start.
struct JoystickMemory {
  int last_axis;
  int last_button0;
  int last_button1;
  int last_buttons23;
  int repeat_phase;
};

// Start-up steps, in the order the start-up routine calls them.
void start_joystick();  // the subsystem; a failure only warns
void enable_key_repeat();
void open_joystick();  // device 0 and its checks; each failure only warns
void create_cursors();
void close_joystick();

// The mouse zones depend on where the man stands and on whether a game runs.
void set_mouse_zone_source(const int* man_column, const int* in_game);

void poll_input();
void poll_joystick(JoystickMemory& memory);
int any_joystick_button();
void wait_joystick_release();
