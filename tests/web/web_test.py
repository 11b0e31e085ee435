"""@file web_test.py  The browser build played in headless Chromium, served from 127.0.0.1:
the title shows, Return starts a game, the arrows and a click walk the man, the cursors
show as the game made them, a tap walks one column and of two keys held together only the
one pressed last repeats, a grab and a throw change the board, Space pauses, Q ends the game with the page's own ending, and the
level reached survives a reload. The screen is read the way the end-to-end tests read the desktop window.

Usage: web_test.py WEB_BUILD_DIR E2E_SCREEN DATA_DIR [--measure SECONDS]
(--measure prints the frame pacing and the browser's processor use instead.)
Exits 77 (skipped) with the reason when the web build, Chromium or a tool is missing."""
import argparse
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
TEST_LIMIT = 240  # seconds for the whole test; ctest's own timeout is longer
# The progress file in the page's file system, under the home directory web/pre.js chose.
PROGRESS = "ENV.HOME + '/.vantrik'"
WIDTH, HEIGHT = 480, 624

# Keys as Chromium's input takes them: key, code, Windows key code, text.
KEYS = {
    "Return": ("Enter", "Enter", 13, "\r"),
    "Right": ("ArrowRight", "ArrowRight", 39, None),
    "Left": ("ArrowLeft", "ArrowLeft", 37, None),
    "Down": ("ArrowDown", "ArrowDown", 40, None),
    "Up": ("ArrowUp", "ArrowUp", 38, None),
    "space": (" ", "Space", 32, " "),
    "l": ("l", "KeyL", 76, "l"),
    "q": ("q", "KeyQ", 81, "q"),
    "Escape": ("Escape", "Escape", 27, None),
}

# For --measure: when each frame's sleep ends (the game's only timed waits, longer than 0).
TIME_FRAMES = """
window.frame_wakes = [];
var later = window.setTimeout;
window.setTimeout = function(callback, ms) {
  if (!(ms > 0)) return later.apply(window, arguments);
  return later.call(window, function() {
    frame_wakes.push(performance.now());
    return callback.apply(this, arguments);
  }, ms);
};
"""

# When the page saw each press and release of a key (the browser's own repeats left out), to
# tell whether a tap really was shorter than the game's repeat delay.
LOG_KEYS = """
window.key_log = [];
['keydown', 'keyup'].forEach(function(kind) {
  window.addEventListener(kind, function(event) {
    if (!event.repeat) key_log.push({kind: kind, code: event.keyCode, at: performance.now()});
  }, true);
});
"""

# The bit planes, size and hot spot of each cursor the game makes, as it hands them to the
# page's SDL_CreateCursor: that function is wrapped where the game's code is handed its
# imports.
LOG_CURSORS = """
window.cursors_made = [];
(function() {
  var memory = null;  // the game's memory, once its code is running
  function wrap(imports) {
    for (var module in imports) {
      for (var name in imports[module]) {
        var make = imports[module][name];
        if (typeof make != 'function' || make.name != '_SDL_CreateCursor') continue;
        imports[module][name] = (function(make) {
          return function(data, mask, w, h, hot_x, hot_y) {
            var bytes = (w >> 3) * h, heap = new Uint8Array(memory.buffer);
            cursors_made.push({data: Array.from(heap.subarray(data, data + bytes)),
                               mask: Array.from(heap.subarray(mask, mask + bytes)),
                               w: w, h: h, hot_x: hot_x, hot_y: hot_y});
            return make.apply(this, arguments);
          };
        })(make);
      }
    }
  }
  ['instantiate', 'instantiateStreaming'].forEach(function(way) {
    var original = WebAssembly[way];
    if (!original) return;
    WebAssembly[way] = function(source, imports) {
      if (imports) wrap(imports);
      return original.apply(this, arguments).then(function(made) {
        var exports = (made.instance || made).exports;
        for (var name in exports)
          if (exports[name] instanceof WebAssembly.Memory) memory = exports[name];
        return made;
      });
    };
  });
})();
"""

# The picture and hot spot of the canvas's CSS cursor, one letter a pixel: X black, o white,
# . see-through, ? anything else.
SHOWN_CURSOR = """
(function(css) {
  var found = /url\\("?([^")]*)"?\\)\\s+(\\d+)\\s+(\\d+)/.exec(css);
  if (!found) return JSON.stringify({error: 'no cursor picture in ' + css});
  return new Promise(function(done) {
    var picture = new Image();
    picture.onload = function() {
      var canvas = document.createElement('canvas');
      canvas.width = picture.width;
      canvas.height = picture.height;
      var context = canvas.getContext('2d');
      context.drawImage(picture, 0, 0);
      var p = context.getImageData(0, 0, picture.width, picture.height).data;
      var rows = [];
      for (var y = 0; y < picture.height; y++) {
        var row = '';
        for (var x = 0; x < picture.width; x++) {
          var i = 4 * (y * picture.width + x), rgb = [p[i], p[i + 1], p[i + 2]].join();
          row += p[i + 3] == 0 ? '.' : p[i + 3] != 255 ? '?' :
                 rgb == '0,0,0' ? 'X' : rgb == '255,255,255' ? 'o' : '?';
        }
        rows.push(row);
      }
      done(JSON.stringify({rows: rows, hot: [+found[2], +found[3]]}));
    };
    picture.onerror = function() { done(JSON.stringify({error: 'an unreadable picture'})); };
    picture.src = found[1];
  });
})(document.getElementById('canvas').style.cursor)
"""

COUNT_MUSIC = """
window.music_requests = 0;
var play = HTMLMediaElement.prototype.play;
HTMLMediaElement.prototype.play = function() {
  window.music_requests++;
  return play.apply(this, arguments);
};
"""


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


class Failure(Exception):
    pass


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory):
    """The build directory over HTTP on 127.0.0.1 only, on a free port, in this process."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(Quiet, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Game:
    """The page in the browser and its screen as e2e_screen reads it."""

    def __init__(self, browser, url, screen_tool, data, work):
        self.browser, self.url, self.tool, self.data, self.work = browser, url, screen_tool, data, work
        self.shots = 0
        self.shot = None
        self.seen = ""
        self.left = self.top = 0
        # Counts the music each page of the test asks the browser to play, and notes its keys
        # and the cursors the game makes.
        for script in (COUNT_MUSIC, LOG_KEYS, LOG_CURSORS):
            browser.call("Page.addScriptToEvaluateOnNewDocument", source=script)

    def load(self):
        self.browser.call("Page.navigate", url=self.url)
        return self.show_title(time.monotonic())

    def show_title(self, started):
        """Waits for the page's canvas and the title on it; the seconds since `started`."""
        self.wait_for("the page's canvas", 30, lambda: self.browser.evaluate(
            "document.readyState == 'complete' && !!document.getElementById('canvas')"))
        # Where the canvas stands on the page, which the screenshots take their areas from.
        box = json.loads(self.browser.evaluate(
            "(function() { var r = document.getElementById('canvas').getBoundingClientRect();"
            " return JSON.stringify({x: r.x + scrollX, y: r.y + scrollY,"
            " width: r.width, height: r.height}); })()"))
        self.left, self.top = box["x"], box["y"]
        if (box["width"], box["height"]) != (WIDTH, HEIGHT):
            raise Failure(f"the canvas shows {box['width']}x{box['height']}, not {WIDTH}x{HEIGHT}")
        if self.left != int(self.left) or self.top != int(self.top):
            raise Failure(f"the canvas stands between pixels, at {self.left},{self.top}")
        self.wait_for("the title screen", 60, self.title_showing)
        return time.monotonic() - started

    def snap(self):
        self.shots += 1
        self.shot = os.path.join(self.work, f"shot-{self.shots}.bmp")
        self.browser.screenshot(self.shot, self.left, self.top, WIDTH, HEIGHT)

    def read(self, *args):
        done = subprocess.run([self.tool, args[0], self.shot, self.data, *args[1:]],
                              capture_output=True, text=True, timeout=30)
        if done.returncode != 0:
            raise Failure(f"e2e_screen {args[0]}: {done.stderr.strip()}")
        return done.stdout.strip()

    def wait_for(self, what, seconds, check):
        deadline = time.monotonic() + seconds
        self.seen = ""
        while True:
            if check():
                return
            if time.monotonic() > deadline:
                raise Failure(f"waited {seconds}s for {what}; last seen: {self.seen or 'nothing'}")
            time.sleep(0.1)

    def title_showing(self):
        self.snap()
        title = self.read("title")
        self.seen = "title: " + title
        return not title.startswith("none")

    def shows_level(self, want):
        self.snap()
        shown = self.read("number", "48", "592")
        self.seen = f"level display '{shown}'"
        return shown == str(want)

    def man_column(self):
        row = self.read("manrow").split()
        self.seen = "man row: " + " ".join(row)
        for column, tile in enumerate(row):
            if tile in ("16", "17"):  # his face, happy or sad
                return column
        return -1

    def man_in(self, column):
        self.snap()
        return self.man_column() == column

    def paused(self):
        self.snap()
        at = self.read("find", "paused", "216", "576", "216", "576")
        self.seen = "pause label: " + at
        return at == "216 576"

    def board(self):
        self.snap()
        return self.read("board")

    def changes_board(self, what, action, *args):
        """The action changes the board within 10 s."""
        before = self.board()
        action(*args)
        self.wait_for(f"the {what} to change the board", 10, lambda: self.board() != before)

    def press(self, name):
        self.browser.key(*KEYS[name])

    def key_event(self, kind, name):
        """Half a key press: kind is "rawKeyDown" or "keyUp"."""
        key, code, key_code, _ = KEYS[name]
        self.browser.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                          windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def down(self, name):
        self.key_event("rawKeyDown", name)

    def up(self, name):
        self.key_event("keyUp", name)

    def held_for(self, name):
        """How long the page saw the key's last press held, in ms."""
        return self.browser.evaluate(
            f"(function() {{ var up = null; for (var i = key_log.length - 1; i >= 0; i--) {{"
            f" var e = key_log[i]; if (e.code != {KEYS[name][2]}) continue;"
            f" if (e.kind == 'keyup') up = e.at; else if (up !== null) return up - e.at; }}"
            f" return null; }})()")

    def tap(self, name, seconds):
        """A press and a release `seconds` later; returns how long the page saw it held."""
        self.down(name)
        time.sleep(seconds)
        self.up(name)
        return self.held_for(name)

    def standing_still(self, what, seconds=0.6):
        """Fails unless the man stands in the same column for the whole of `seconds`."""
        # A step of a frame that read a repeat just before the key went up may still come.
        time.sleep(0.15)
        self.snap()
        start = self.man_column()
        for _ in range(3):
            time.sleep(seconds / 3)
            self.snap()
            if self.man_column() != start:
                raise Failure(f"{what}, the man walked on from column {start} ({self.seen})")
        return start

    def click(self, x, y):
        self.browser.click(self.left + x, self.top + y)

    def step(self, column, action, *args):
        action(*args)
        self.wait_for(f"the man in column {column}", 10, lambda: self.man_in(column))

    def stored_progress(self):
        """The progress file as the page's file system holds it; None when there is none."""
        return self.browser.evaluate(
            f"(function() {{ try {{ return FS.readFile({PROGRESS}, {{encoding: 'utf8'}}); }}"
            " catch (e) { return null; } })()")

    def store_progress(self, text):
        """What an earlier visit would have left: the file, copied to IndexedDB."""
        self.browser.evaluate(
            f"new Promise(function(done) {{ FS.writeFile({PROGRESS}, {json.dumps(text)});"
            " FS.syncfs(false, function(e) { done(e ? String(e) : 'ok'); }); })")


def read_bmp(path):
    """Width, height and a function giving the (r, g, b) at x, y of a 24-bit BMP."""
    data = open(path, "rb").read()
    start = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little")
    height = int.from_bytes(data[22:26], "little", signed=True)
    stride = (width * 3 + 3) // 4 * 4

    def at(x, y):
        row = height - 1 - y if height > 0 else y
        i = start + row * stride + x * 3
        return data[i:i + 3]
    return width, abs(height), at


def blurred_blocks(path):
    """Of a picture taken at two device pixels per CSS pixel, the 2x2 blocks whose pixels
    differ: a canvas scaled up smoothly has them along every edge, a sharp one none."""
    width, height, at = read_bmp(path)
    blurred = 0
    for y in range(0, height - 1, 2):
        for x in range(0, width - 1, 2):
            corner = at(x, y)
            if at(x + 1, y) != corner or at(x, y + 1) != corner or at(x + 1, y + 1) != corner:
                blurred += 1
    return width, height, blurred


def music_requests(game):
    return game.browser.evaluate("window.music_requests")


def music_playing(game):
    return game.browser.evaluate("!!(SDL.music.audio && !SDL.music.audio.paused)")


def play(game):
    took = game.load()
    print(f"-- the title showed {took:.2f} s after the page was asked for")
    game.wait_for("the level display to show 1", 10, lambda: game.shows_level(1))
    if game.stored_progress() is not None:
        raise Failure("a new browser profile already holds a progress file")

    print("-- no music is asked for before the first key; the first key starts it, once")
    time.sleep(1)
    if music_requests(game) != 0:
        raise Failure(f"the title asked for music {music_requests(game)} times before a key")
    print("-- L steps the start level; Return starts a game at the level shown")
    game.press("l")
    game.wait_for("the level display to show 2", 10, lambda: game.shows_level(2))
    game.wait_for("the title music", 10, lambda: music_playing(game))
    time.sleep(1)
    if music_requests(game) != 1:
        raise Failure(f"the title music was asked for {music_requests(game)} times, not once")
    game.press("Return")
    game.wait_for("the game to start (the man in column 5)", 20, lambda: game.man_in(5))
    game.wait_for("the game at level 2", 10, lambda: game.shows_level(2))
    need = game.read("number", "400", "608")
    if need != "8":
        raise Failure(f"level 2 should need 8 lines; the panel shows '{need}'")

    print("-- the arrows walk the man, and so do clicks in his row")
    game.step(6, game.press, "Right")
    game.step(4, lambda: (game.press("Left"), time.sleep(0.3), game.press("Left")))
    game.step(5, game.click, 400, 550)  # right of him in his row
    game.step(4, game.click, 20, 600)  # left of him, in the panel

    print("-- the mouse shows the game's cursors as the game drew them, by zone")
    check_cursors(game, man=4)

    print("-- a held arrow repeats: the man walks on while it is held")
    game.browser.hold_key(*KEYS["Right"][:3], 0.4)
    game.snap()
    walked = (game.man_column() - 4) % 10
    if walked < 3:
        raise Failure(f"an arrow held for 0.4 s walked the man {walked} columns ({game.seen})")

    print("-- a tap walks one column, however many taps")
    check_taps(game)

    print("-- two arrows held together: only the one pressed last repeats, and nothing "
          "repeats once both are let go")
    check_rollovers(game)

    print("-- a grab takes gems from the column above the man, a throw puts gems back")
    game.changes_board("grab", game.press, "Down")
    game.changes_board("throw", game.press, "Up")

    print("-- Space pauses, and the key that ends the pause does nothing else")
    game.snap()
    here = game.man_column()
    game.press("space")
    game.wait_for("the pause label", 10, lambda: game.paused())
    game.press("Right")
    game.wait_for("the pause to end", 10, lambda: not game.paused())
    game.wait_for(f"the man back in column {here}", 10, lambda: game.man_in(here))

    print("-- Escape ends the game; a key goes back to the title, which Q quits")
    game.press("Escape")
    game.wait_for("the game-over bricks", 20,
                  lambda: game.board().split().count("25") == 110)
    game.press("Return")
    game.wait_for("the title screen", 20, game.title_showing)
    game.press("q")
    game.wait_for("the page's own ending", 20, lambda: game.browser.evaluate(
        "getComputedStyle(document.getElementById('ended')).display != 'none'"
        " && getComputedStyle(document.getElementById('canvas')).display == 'none'"))
    stored = game.stored_progress()
    if stored != "10\n":
        raise Failure(f"quitting should leave the progress file holding 10, not {stored!r}")

    print("-- what the game saved survives a reload")
    game.load()
    stored = game.stored_progress()
    if stored != "10\n":
        raise Failure(f"after a reload the progress file holds {stored!r}, not '10\\n'")

    print("-- zoomed to twice the size, the game's pixels stay sharp squares")
    game.browser.zoom(2)
    try:
        game.snap()
        width, height, blurred = blurred_blocks(game.shot)
    finally:
        game.browser.zoom(1)
    if (width, height) != (2 * WIDTH, 2 * HEIGHT):
        raise Failure(f"the zoomed canvas showed at {width}x{height}, not twice {WIDTH}x{HEIGHT}")
    if blurred > 0:
        raise Failure(f"zoomed to twice the size, {blurred} blocks of 2x2 pixels are blurred")

    print("-- a level reached of 12, stored earlier, is offered after a reload")
    game.store_progress("12\n")
    game.load()
    game.wait_for("the level display to show 1", 10, lambda: game.shows_level(1))
    for want in list(range(2, 13)) + [1]:
        game.press("l")
        game.wait_for(f"the level display to show {want}", 10, lambda: game.shows_level(want))


# The cursors in the order the game makes them, and where each shows in a game with the man
# in column `man` (his figure spans x 16 to 30 of his cell).
CURSOR_ZONES = (("the pointer, on the man", lambda man: (48 * man + 23, 550)),
                ("walk left, left of the man", lambda man: (20, 550)),
                ("walk right, right of the man", lambda man: (470, 600)),
                ("grab and throw, over the board", lambda man: (240, 200)))


def planes_picture(made):
    """A cursor's bit planes as SDL 1.2 reads them (the leftmost pixel in a byte's top bit):
    data and mask black, mask alone white, neither see-through; data alone ('!') the game
    never makes."""
    rows = []
    row_bytes = made["w"] // 8
    for y in range(made["h"]):
        row = ""
        for x in range(made["w"]):
            byte, bit = y * row_bytes + x // 8, 0x80 >> (x % 8)
            dark, shown = made["data"][byte] & bit, made["mask"][byte] & bit
            row += ("X" if dark else "o") if shown else ("!" if dark else ".")
        rows.append(row)
    return rows


def check_cursors(game, man):
    made = game.browser.evaluate("cursors_made")
    if len(made) != len(CURSOR_ZONES):
        raise Failure(f"the page saw {len(made)} cursors made, not {len(CURSOR_ZONES)}")
    for (what, where), cursor in zip(CURSOR_ZONES, made):
        x, y = where(man)
        game.browser.move(game.left + x, game.top + y)
        want = {"rows": planes_picture(cursor), "hot": [cursor["hot_x"], cursor["hot_y"]]}
        shown = {}

        def shows_it():
            shown.clear()
            shown.update(json.loads(game.browser.evaluate(SHOWN_CURSOR)))
            return shown == want

        try:
            game.wait_for(what, 10, shows_it)
        except Failure:
            if "error" in shown:
                raise Failure(f"{what}: {shown['error']}") from None
            raise Failure(f"{what}: the page shows the cursor with its hot spot at "
                          f"{shown['hot']}\n  " + "\n  ".join(shown["rows"]) +
                          f"\nwhere the game made it with its hot spot at {want['hot']}\n  " +
                          "\n  ".join(want["rows"])) from None


# The game's key repeat starts 100 ms after a press; a tap is well short of that.
REPEAT_DELAY_MS = 100
TAP_SECONDS = 0.07


def check_taps(game):
    walked = []
    for _ in range(5):
        game.snap()
        before = game.man_column()
        for attempt in range(5):
            held = game.tap("Right", TAP_SECONDS)
            if held is not None and held < REPEAT_DELAY_MS - 10:
                break
            # The machine was too busy to let the key go in time: that was no tap.
            print(f"   a tap was seen held {held} ms; once more")
            time.sleep(0.5)
            game.snap()
            before = game.man_column()
        else:
            raise Failure("no tap shorter than the repeat delay reached the page")
        game.wait_for("the tap to walk the man", 10, lambda: not game.man_in(before))
        walked.append((game.standing_still("after a tap") - before) % 10)
    if walked != [1] * 5:
        raise Failure(f"five taps of {TAP_SECONDS * 1000:.0f} ms walked {walked} columns")


def check_rollovers(game):
    # Right pressed, then Left; Right let go while Left is held on.
    game.down("Right")
    time.sleep(0.3)
    game.down("Left")
    time.sleep(0.3)
    game.up("Right")
    # He walks a column a frame, round and round: a few looks at uneven times see him in more
    # than one column while he walks.
    seen = set()
    for _ in range(5):
        game.snap()
        seen.add(game.man_column())
    if len(seen) == 1:
        raise Failure("Left, pressed last and held on, stopped repeating when Right was let go "
                      f"({game.seen})")
    game.up("Left")
    game.standing_still("once Right and then Left were let go")
    # Right pressed, then Left; Left let go first, while Right is still held.
    game.down("Right")
    time.sleep(0.3)
    game.down("Left")
    time.sleep(0.3)
    game.up("Left")
    game.standing_still("with Right still held and Left, pressed last, let go")
    game.up("Right")
    game.standing_still("once Left and then Right were let go")


def cpu_seconds(pgid):
    """The processor time so far of every process in the browser's session."""
    ticks = 0
    for entry in os.listdir("/proc"):
        try:
            fields = open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if int(fields[2]) == pgid:  # the fields after the name start at the state
            ticks += int(fields[11]) + int(fields[12])
    return ticks / os.sysconf("SC_CLK_TCK")


def measure(game, seconds):
    """Frame pacing and the browser's processor use, on the title and then in a game."""
    took = game.load()
    print(f"time to the title: {took:.2f} s")
    for what in ("title", "game"):
        if what == "game":
            game.press("Return")
            game.wait_for("the game", 20, lambda: game.man_in(5))
        game.browser.evaluate("frame_wakes.length = 0")
        cpu, wall = cpu_seconds(game.browser.process.pid), time.monotonic()
        time.sleep(seconds)
        cpu, wall = cpu_seconds(game.browser.process.pid) - cpu, time.monotonic() - wall
        wakes = game.browser.evaluate("frame_wakes")
        periods = sorted(b - a for a, b in zip(wakes, wakes[1:]))
        if not periods:
            raise Failure("no frame woke from its sleep")
        at = lambda share: periods[min(len(periods) - 1, int(share * len(periods)))]
        print(f"{what}: {len(periods)} frames, period median {at(0.5):.1f} ms, "
              f"10% {at(0.1):.1f}, 90% {at(0.9):.1f}, max {periods[-1]:.1f}; "
              f"browser CPU {100 * cpu / wall:.1f}% of one core")


def check_console(browser):
    lines = browser.console_lines()
    # Chromium's empty gamepad slots are no joysticks.
    if "Warning - No joysticks." not in lines:
        raise Failure("the game found a joystick where the browser has none:\n  " +
                      "\n  ".join(lines[:20]))
    # The emulation's messages that would mean a gap of its has come back.
    bad = [l for l in lines if "exception" in l or "Aborted" in l or "null function" in l
           or "Cannot find preloaded" in l or "NotAllowedError" in l]
    if bad:
        raise Failure("the page reported:\n  " + "\n  ".join(bad[:20]))


def browser_tools():
    """Chromium's path, once it, ImageMagick and the DevTools client are found; else skips."""
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if chromium is None:
        skip("Chromium is not installed (scripts/install-deps web installs it)")
    if shutil.which("convert") is None:
        skip("ImageMagick's convert is not installed")
    try:
        import websocket  # noqa: F401
    except ImportError:
        skip("the DevTools client python3-websocket is not installed")
    return chromium


def kept(work):
    """After a failure: None when E2E_KEEP keeps the screenshots in `work`, else `work`."""
    if not os.environ.get("E2E_KEEP"):
        return work
    print(f"screenshots kept in {work}", file=sys.stderr)
    return None


def limit_time(seconds):
    """A test that runs longer, or is told to stop, fails with the reason."""
    def out_of_time(signum, frame):
        raise Failure(f"the test took more than {seconds} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.signal(signal.SIGTERM, out_of_time)
    signal.alarm(seconds)


def find_chromium(web_build):
    """Chromium's path, once the build and every tool the browser tests need are there; else
    skips with the reason."""
    missing = [f for f in ("index.html", "vantrik.js", "vantrik.wasm", "vantrik.data")
               if not os.path.isfile(os.path.join(web_build, f))]
    if missing:
        skip(f"no web build in {web_build} (missing {', '.join(missing)}); "
             "`make web` builds it with emscripten")
    return browser_tools()


def run_test(web_build, limit, prefix, body):
    """The build served on 127.0.0.1 and body(start_browser, url, work) run within the time
    limit, with a working directory of its own; 0 when it passes, 1 with the failure and the
    page's last messages when it fails (E2E_KEEP keeps the directory then). Every browser that
    start_browser started is ended."""
    chromium = find_chromium(web_build)
    from cdp import Browser

    limit_time(limit)
    server = serve(web_build)
    work = tempfile.mkdtemp(prefix=prefix)
    browsers = []

    def start_browser():
        browsers.append(Browser(chromium, 30))
        return browsers[-1]
    try:
        body(start_browser, f"http://127.0.0.1:{server.server_port}/index.html", work)
        return 0
    except (Failure, RuntimeError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        if browsers:
            print("page console:\n  " + "\n  ".join(browsers[-1].console_lines()[-30:]),
                  file=sys.stderr)
        work = kept(work)
        return 1
    finally:
        signal.alarm(0)
        for browser in browsers:
            browser.close()
        server.shutdown()
        if work:
            shutil.rmtree(work, ignore_errors=True)


def run(web_build, screen_tool, data, body):
    """Runs `body(game)` on the build served from 127.0.0.1 in a headless Chromium of its
    own, within TEST_LIMIT; returns the exit status: 0 when it returns, 1 when it fails
    (with the page's console), 77 when something it needs is missing."""
    def with_game(start_browser, url, work):
        body(Game(start_browser(), url, screen_tool, data, work))
    return run_test(web_build, TEST_LIMIT, "vantrik-web-", with_game)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web_build")
    parser.add_argument("screen_tool")
    parser.add_argument("data")
    parser.add_argument("--measure", type=float, metavar="SECONDS",
                        help="instead of the test, time the frames and the processor use")
    args = parser.parse_args()

    def body(game):
        if args.measure:
            game.browser.call("Page.addScriptToEvaluateOnNewDocument", source=TIME_FRAMES)
            measure(game, args.measure)
            return
        play(game)
        check_console(game.browser)
        print("-- ok")

    return run(args.web_build, args.screen_tool, args.data, body)


if __name__ == "__main__":
    sys.exit(main())
