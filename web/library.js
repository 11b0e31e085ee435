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
  // SDL 1.2. The page's on-screen buttons are held and repeat the same way.
  SDL_EnableKeyRepeat__deps: ['$SDL', '$web_keys'],
  SDL_EnableKeyRepeat: function(delay, interval) {
    SDL.keyCodes[37] = 276;  // left
    SDL.keyCodes[38] = 273;  // up
    SDL.keyCodes[39] = 275;  // right
    SDL.keyCodes[40] = 274;  // down
    web_keys.delay = delay;
    web_keys.interval = interval;
    // Capturing on the window comes before the emulation's own listeners on the document.
    window.addEventListener('keydown', function(event) {
      if (event.repeat) {
        event.stopImmediatePropagation();
        event.preventDefault();
        return;
      }
      web_keys.hold(event.keyCode);
    }, true);
    window.addEventListener('keyup', function(event) {
      if (event.keyCode == web_keys.held) web_keys.stop();
    }, true);
    window.addEventListener('blur', function() { web_keys.stop(); }, true);
    return 0;
  },

  // Keys. The page cancels only the keys the game reads, and only without Ctrl, Alt or Meta:
  // the browser's shortcuts, Tab and the function keys stay the browser's. Other keys still
  // reach the game uncancelled (any key ends its pause, as on the desktop); keys with those
  // modifiers never do, so that Ctrl+L reloads nothing into the start level. Once the game
  // has ended, no key reaches it: the page's own button takes Return and Space.
  $web_keys__deps: ['$SDL'],
  $web_keys: {
    // DOM key codes: Return, Escape, Space, A, K, L, P, Q, Z and the four arrows.
    GAME: {13: 1, 27: 1, 32: 1, 65: 1, 75: 1, 76: 1, 80: 1, 81: 1, 90: 1,
           37: 1, 38: 1, 39: 1, 40: 1},
    ended: false,
    delay: 0,
    interval: 0,
    held: 0,    // the DOM key code repeating while held, 0 for none
    timer: 0,
    sort: function(event) {
      if (web_keys.ended || event.ctrlKey || event.altKey || event.metaKey) {
        event.stopImmediatePropagation();
        return;
      }
      // The emulation cancels every key it is given; this one it may see, not cancel.
      if (!web_keys.GAME[event.keyCode])
        Object.defineProperty(event, 'preventDefault', {value: function() {}});
    },
    stop: function() {
      clearTimeout(web_keys.timer);
      clearInterval(web_keys.timer);
      web_keys.held = 0;
    },
    push: function(type, code) {
      SDL.events.push({type: type, keyCode: code, location: 0, preventDefault: function() {}});
    },
    // A key that went down starts to repeat once held for the delay given, else the repeat's.
    hold: function(code, delay) {
      web_keys.stop();
      if (web_keys.delay <= 0) return;
      web_keys.held = code;
      web_keys.timer = setTimeout(function() {
        web_keys.timer = setInterval(function() { web_keys.push('keydown', code); },
                                     web_keys.interval);
        web_keys.push('keydown', code);
      }, delay || web_keys.delay);
    },
    // The page's buttons: the same events as the key with that DOM code. A finger's tap
    // lasts longer than a key's press, so a button starts to repeat only once plainly held.
    TOUCH_DELAY: 300,
    down: function(code) {
      web_keys.push('keydown', code);
      web_keys.hold(code, Math.max(web_keys.delay, web_keys.TOUCH_DELAY));
    },
    up: function(code) {
      if (web_keys.held == code) web_keys.stop();
      web_keys.push('keyup', code);
    },
  },
  $web_keys__postset: "['keydown', 'keyup', 'keypress'].forEach(function(kind) {" +
      "window.addEventListener(kind, web_keys.sort, true); });" +
      "Module['web_key_down'] = web_keys.down; Module['web_key_up'] = web_keys.up;",

  // Pads. The emulation asks the browser for its pads at every read of a button or an axis,
  // counts Chromium's empty slots as pads, and has no hat. Here the browser is asked once per
  // turn of the page's event loop, which is once per frame of the game; the connected pads
  // are numbered from 0 without gaps; a standard-mapping pad's D-pad (its buttons 12 to 15)
  // reads as hat 0 and no longer as buttons, as a desktop pad's D-pad does. A new press
  // tries to start the sound, which the browser may or may not count as the player's gesture.
  $web_pads__deps: ['$SDL', '$web_sound'],
  $web_pads: {
    DPAD: {12: 0x01, 13: 0x04, 14: 0x08, 15: 0x02},  // up, down, left, right as SDL's hat bits
    list: null,   // this turn's connected pads
    pressed: {},  // pad index -> how many buttons were held at the last reading
    read: function() {
      if (web_pads.list) return web_pads.list;
      var all = navigator.getGamepads ? navigator.getGamepads() : [];
      var list = web_pads.list = [];
      for (var i = 0; i < all.length; i++) {
        if (all[i] && all[i].connected !== false) list.push(all[i]);
      }
      queueMicrotask(function() { web_pads.list = null; });
      web_pads.note_presses(list);
      return list;
    },
    note_presses: function(list) {
      var pressed = {};
      var any_new = false;
      list.forEach(function(pad) {
        var held = pad.buttons.filter(function(b) { return b.pressed; }).length;
        if (held > (web_pads.pressed[pad.index] || 0)) any_new = true;
        pressed[pad.index] = held;
      });
      web_pads.pressed = pressed;
      if (any_new) web_sound.start();
    },
    standard: function(pad) { return pad && pad.mapping == 'standard' && pad.buttons.length > 15; },
    pad: function(joystick) { return web_pads.read()[joystick - 1]; },
  },
  $web_pads__postset: "SDL.getGamepads = web_pads.read;",

  SDL_NumJoysticks__deps: ['$web_pads'],
  SDL_NumJoysticks: function() {
    return web_pads.read().length;
  },
  SDL_JoystickNumHats__deps: ['$web_pads'],
  SDL_JoystickNumHats: function(joystick) {
    return web_pads.standard(web_pads.pad(joystick)) ? 1 : 0;
  },
  SDL_JoystickGetHat__deps: ['$web_pads'],
  SDL_JoystickGetHat: function(joystick, hat) {
    var pad = web_pads.pad(joystick);
    if (hat != 0 || !web_pads.standard(pad)) return 0;
    var bits = 0;
    for (var b in web_pads.DPAD) {
      if (pad.buttons[b].pressed) bits |= web_pads.DPAD[b];
    }
    return bits;
  },
  SDL_JoystickGetButton__deps: ['$web_pads'],
  SDL_JoystickGetButton: function(joystick, button) {
    var pad = web_pads.pad(joystick);
    if (!pad || button >= pad.buttons.length) return 0;
    if (web_pads.standard(pad) && web_pads.DPAD[button]) return 0;
    return pad.buttons[button].pressed ? 1 : 0;
  },

  // The emulation logs each call to the console, and the title screen stops the joystick
  // subsystem every two seconds while it looks for a pad plugged in meanwhile.
  SDL_QuitSubSystem: function(flags) {},

  // Files under the home directory live in the page's IndexedDB storage, in the records of
  // emscripten's IDBFS, which the page reads in before the game starts; what the game writes
  // there is stored here when it asks. IDBFS's own copy back waits for ever on a transaction
  // that aborts (a full storage) and keeps a connection that clearing the site's data has
  // closed, so this stores the files itself, beside the game: no frame waits for it. One
  // store at a time; a store asked for meanwhile follows. Each one first reads the progress
  // stored (another tab's, perhaps) and keeps the higher level, in the same transaction. One
  // that fails, or takes too long, is said on the page and tried again at the next save.
  $web_home__deps: ['$FS', '$IDBFS', '$ENV'],
  $web_home: {
    busy: false,       // a store is under way
    again: false,      // another store was asked for meanwhile
    db: null,          // the open connection, null when there is none yet (or no more)
    stores: 0,         // stores begun, so that a late answer of an older one is told apart
    LIMIT_MS: 2000,    // a store taking longer is reported, and no longer waited for
    NOTE_ID: 'storage-note',
    home: function() { return ENV['HOME'] || '/home/web_user'; },

    // The first decimal integer of a progress file's text, as the game reads it; 0 for none
    // or one outside the levels.
    level_in: function(text) {
      var found = /^\s*[+-]?(\d+)/.exec(text);
      var level = found ? parseInt(found[1], 10) : 0;
      return level >= 10 && level <= 20 ? level : 0;
    },

    // A short line along the top of the page, over whatever the layout puts there, which
    // the player can read on any screen; '' takes it away.
    say: function(text) {
      var note = document.getElementById(web_home.NOTE_ID);
      if (!note && !text) return;
      if (!note) {
        note = document.createElement('p');
        note.id = web_home.NOTE_ID;
        note.setAttribute('role', 'status');
        note.style.cssText = 'position: fixed; left: 0; right: 0; top: 0; z-index: 20;' +
            'margin: 0; padding: 6px 12px; background: rgba(0, 0, 0, 0.85); color: #fc6;' +
            'font: 14px sans-serif; text-align: center; pointer-events: none;';
        document.body.appendChild(note);
      }
      note.textContent = text;
      note.style.display = text ? 'block' : 'none';
    },

    reason: function(error) {
      var name = error && error.name ? error.name : '';
      if (name == 'QuotaExceededError') return "this site's storage in the browser is full";
      if (name == 'timeout') return "the browser's storage did not answer in time";
      if (name == 'InvalidStateError') return "the browser's storage was closed";
      return String(error && error.message ? error.message : error);
    },

    failed: function(error) {
      err('Vantrik: the progress could not be stored in the browser: ' + web_home.reason(error));
      web_home.say('Your progress could not be kept in this browser: ' + web_home.reason(error) +
                   '. It will be tried again at the next save.');
    },

    // The connection, opened (and the store made, as IDBFS makes it) when there is none.
    open: function(then) {
      if (web_home.db) return then(null, web_home.db);
      var request;
      try {
        request = IDBFS.indexedDB().open(web_home.home(), IDBFS.DB_VERSION);
      } catch (e) {
        return then(e);
      }
      request.onupgradeneeded = function() {
        var db = request.result;
        var files = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME) ?
            request.transaction.objectStore(IDBFS.DB_STORE_NAME) :
            db.createObjectStore(IDBFS.DB_STORE_NAME);
        if (!files.indexNames.contains('timestamp')) {
          files.createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      request.onsuccess = function() {
        var db = request.result;
        // Clearing the site's data closes it: the next store opens a new one.
        db.onclose = function() { if (web_home.db == db) web_home.db = null; };
        db.onversionchange = function() { db.close(); if (web_home.db == db) web_home.db = null; };
        web_home.db = db;
        IDBFS.dbs[web_home.home()] = db;
        then(null, db);
      };
      request.onerror = function(event) {
        event.preventDefault();
        then(request.error || new Error('IndexedDB could not be opened'));
      };
    },

    // The regular files of the home directory, as IDBFS keeps them.
    entries: function() {
      var home = web_home.home(), entries = {};
      FS.readdir(home).forEach(function(name) {
        var path = home + '/' + name, stat = FS.stat(path);
        if (!FS.isFile(stat.mode)) return;
        entries[path] = {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
      });
      return entries;
    },

    // One transaction: the stored progress read, the higher level kept, the files written.
    // `then` hears null on success or the error.
    write: function(db, then) {
      var progress = web_home.home() + '/.vantrik', entries = web_home.entries();
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var answered = false;
      var answer = function(error) {
        if (answered) return;
        answered = true;
        then(error);
      };
      transaction.oncomplete = function() { answer(null); };
      // A request that fails aborts the whole transaction: nothing is stored in part.
      transaction.onabort = function() { answer(transaction.error || new Error('aborted')); };
      var put_all = function() {
        for (var path in entries) files.put(entries[path], path);
      };
      if (!entries[progress]) return put_all();
      files.get(progress).onsuccess = function(event) {
        var stored = event.target.result, mine = entries[progress];
        var decode = function(bytes) { return new TextDecoder().decode(bytes); };
        var theirs = stored && stored.contents ? web_home.level_in(decode(stored.contents)) : 0;
        if (theirs > web_home.level_in(decode(mine.contents))) {
          // Another tab got further: its file stays, and this tab's file takes its level, so
          // that the game's next save keeps it too.
          delete entries[progress];
          FS.writeFile(progress, stored.contents);
        }
        put_all();
      };
    },

    store: function() {
      var number = ++web_home.stores, late = false, answered = false;
      web_home.busy = true;
      var next = function() {
        web_home.busy = false;
        if (web_home.again) {
          web_home.again = false;
          web_home.store();
        }
      };
      // A store that takes too long is said on the page and waited for no more: the next save
      // tries again. Should it still end well, and no later one has begun, the line goes.
      var limit = setTimeout(function() {
        late = true;
        web_home.failed({name: 'timeout'});
        next();
      }, web_home.LIMIT_MS);
      var done = function(error) {
        if (answered) return;
        answered = true;
        clearTimeout(limit);
        var latest = number == web_home.stores;
        if (error && (!late || latest)) web_home.failed(error);
        if (!error && latest) web_home.say('');
        if (!late) next();
      };
      var attempt = function(retry) {
        web_home.open(function(error, db) {
          if (error) return done(error);
          try {
            web_home.write(db, function(error) {
              if (error && retry && !web_home.db) return attempt(false);
              done(error);
            });
          } catch (e) {
            // A connection that clearing the site's data closed: once more on a new one.
            if (web_home.db == db) web_home.db = null;
            if (retry) return attempt(false);
            done(e);
          }
        });
      };
      attempt(true);
    },
  },
  web_keep_home__deps: ['$web_home'],
  web_keep_home: function() {
    if (web_home.busy) {
      web_home.again = true;
      return;
    }
    web_home.store();
  },

  // A page cannot end its tab: the page says that the game has ended instead.
  web_show_ended__deps: ['$web_keys'],
  web_show_ended: function() {
    web_keys.ended = true;
    if (Module['vantrik_ended']) Module['vantrik_ended']();
  },

  // Sound. Until the player's first gesture the browser refuses to start music (its
  // autoplay rule), and the emulation reports each refused track as stopped, so that the game
  // would ask again every frame: until then the music counts as playing, and the title's
  // track is asked for once the browser allows it. Touchstart, which the emulation resumes
  // the sound on, is no such gesture; touchend and pointerup are. The page's switches turn
  // music and sound effects off and on (remembered in the browser), and a hidden page plays
  // no music: while music may not play, it counts as playing and is held paused.
  $web_sound__deps: ['$SDL', '$web_away'],
  $web_sound: {
    music_on: true,
    effects_on: true,
    held: null,  // the track paused because music may not play now
    gesture: function() {
      return navigator.userActivation ? navigator.userActivation.hasBeenActive : true;
    },
    start: function() {
      if (SDL.audioContext && SDL.audioContext.state == 'suspended') {
        SDL.audioContext.resume().catch(function() {});
      }
    },
    music_allowed: function() { return web_sound.music_on && !document.hidden; },
    // Holds or lets go of the playing track after a switch or a change of visibility.
    update: function() {
      var audio = SDL.music && SDL.music.audio;
      if (!web_sound.music_allowed()) {
        if (audio && !audio.paused) {
          audio.pause();
          web_sound.held = audio;
        }
      } else if (web_sound.held) {
        if (web_sound.held == audio) audio.play().catch(function() {});
        web_sound.held = null;
      }
    },
    set: function(music, effects) {
      web_sound.music_on = !!music;
      web_sound.effects_on = !!effects;
      web_sound.update();
    },
  },
  $web_sound__postset: "['keydown', 'mousedown', 'pointerup', 'touchend', 'click'].forEach(" +
      "function(kind) { window.addEventListener(kind, web_sound.start, true); });" +
      "document.addEventListener('visibilitychange', web_sound.update);" +
      "Module['web_set_sound'] = web_sound.set;" +
      "(function(play) { SDL.playWebAudio = function(audio) { play(audio);" +
      " if (!web_sound.effects_on && audio && audio.webAudioGainNode)" +
      " audio.webAudioGainNode['gain']['value'] = 0; }; })(SDL.playWebAudio);",
  // The title and the game loop ask this once a frame, which tells the page that a game's
  // frames run (see web_away).
  Mix_PlayingMusic__deps: ['$SDL', '$web_sound', '$web_away'],
  Mix_PlayingMusic: function() {
    web_away.frame();
    if (!web_sound.gesture() || !web_sound.music_allowed()) return 1;
    return SDL.music.audio && !SDL.music.audio.paused ? 1 : 0;
  },

  // Looking away. When the page is hidden or loses the focus while a game's frames run, the
  // page presses the pause key for the player, once: the game shows its own pause, which the
  // player's next key ends. Nothing is pressed on the title, during the level-end sequences
  // (the pause comes at the first frame of play after them, if the player is still away), in
  // the game's own pause or after the game has ended. A pause the page pressed counts as
  // answered once the game's frames run again with the page in view.
  $web_away__deps: ['$SDL', '$web_keys'],
  $web_away: {
    focused: true,
    pressed: false,  // the page pressed the pause key and the game has not run since
    away: function() { return document.hidden || !web_away.focused; },
    // One frame of the title or of the game loop: never one of the pause or a sequence.
    frame: function() {
      if (!_web_in_game()) {
        web_away.pressed = false;
        return;
      }
      if (!web_away.away()) {
        web_away.pressed = false;
      } else if (!web_away.pressed) {
        web_away.pressed = true;
        web_keys.push('keydown', 80);
        web_keys.push('keyup', 80);
      }
    },
  },
  $web_away__postset: "window.addEventListener('blur', function() { web_away.focused = false; });" +
      "window.addEventListener('focus', function() { web_away.focused = true; });",
});
