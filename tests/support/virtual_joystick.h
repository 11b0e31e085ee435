/** @file virtual_joystick.h  Test support: a joystick made in software that the game finds as
 *  device 0 through the real library, using SDL2's virtual joystick under sdl12-compat. */
#pragma once

#include <string>

namespace virtual_joystick {

// Why no virtual device can be made in this process ("" when one can): the 1.2 library is
// the classic one rather than sdl12-compat, or SDL2 is not loaded.
std::string unavailable_reason();

// Attaches a device with `axes` axes, `buttons` buttons and no hats, all at rest. Call it
// before start-up: sdl12-compat takes its list of devices once, when its joystick subsystem
// starts, so a device attached later never shows. Returns "" on success, otherwise why the
// device cannot be joystick 0 (which a test reports as its reason to skip).
std::string attach(int axes, int buttons);

// The device's readings as the library will report them after the game's next event poll.
void set_axis(int axis, int value);
void set_button(int button, int pressed);

}  // namespace virtual_joystick
