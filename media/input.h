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
constexpr int CURSOR_SIZE = 16;                              // pixels each way
constexpr int CURSOR_BYTES = CURSOR_SIZE * CURSOR_SIZE / 8;  // one bit a pixel
// Cursor pictures as stored: X-bitmap bit order, the lowest bit the leftmost pixel.
extern const unsigned char cursor_image_bits[CURSOR_COUNT][CURSOR_BYTES];
extern const unsigned char cursor_mask_bits[CURSOR_COUNT][CURSOR_BYTES];

// The one key code of this frame: set to KEY_NONE and then to the last key, click or (after
// poll_joystick) joystick action by poll_input and poll_joystick only; read by the frame
// loops right after the poll. Defined in input.cpp.
extern int input_key;
// 1 while joystick 0 is open and usable: 1 by start_joystick, 0 by it or open_joystick on any
// failure. On the title screen each look of look_for_joystick sets it afresh (1 for a pad
// that passes the checks, 0 when none is there any more); it never changes in a game. Read
// before every joystick call.
extern int use_joystick;

// What the previous frame read from the joystick, so that only new presses count; one per
// game, owned by the game loop, all zero at its start.
struct JoystickMemory {
  int last_axis;       // axis 0, -32768 to 32767
  int last_hat;        // hat 0 as the library's hat bits, 0 when centred or missing
  int last_button0;    // 1 while button 0 was held
  int last_button1;    // likewise button 1
  int last_buttons23;  // how many of buttons 2 and 3 were held
  int repeat_phase;    // 0 or 1 while the stick or hat is held over: every second frame moves
};

// Start-up steps, in the order the start-up routine calls them; no failure here is fatal.
void start_joystick();     // use_joystick 1, then the subsystem; a failure warns, clears it
void enable_key_repeat();  // a held key repeats after 100 ms, then every 30 ms
// When use_joystick: opens device 0 and checks for an axis and two buttons; each failure
// warns ("Warning - No joysticks." ...) and clears use_joystick.
void open_joystick();
void create_cursors();  // the four cursors from the bits above, hot spot in the middle
void close_joystick();  // closes device 0 when it is open; at shutdown

// Once a title frame, before its poll: when the device watch says a pad may have come (with
// none in use) or gone, or, with no watch, every two seconds, restarts the joystick
// subsystem, whose device list is fixed while it runs, and takes up device 0 with the
// start-up checks. A warning already printed for the
// same refusal is not repeated, and an empty device list is not reported. Never in a game.
void look_for_joystick();

// The mouse zones depend on where the man stands and on whether a game runs, which belong to
// the game: the shell hands in &man_column and &in_game, as media/ includes nothing above it.
// Until then both read as 0.
void set_mouse_zone_source(const int* man_column, const int* in_game);
// The in_game handed in above: 1 while a game runs, else 0.
int game_runs();

// Takes every waiting event and leaves the frame's one action in input_key (KEY_NONE first,
// the last action wins): a key press gives its key code; a click above the man row gives
// KEY_DOWN (left button, grab) or KEY_UP (any other, throw); a click in the man row or the
// panel left or right of the man's own 15-pixel strip gives KEY_LEFT or KEY_RIGHT, on it
// nothing; a mouse motion only sets the cursor. Releases and the close request are dropped.
void poll_input();
// After poll_input, when use_joystick: the stick pushed past half way, or hat 0 pushed left or
// right, gives KEY_LEFT or KEY_RIGHT when it gets there and every second frame while held
// (both held the same way count as one push, opposite ways as none); a new press of button 1,
// else button 0, else button 2 or 3 overrides it with KEY_DOWN, KEY_UP or KEY_RETURN.
void poll_joystick(JoystickMemory& memory);
// 1 while any button of joystick 0 is held now (its state, not a new press), else 0; 0
// without a joystick. The state is as of the last event poll.
int any_joystick_button();
// Returns once no joystick button is held, at once without a joystick. It takes and drops
// one event every 10 ms meanwhile, since taking events makes the library read the joystick.
void wait_joystick_release();
