/** @file virtual_joystick.cpp  SDL2's virtual joystick, reached through the SDL2 library that
 *  sdl12-compat has already loaded. */
#include "support/virtual_joystick.h"

#include <cstdlib>

#include "media/video_env.h"
#include "support/loaded_sdl2.h"

namespace virtual_joystick {
namespace {
constexpr unsigned SDL2_INIT_JOYSTICK = 0x200;
constexpr int SDL2_JOYSTICK_TYPE_GAMECONTROLLER = 1;

struct Sdl2 {
  int (*init_subsystem)(unsigned flags);
  int (*num_joysticks)();
  int (*attach_virtual)(int type, int axes, int buttons, int hats);
  int (*detach_virtual)(int device);
  void* (*open)(int device);
  void (*close)(void* stick);
  int (*set_virtual_axis)(void* stick, int axis, short value);
  int (*set_virtual_button)(void* stick, int button, unsigned char value);
  int (*set_virtual_hat)(void* stick, int hat, unsigned char value);
  const char* (*get_error)();
};

Sdl2 sdl2;
void* device = nullptr;  // the test's own handle on the attached device, for its readings
bool holding = false;    // the test holds SDL2's joystick subsystem open

using loaded_sdl2::find;

bool bind(void* library) {
  return find(library, "SDL_InitSubSystem", sdl2.init_subsystem) &&
         find(library, "SDL_NumJoysticks", sdl2.num_joysticks) &&
         find(library, "SDL_JoystickAttachVirtual", sdl2.attach_virtual) &&
         find(library, "SDL_JoystickDetachVirtual", sdl2.detach_virtual) &&
         find(library, "SDL_JoystickOpen", sdl2.open) &&
         find(library, "SDL_JoystickClose", sdl2.close) &&
         find(library, "SDL_JoystickSetVirtualAxis", sdl2.set_virtual_axis) &&
         find(library, "SDL_JoystickSetVirtualButton", sdl2.set_virtual_button) &&
         find(library, "SDL_JoystickSetVirtualHat", sdl2.set_virtual_hat) &&
         find(library, "SDL_GetError", sdl2.get_error);
}
}  // namespace

std::string unavailable_reason() {
  if (!library_is_compat())
    return "the SDL 1.2 library is the classic one, which has no virtual joystick";
  void* library = loaded_sdl2::library();
  if (library == nullptr) return "sdl12-compat runs without a loaded SDL2 library";
  if (!bind(library)) return "the loaded SDL2 library lacks the virtual joystick calls";
  return "";
}

std::string hold_library() {
  if (holding) return "";
  std::string why = unavailable_reason();
  if (!why.empty()) return why;
  // The dummy video driver gives the window no keyboard focus, and without focus SDL2 drops
  // every reading that moves away from rest. SDL2 reads this when its joystick part starts.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  if (sdl2.init_subsystem(SDL2_INIT_JOYSTICK) < 0)
    return std::string("SDL2's joystick subsystem does not start: ") + sdl2.get_error();
  if (sdl2.num_joysticks() > 0) return "a real joystick is plugged in and is device 0";
  holding = true;
  return "";
}

std::string attach(int axes, int buttons, int hats) {
  std::string why = hold_library();
  if (!why.empty()) return why;
  int index = sdl2.attach_virtual(SDL2_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
  if (index != 0) return std::string("SDL2 refuses the virtual joystick: ") + sdl2.get_error();
  device = sdl2.open(index);
  if (device == nullptr) return std::string("SDL2 cannot open it: ") + sdl2.get_error();
  return "";
}

void detach() {
  sdl2.close(device);
  device = nullptr;
  sdl2.detach_virtual(0);
}

void set_axis(int axis, int value) {
  sdl2.set_virtual_axis(device, axis, static_cast<short>(value));
}

void set_button(int button, int pressed) {
  sdl2.set_virtual_button(device, button, static_cast<unsigned char>(pressed));
}

void set_hat(int hat, int bits) {
  sdl2.set_virtual_hat(device, hat, static_cast<unsigned char>(bits));
}

}  // namespace virtual_joystick
