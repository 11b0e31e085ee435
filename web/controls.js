/** @file controls.js  The page around the game: the game's size and place on any screen, the
 *  touch controls, the fullscreen, music and sound switches, the help on the keys, and the
 *  ending page's button by key and pad. Runs after the page's Module is made, before the game
 *  loads. */
(function() {
  var GAME_WIDTH = 480, GAME_HEIGHT = 624;
  var root = document.documentElement;
  var body = document.body;
  var controls = document.getElementById('controls');
  var walk = document.getElementById('walk');
  var coarse = window.matchMedia('(pointer: coarse)');

  // The smallest number of CSS pixels that is a whole number of device pixels.
  function step(ratio) {
    for (var n = 1; n <= 16; n++) {
      if (Math.abs(n * ratio - Math.round(n * ratio)) < 1e-6) return n;
    }
    return 1;
  }

  // The game's size in CSS pixels in a room of width x height: a whole number of device pixels
  // per game pixel, as many as fit; where not even one fits, the largest size that does.
  function fit(width, height, ratio) {
    var times = Math.floor(Math.min(width * ratio / GAME_WIDTH, height * ratio / GAME_HEIGHT) +
                           1e-9);
    if (times >= 1) return {width: GAME_WIDTH * times / ratio, height: GAME_HEIGHT * times / ratio};
    var scale = Math.max(0, Math.min(width / GAME_WIDTH, height / GAME_HEIGHT));
    return {width: Math.floor(GAME_WIDTH * scale * ratio) / ratio,
            height: Math.floor(GAME_HEIGHT * scale * ratio) / ratio};
  }

  // The room the game has with the controls below it or beside it.
  function room(arrangement) {
    body.classList.remove('below', 'beside');
    body.classList.add(arrangement);
    var width = root.clientWidth, height = root.clientHeight, left = 0;
    var box = controls.getBoundingClientRect();
    if (arrangement == 'below') {
      height -= box.height;
    } else {
      if (body.classList.contains('touch')) left = walk.getBoundingClientRect().width;
      width -= box.width + left;
    }
    return {arrangement: arrangement, left: left, width: width, height: height};
  }

  // Of the two arrangements, the one that shows the game larger; below on a tie.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    body.classList.toggle('touch', coarse.matches);
    var best = null;
    ['below', 'beside'].forEach(function(arrangement) {
      var r = room(arrangement);
      r.size = fit(r.width, r.height, ratio);
      if (!best || r.size.width > best.size.width + 1e-6) best = r;
    });
    body.classList.remove('below', 'beside');
    body.classList.add(best.arrangement);
    // Centred in its room, at a corner that falls on whole device pixels.
    var unit = step(ratio);
    var x = best.left + Math.max(0, best.width - best.size.width) / 2;
    var y = Math.max(0, best.height - best.size.height) / 2;
    root.style.setProperty('--game-x', Math.floor(x / unit) * unit + 'px');
    root.style.setProperty('--game-y', Math.floor(y / unit) * unit + 'px');
    root.style.setProperty('--game-w', best.size.width + 'px');
    root.style.setProperty('--game-h', best.size.height + 'px');
  }

  var pending = false;
  function relayout() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(function() {
      pending = false;
      layout();
    });
  }
  ['resize', 'orientationchange', 'fullscreenchange'].forEach(function(kind) {
    window.addEventListener(kind, relayout);
  });
  if (window.visualViewport) window.visualViewport.addEventListener('resize', relayout);
  if (coarse.addEventListener) coarse.addEventListener('change', relayout);
  // A zoom changes the device pixels per CSS pixel, which resize does not always tell.
  (function watch_ratio() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function() {
      relayout();
      watch_ratio();
    }, {once: true});
  })();

  // The wheel over the game throws; it never scrolls the page as well.
  document.getElementById('canvas').addEventListener('wheel', function(event) {
    event.preventDefault();
  }, {passive: false});

  // Which buttons show: the title's or the game's, by whether a game runs.
  var shown_in_game = -1;
  function watch_game() {
    var in_game = Module.calledRun && Module._web_in_game ? Module._web_in_game() : 0;
    if (in_game != shown_in_game) {
      shown_in_game = in_game;
      body.classList.toggle('title', !in_game);
      layout();
    }
    requestAnimationFrame(watch_game);
  }

  // A touch button is held like the key it stands for.
  Array.prototype.forEach.call(controls.querySelectorAll('button[data-key]'), function(button) {
    var code = Number(button.getAttribute('data-key'));
    var held = false;
    button.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      if (held || !Module.web_key_down) return;
      held = true;
      if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
      Module.web_key_down(code);
    });
    var release = function() {
      if (!held) return;
      held = false;
      Module.web_key_up(code);
    };
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(kind) {
      button.addEventListener(kind, release);
    });
    button.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  });

  // The switches, remembered in the browser where it lets the page keep them.
  function stored(name) {
    try {
      return window.localStorage.getItem('vantrik-' + name) != 'off';
    } catch (e) {
      return true;
    }
  }
  function store(name, on) {
    try {
      window.localStorage.setItem('vantrik-' + name, on ? 'on' : 'off');
    } catch (e) {
    }
  }
  var music_button = document.getElementById('music');
  var sound_button = document.getElementById('sound');
  function apply_sound() {
    music_button.setAttribute('aria-pressed', String(stored('music')));
    sound_button.setAttribute('aria-pressed', String(stored('sound')));
    if (Module.web_set_sound) Module.web_set_sound(stored('music'), stored('sound'));
  }
  [['music', music_button], ['sound', sound_button]].forEach(function(pair) {
    pair[1].addEventListener('click', function() {
      store(pair[0], !stored(pair[0]));
      apply_sound();
    });
  });
  apply_sound();
  Module.preRun = Module.preRun || [];
  Module.preRun.push(apply_sound);
  Module.preRun.push(watch_game);

  var full = document.getElementById('fullscreen');
  if (!document.fullscreenEnabled) full.hidden = true;
  full.addEventListener('click', function() {
    if (document.fullscreenElement) document.exitFullscreen();
    else root.requestFullscreen().catch(function() {});
  });
  document.addEventListener('fullscreenchange', function() {
    full.setAttribute('aria-pressed', String(!!document.fullscreenElement));
  });

  var help = document.getElementById('help');
  var help_button = document.getElementById('help-button');
  function show_help(open) {
    help.hidden = !open;
    help_button.setAttribute('aria-expanded', String(open));
  }
  help_button.addEventListener('click', function() { show_help(help.hidden); });
  document.getElementById('help-close').addEventListener('click', function() {
    show_help(false);
  });

  // Once the game has ended its page's button takes the focus, so that Return or Space press
  // it, and a new press of any pad button presses it too.
  var ended = Module.vantrik_ended;
  Module.vantrik_ended = function() {
    if (ended) ended();
    var again = document.getElementById('again');
    again.focus();
    var held = -1;  // buttons held when the game ended, which must be let go first
    (function watch_pads() {
      var count = 0;
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      for (var i = 0; i < pads.length; i++) {
        if (!pads[i]) continue;
        pads[i].buttons.forEach(function(b) { if (b.pressed) count++; });
      }
      if (held >= 0 && count > held) {
        again.click();
        return;
      }
      held = held < 0 ? count : Math.min(held, count);
      requestAnimationFrame(watch_pads);
    })();
  };

  layout();
})();
