/** @file library.js  What emscripten's own SDL 1.2 and SDL_mixer emulation leaves out or
 *  gets wrong for this game, filled in; each piece names the behaviour it answers. */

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

  SDL_RWFromFile__deps: ['$web_rwops', '$web_error'],
  SDL_RWFromFile: function(name_ptr, mode_ptr) {
    var name = UTF8ToString(name_ptr);
    var stream;
    try {
      stream = FS.open(name, 'r');
    } catch (e) {
      web_error.set("Couldn't open " + name);
      return 0;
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
    if (entry.stream) {
      FS.close(entry.stream);
      _free(rw);
    }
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

    // A short line under the game, which the player can read; '' takes it away.
    say: function(text) {
      var note = document.getElementById(web_home.NOTE_ID);
      if (!note && !text) return;
      if (!note) {
        note = document.createElement('p');
        note.id = web_home.NOTE_ID;
        note.setAttribute('role', 'status');
        note.style.cssText = 'color: #fc6; font: 14px sans-serif; margin: 8px 0;';
        var canvas = Module['canvas'];
        if (canvas && canvas.parentNode) canvas.parentNode.insertBefore(note, canvas.nextSibling);
        else document.body.appendChild(note);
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
