/** @file loader.js  Brings the game to the page from a link. What the title needs (the game's
 *  code, its WebAssembly and the package of pictures) is fetched at once, side by side, under
 *  the loading screen's progress bar; the game then starts, and the sound effects of a game
 *  arrive while the title shows. The music is never fetched here: each track streams from
 *  its own address when it plays. Anything that fails to load says so, with a way to try
 *  again. Once everything has arrived the service worker keeps it for offline play. */
(function() {
  'use strict';
  var files = window.vantrik_files;
  var screen = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var percent = document.getElementById('loading-percent');
  var message = document.getElementById('loading-message');
  var retry = document.getElementById('loading-retry');
  var Module = window.Module;

  var names = Object.keys(files);
  var title = names.filter(function(name) { return files[name].kind == 'title'; });
  var later = names.filter(function(name) { return files[name].kind == 'later'; });
  var music = names.filter(function(name) { return files[name].kind == 'music'; });

  function fail(text, again) {
    screen.className = 'failed';
    message.textContent = text;
    retry.hidden = !again;
    retry.onclick = again || null;
  }

  // The page's address must be a web server's: a page opened as a file may fetch nothing.
  if (location.protocol == 'file:') {
    fail('This page cannot run opened as a file. Serve its folder with any web server, for ' +
         'example "python3 -m http.server -d build-web 8000", and open ' +
         'http://127.0.0.1:8000/ instead.');
    return;
  }
  if (typeof WebAssembly != 'object' || typeof fetch != 'function') {
    fail('This browser cannot run Vantrik: it needs WebAssembly, which every current version ' +
         'of Firefox, Chrome, Edge and Safari has.');
    return;
  }

  // One file's bytes, counted as they come; a missing file and a failed network say which.
  // A gzip copy is unpacked here, unless the host has already unpacked it on the way.
  function fetch_bytes(name, counted, packed) {
    var url = packed ? files[name].gz : files[name].url;
    return fetch(url).then(function(response) {
      if (!response.ok) {
        throw new Error('The file ' + url.replace(/\?.*/, '') + ' is missing from the server (' +
                        response.status + (response.statusText ? ' ' + response.statusText : '') +
                        ').');
      }
      return read_all(response.body.getReader(), counted).then(function(bytes) {
        if (!packed || bytes[0] != 0x1f || bytes[1] != 0x8b) return bytes;
        var unpacked = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
        return read_all(unpacked.getReader(), function() {});
      });
    }, function() {
      throw new Error('The network failed while ' + name + ' was loading. Check the ' +
                      'connection and try again.');
    });
  }
  function read_all(reader, counted) {
    var parts = [], size = 0;
    var next = function() {
      return reader.read().then(function(step) {
        if (step.done) {
          var bytes = new Uint8Array(size), at = 0;
          parts.forEach(function(part) { bytes.set(part, at); at += part.length; });
          return bytes;
        }
        parts.push(step.value);
        size += step.value.length;
        counted(step.value.length);
        return next();
      });
    };
    return next();
  }

  // What the title needs, side by side; a file that has arrived stays when trying again.
  // Browsers that can unpack gzip fetch the copies, a sixth of the size.
  var packed = typeof DecompressionStream == 'function' && typeof Blob.prototype.stream == 'function';
  var arrived = {}, got = {};
  function show_progress() {
    var sum = 0, total = 0;
    title.forEach(function(name) {
      // A host that unpacks the copy on the way brings the whole file's bytes.
      var size = packed ? files[name].gz_size : files[name].size;
      total += Math.max(size, got[name] || 0);
      sum += got[name] || 0;
    });
    var share = Math.min(100, Math.floor(100 * sum / total));
    bar.style.width = share + '%';
    percent.textContent = share + ' %';
  }
  function load_title() {
    screen.className = '';
    message.textContent = '';
    retry.hidden = true;
    Promise.all(title.map(function(name) {
      if (arrived[name]) return arrived[name];
      got[name] = 0;
      return fetch_bytes(name, function(count) {
        got[name] += count;
        show_progress();
      }, packed).then(function(bytes) { return arrived[name] = bytes; });
    })).then(start, function(error) { fail(error.message, load_title); });
  }

  // The game starts from what has arrived: its code from memory, and the emulation's package
  // loader given the package instead of fetching it itself.
  function start() {
    Module.wasmBinary = arrived['vantrik.wasm'];
    Module.getPreloadedPackage = function(name) { return arrived['vantrik.data'].buffer; };
    // The game's own splash is on the canvas from its first wait on.
    Module.postRun = [function() { screen.className = 'done'; }];
    Module.vantrik_title_shown = function() {
      window.vantrik_title_time = performance.now();
      load_later();
    };
    var code = URL.createObjectURL(new Blob([arrived['vantrik.js']], {type: 'text/javascript'}));
    var script = document.createElement('script');
    script.src = code;
    document.body.appendChild(script);
  }

  // The game stopped with a message (a file it needs could not be read, or a fault): the last
  // message is the one that says why.
  var last_error = '';
  var print_error = Module.printErr;
  Module.printErr = function(text) {
    last_error = text;
    print_error(text);
  };
  function stopped(what) {
    fail('The game stopped: ' + (last_error || what) + '. Reloading the page starts it again.',
         function() { location.reload(); });
  }
  Module.onExit = function(status) { if (status != 0) stopped('exit status ' + status); };
  Module.onAbort = function(what) { stopped(String(what)); };

  // The sounds of a game, each a promise of its bytes that the sound loader waits on.
  var arrivals = {};
  later.forEach(function(name) {
    var entry = arrivals['/' + name] = {};
    entry.promise = new Promise(function(resolve) { entry.resolve = resolve; });
  });
  Module.vantrik_arrival = function(path) {
    return arrivals[path] ? arrivals[path].promise : null;
  };
  // A sound that arrived but cannot be decoded: the game would wait for it for ever.
  Module.vantrik_broken = function(path) {
    fail('The sound ' + path.replace(/^\//, '') + ' could not be decoded: the game cannot ' +
         'start without it. Reloading the page fetches it again.', function() { location.reload(); });
  };
  // The address a music track streams from.
  Module.vantrik_stream = function(path) {
    var name = path.replace(/^\//, '');
    return music.indexOf(name) >= 0 ? files[name].url : null;
  };

  function load_later() {
    var missing = later.slice();
    var fetch_missing = function() {
      var now = missing;
      missing = [];
      // Every fetch ends before any is tried again.
      Promise.all(now.map(function(name) {
        return fetch_bytes(name, function() {}).then(function(bytes) {
          arrivals['/' + name].resolve(bytes);
        }, function(error) {
          missing.push(name);
          return error;
        });
      })).then(function(errors) {
        var error = errors.filter(Boolean)[0];
        if (!error) return keep_offline();
        fail(error.message + ' The sounds of a game wait for it.', function() {
          screen.className = 'done';
          fetch_missing();
        });
      });
    };
    fetch_missing();
  }

  // Offline play: the service worker keeps this build's files, fetched once the title and its
  // sounds are in, so that it never slows the first visit.
  function keep_offline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch(function(error) {
      console.warn('Vantrik: no offline play (' + error + ')');
    });
  }

  load_title();
})();
