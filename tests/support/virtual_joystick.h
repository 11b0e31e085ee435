/** @file virtual_joystick.h  Test support: a joystick made in software that the game finds as
 *  device 0 through the real library, using SDL2's virtual joystick under sdl12-compat. */
#pragma once

#include <string>

namespace virtual_joystick {

// Why no virtual device can be made in this process ("" when one can): the 1.2 library is
// the classic one rather than sdl12-compat, or SDL2 is not loaded.
std::string unavailable_reason();

// Holds SDL2's joystick subsystem open for the rest of the process, so that a device made
// here outlives the game's restarts of its own joystick subsystem (SDL2 counts who started
// it, and its last stop drops every virtual device). Call it before start-up, since SDL2
// reads when its joystick part starts whether an unfocused window gets readings. Returns ""
// or, as attach does, why no device can be made.
std::string hold_library();

// Attaches a device with `axes` axes, `buttons` buttons and `hats` hats, all at rest, after
// hold_library. Before start-up it is device 0 at once; after it, the game sees it only once
// its joystick subsystem starts again (sdl12-compat takes its list of devices when the
// subsystem starts), which the title screen does when told that devices changed. Returns ""
// on success, otherwise why the device cannot be joystick 0 (a test's reason to skip).
std::string attach(int axes, int buttons, int hats = 0);
// Pulls the device out, as a pad is unplugged: the game's handle reads at rest from then on.
void detach();

// The device's readings as the library will report them after the game's next event poll;
// a hat takes the library's bits (1 up, 2 right, 4 down, 8 left).
void set_axis(int axis, int value);
void set_button(int button, int pressed);
void set_hat(int hat, int bits);

}  // namespace virtual_joystick
