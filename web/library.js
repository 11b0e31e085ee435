/** @file library.js  What emscripten's own SDL 1.2 and SDL_mixer emulation leaves out or
 *  gets wrong for this game, filled in; each piece names the behaviour it answers.
 *
 *  How emscripten reads this file, for a C++ reader: each key of the object handed to
 *  mergeInto is a function the game's C and C++ code can call by that name (an extern "C"
 *  declaration there, as media/platform.cpp's web_show_ended), and it replaces the
 *  emulation's function of the same name. Only what the game calls is linked in. `name__deps`
 *  lists what `name` uses, so that it is linked too; a key starting with `$` is a JavaScript
 *  object or helper of this file (called without the `$`), and `_name` is the game's own
 *  function `name` as seen from here (`_malloc`, `_web_keep_home`). Arguments arrive as
 *  numbers: a pointer is an offset into the game's memory, read through HEAPU8 (bytes) or
 *  HEAP32 (32-bit words, at the offset divided by 4), and a char* is read with UTF8ToString.
 *  The numbers given here that the C++ side relies on are checked there: the file handles'
 *  layout by platform.cpp's static_asserts, the arrows' key numbers against media/input.h by
 *  the web.arrow_keys test. */

mergeInto(LibraryManager.library, {
  // The emulation's SDL_RWFromFile hands out a small index, not a structure: the
  // SDL_RWseek/SDL_RWread/SDL_RWclose macros call through its function slots and land on a
  // null function. Here a handle is a real structure in the game's memory, with working
  // slots over the file system, and it is also filed under its address in the emulation's
  // own table, where its picture and sound loaders look a handle's file name up.
  $web_rwops__deps: ['$SDL', '$FS', 'malloc', 'free'],
  $web_rwops: {
    SIZE: 40,       // at least the structure's size (32 bytes in wasm32)
    slots: null,    // seek, read, write and close, made once
    make_slots: function() {
      web_rwops.slots = [
        addFunction(function(rw, offset, whence) {
          try {
            return FS.llseek(SDL.rwops[rw].stream, offset, whence);
          } catch (e) {
            return -1;
          }
        }, 'iiii'),
        addFunction(function(rw, ptr, size, count) {
          if (size == 0) return 0;
          try {
            return Math.floor(FS.read(SDL.rwops[rw].stream, HEAP8, ptr, size * count) / size);
          } catch (e) {
            return 0;
          }
        }, 'iiiii'),
        addFunction(function(rw, ptr, size, count) { return 0; }, 'iiiii'),
        addFunction(function(rw) { _SDL_FreeRW(rw); return 0; }, 'ii'),
      ];
    },
  },

  // A sound that arrives after the title, or a music track that streams from its own address,
  // is not in the file system: its handle has no file, and the sound loader below finds it.
  SDL_RWFromFile__deps: ['$web_rwops', '$web_error', '$PATH_FS'],
  SDL_RWFromFile: function(name_ptr, mode_ptr) {
    var name = UTF8ToString(name_ptr);
    var stream = null;
    try {
      stream = FS.open(name, 'r');
    } catch (e) {
      var path = PATH_FS.resolve(name);
      if (!(Module['vantrik_arrival'] && Module['vantrik_arrival'](path)) &&
          !(Module['vantrik_stream'] && Module['vantrik_stream'](path))) {
        web_error.set("Couldn't open " + name);
        return 0;
      }
    }
    if (!web_rwops.slots) web_rwops.make_slots();
    var rw = _malloc(web_rwops.SIZE);
    HEAPU8.fill(0, rw, rw + web_rwops.SIZE);
    for (var i = 0; i < 4; i++) HEAP32[(rw >> 2) + i] = web_rwops.slots[i];
    SDL.rwops[rw] = {filename: name, mimetype: Browser.getMimetype(name), stream: stream};
    return rw;
  },

  // The emulation's own SDL_FreeRW shortens its table of indexes once its last handles are
  // freed, down to index 0, so that its next open returns 0, which reads as a failure. Here
  // handles are addresses: freeing one closes its file and frees its structure.
  SDL_FreeRW__deps: ['$web_rwops'],
  SDL_FreeRW: function(rw) {
    var entry = SDL.rwops[rw];
    if (!entry) return;
    delete SDL.rwops[rw];
    if (entry.stream !== undefined) {
      if (entry.stream) FS.close(entry.stream);
      _free(rw);
    }
  },

  // The emulation's sound loader decodes what the file system holds and plays music from a
  // copy of the whole file. Here a sound is decoded by Web Audio, to start at once when played,
  // from the file system or, for a sound of a game, once it has arrived; the game waits for
  // those before a game starts (web_sounds_ready). A music track, minutes long, plays from an
  // <audio> element streaming from the track's own address, decoding as it goes.
  $web_sounds__deps: ['$SDL'],
  $web_sounds: {
    waiting: 0,  // sounds loaded whose samples are not decoded yet
    decode: function(webAudio, name, bytes) {
      web_sounds.waiting++;
      Promise.resolve(bytes).then(function(bytes) {
        // Decoding takes the buffer over: the copy goes.
        return SDL.audioContext['decodeAudioData'](bytes.slice().buffer);
      }).then(function(samples) {
        webAudio.decodedBuffer = samples;
        var waiting = webAudio.onDecodeComplete;
        webAudio.onDecodeComplete = undefined;
        waiting.forEach(function(play) { play(); });
        web_sounds.waiting--;
      }, function(error) {
        err("Couldn't load " + name + ': ' + error);
        if (Module['vantrik_broken']) Module['vantrik_broken'](name);
      });
    },
  },
  Mix_LoadWAV_RW__deps: ['$SDL', '$PATH_FS', '$web_sounds', 'SDL_FreeRW'],
  Mix_LoadWAV_RW: function(rw, freesrc) {
    var entry = SDL.rwops[rw];
    if (!entry) return 0;
    var name = PATH_FS.resolve(entry.filename);
    var stream = Module['vantrik_stream'] && Module['vantrik_stream'](name);
    var record = {source: name, audio: undefined, webAudio: undefined};
    if (stream) {
      record.audio = new Audio();
      record.audio.preload = 'none';  // nothing comes before the track is played
      record.audio.src = stream;
      // A track halted while it still streams in refuses the play it was asked for; any other
      // refusal is worth a line.
      record.audio.play = function() {
        var playing = HTMLMediaElement.prototype.play.apply(this, arguments);
        if (playing) {
          playing.catch(function(error) {
            if (error.name != 'AbortError') err('Vantrik: the music could not play: ' + error);
          });
        }
        return playing;
      };
    } else if (SDL.audioContext) {
      record.webAudio = {onDecodeComplete: []};
      web_sounds.decode(record.webAudio, name,
                        entry.stream ? FS.readFile(name) : Module['vantrik_arrival'](name));
    } else {
      return 0;
    }
    if (freesrc) _SDL_FreeRW(rw);
    SDL.audios.push(record);
    return SDL.audios.length - 1;
  },
  Mix_LoadMUS__deps: ['SDL_RWFromFile', 'Mix_LoadWAV_RW'],
  Mix_LoadMUS: function(name_ptr) {
    var rw = _SDL_RWFromFile(name_ptr, 0);
    return rw ? _Mix_LoadWAV_RW(rw, 1) : 0;
  },
  // The first wait of a frame is the title's first frame, on the screen: the page is told,
  // and fetches the sounds of a game only from then on.
  SDL_Delay__deps: ['emscripten_sleep'],
  SDL_Delay: function(ms) {
    var shown = Module['vantrik_title_shown'];
    if (ms > 0 && shown) {
      Module['vantrik_title_shown'] = null;
      shown();
    }
    _emscripten_sleep(ms);
  },
  web_sounds_ready__deps: ['$web_sounds'],
  web_sounds_ready: function() {
    return web_sounds.waiting == 0 ? 1 : 0;
  },

  // The emulation keeps one fixed error text and drops what SDL_SetError is given.
  $web_error__deps: ['$SDL'],
  $web_error: {
    set: function(text) {
      if (SDL.errorMessage) _free(SDL.errorMessage);
      SDL.errorMessage = allocateUTF8(text);
    },
  },
  SDL_SetError__deps: ['$web_error', '$formatString'],
  SDL_SetError: function(format, varargs) {
    web_error.set(UTF8ArrayToString(formatString(format, varargs), 0));
  },

  // Missing from the emulation (a link error). A picture is a canvas there, and the
  // screen's format is the canvas's own: a copy is the converted picture.
  SDL_DisplayFormat__deps: ['SDL_ConvertSurface'],
  SDL_DisplayFormat: function(surface) {
    return _SDL_ConvertSurface(surface);
  },

  // Missing from the emulation (link errors). A cursor becomes a CSS cursor picture drawn
  // from SDL 1.2's two bit planes (most significant bit leftmost): data and mask both set is
  // black, mask alone white, no mask see-through.
  $web_cursors: [null],
  SDL_CreateCursor__deps: ['$web_cursors'],
  SDL_CreateCursor: function(data, mask, w, h, hot_x, hot_y) {
    var canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    var context = canvas.getContext('2d');
    var picture = context.createImageData(w, h);
    var row_bytes = w >> 3;
    for (var y = 0; y < h; y++) {
      for (var x = 0; x < w; x++) {
        var byte = y * row_bytes + (x >> 3), bit = 0x80 >> (x & 7);
        var shown = HEAPU8[mask + byte] & bit, dark = HEAPU8[data + byte] & bit;
        var at = (y * w + x) * 4;
        var level = dark ? 0 : 255;
        picture.data[at] = picture.data[at + 1] = picture.data[at + 2] = level;
        picture.data[at + 3] = shown ? 255 : 0;
      }
    }
    context.putImageData(picture, 0, 0);
    web_cursors.push('url(' + canvas.toDataURL() + ') ' + hot_x + ' ' + hot_y + ', auto');
    return web_cursors.length - 1;
  },
  SDL_SetCursor__deps: ['$web_cursors'],
  SDL_SetCursor: function(cursor) {
    if (web_cursors[cursor]) Module['canvas'].style.cursor = web_cursors[cursor];
  },

  // The emulation gives the arrow keys SDL2-style codes (1103 to 1106) where SDL 1.2 has 273
  // to 276, lets the browser's own key repeat through at the system's pace, and makes
  // SDL_EnableKeyRepeat do nothing. The game calls this once at start-up, before it reads a
  // key: the arrows get their SDL 1.2 codes, the browser's repeats are dropped, and the key
  // pressed last repeats while held, after `delay` ms and then every `interval` ms, as in
  // SDL 1.2.
  SDL_EnableKeyRepeat__deps: ['$SDL'],
  SDL_EnableKeyRepeat: function(delay, interval) {
    SDL.keyCodes[37] = 276;  // left
    SDL.keyCodes[38] = 273;  // up
    SDL.keyCodes[39] = 275;  // right
    SDL.keyCodes[40] = 274;  // down
    var held = {code: 0, timer: 0};
    var stop = function() {
      clearTimeout(held.timer);
      clearInterval(held.timer);
      held.code = 0;
    };
    var repeat = function(code) {
      SDL.events.push({type: 'keydown', keyCode: code, location: 0, preventDefault: function() {}});
    };
    // Capturing on the window comes before the emulation's own listeners on the document.
    window.addEventListener('keydown', function(event) {
      if (event.repeat) {
        event.stopImmediatePropagation();
        event.preventDefault();
        return;
      }
      stop();
      if (delay <= 0) return;
      var code = held.code = event.keyCode;
      held.timer = setTimeout(function() {
        held.timer = setInterval(function() { repeat(code); }, interval);
        repeat(code);
      }, delay);
    }, true);
    window.addEventListener('keyup', function(event) {
      if (event.keyCode == held.code) stop();
    }, true);
    window.addEventListener('blur', stop, true);
    return 0;
  },

  // The emulation counts every slot of navigator.getGamepads() that is not undefined, and
  // Chromium fills its empty slots with null: four joysticks that are not there. The browser
  // build offers no joystick at all, since the emulation's reading of a pad is untried (no
  // pad reaches a headless browser): none is counted, as on a desktop without one.
  SDL_NumJoysticks: function() {
    return 0;
  },

  // The emulation logs each call to the console, and the title screen stops the joystick
  // subsystem every two seconds while it looks for a pad plugged in meanwhile.
  SDL_QuitSubSystem: function(flags) {},

  // Files under the home directory live in the page's IndexedDB storage, which the page
  // reads in before the game starts; what the game writes there reaches it only when asked.
  // One copy at a time: a request during a copy is made once that one is done.
  $web_home: {busy: false, again: false},
  web_keep_home__deps: ['$web_home', '$FS'],
  web_keep_home: function() {
    if (web_home.busy) {
      web_home.again = true;
      return;
    }
    web_home.busy = true;
    FS.syncfs(false, function(error) {
      if (error) err('Vantrik: the progress could not be stored in the browser: ' + error);
      web_home.busy = false;
      if (web_home.again) {
        web_home.again = false;
        _web_keep_home();
      }
    });
  },

  // A page cannot end its tab: the page says that the game has ended instead.
  web_show_ended: function() {
    if (Module['vantrik_ended']) Module['vantrik_ended']();
  },

  // Until the page's first key or click the browser refuses to start music (its autoplay
  // rule), and the emulation reports each refused track as stopped, so that the game asks
  // again every frame. Until then the music counts as playing: the title's track is asked for
  // once the player has pressed something.
  $web_gesture: {seen: false},
  $web_gesture__postset: "['keydown', 'mousedown', 'touchstart'].forEach(function(kind) {" +
      "window.addEventListener(kind, function() { web_gesture.seen = true; }, true); });",
  Mix_PlayingMusic__deps: ['$SDL', '$web_gesture'],
  Mix_PlayingMusic: function() {
    if (!web_gesture.seen) return 1;
    return SDL.music.audio && !SDL.music.audio.paused ? 1 : 0;
  },
});
