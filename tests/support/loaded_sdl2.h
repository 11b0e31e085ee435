/** @file loaded_sdl2.h  Test support: the SDL2 library that sdl12-compat has loaded into the
 *  process, and its functions by name, for the tests that look beneath the 1.2 API; there is
 *  one only when media/video_env.h's library_is_compat(). */
#pragma once

#include <SDL.h>
#include <dlfcn.h>

namespace loaded_sdl2 {

// Only the copy already in the process will do: a second SDL2 would know nothing of the
// first one's window and devices. nullptr when none is loaded.
inline void* library() { return dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD); }

// Sets `fn` to the library's function `name`; false when it has none.
template <typename Fn>
bool find(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

}  // namespace loaded_sdl2
