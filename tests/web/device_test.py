"""@file device_test.py  The browser build as players meet it on other devices, in headless
Chromium: a phone plays by touch alone; a laptop, a 4K screen and a screen at 1.5 device pixels
per CSS pixel show the whole game centred and sharp; the browser keeps its own keys; the game
pauses when the page is hidden or loses the focus; a gamepad plays.

Usage: device_test.py WEB_BUILD_DIR E2E_SCREEN DATA_DIR [--shots DIR] [--only PART...]
(--shots keeps the phone, laptop and 4K screenshots there as PNG files; --only plays only
the parts named, of phone, screens, keys, hiding, losing_focus, gamepad and comforts.)
Exits 77 (skipped) with the reason when the web build, Chromium or a tool is missing."""
import argparse
import base64
import json
import os
import subprocess
import sys
import time

# The browser test's helpers, imported without leaving compiled copies in the source tree.
sys.dont_write_bytecode = True
from web_test import (HEIGHT, TIME_FRAMES, WIDTH, Failure, Game, check_console, music_requests,
                      read_bmp, run_test)

TEST_LIMIT = 280  # seconds for the whole test; ctest's own timeout is longer

# Viewports as players have them: CSS width, height, device pixels per CSS pixel, and whether
# it is a phone (mobile layout, touch).
PHONE = ("phone", 390, 844, 3, True)
SCREENS = [
    ("laptop", 1366, 625, 1, False),
    ("4k", 3840, 2160, 1, False),
    ("ratio-1.5", 1280, 720, 1.5, False),
    ("ratio-1.25", 1536, 826, 1.25, False),
]

# What the page records of the keys it is given: the key and whether anyone cancelled it, as
# the browser sees it once every listener has run. Listening before the page's own listeners,
# which may stop a key from going further, it reads the event once its dispatch is over.
RECORD_KEYS = """
window.keys_seen = [];
window.addEventListener('keydown', function(e) {
  var seen = {key: e.key};
  keys_seen.push(seen);
  setTimeout(function() { seen.cancelled = e.defaultPrevented; });
}, true);
"""

# A standard-mapping pad that the test plugs in and presses; every call of getGamepads counted.
FAKE_PAD = """
window.pad_reads = 0;
window.pad_slots = [null, null, null, null];
window.pad_release = null;  // [button, reads left] of a press let go after so many reads
navigator.getGamepads = function() {
  pad_reads++;
  if (pad_release && pad_release[1]-- == 0) {
    press_pad(pad_release[0], false);
    pad_release = null;
  }
  return pad_slots.slice();
};
window.plug_pad = function() {
  var buttons = [];
  for (var i = 0; i < 17; i++) buttons.push({pressed: false, touched: false, value: 0});
  var pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
             axes: [0, 0, 0, 0], buttons: buttons, timestamp: performance.now()};
  pad_slots[0] = pad;
  var event = new Event('gamepadconnected');
  event.gamepad = pad;
  window.dispatchEvent(event);
};
window.press_pad = function(button, down) {
  var pad = pad_slots[0];
  pad.buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
  pad.timestamp = performance.now();
};
window.press_pad_for = function(button, reads) {
  press_pad(button, true);
  pad_release = [button, reads];
};
"""

# Standard-mapping buttons.
PAD_A, PAD_B, PAD_RIGHT = 0, 1, 15


class Device(Game):
    """The page at a viewport of its own; the screen read back at the game's own pixels."""

    def __init__(self, browser, url, screen_tool, data, work):
        super().__init__(browser, url, screen_tool, data, work)
        self.ratio = 1

    def view(self, name, width, height, ratio, mobile):
        self.name, self.ratio = name, ratio
        self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=ratio, mobile=mobile)
        self.browser.call("Emulation.setTouchEmulationEnabled", enabled=mobile,
                          maxTouchPoints=5 if mobile else 1)

    def load(self):
        self.browser.call("Page.navigate", url=self.url)
        self.wait_for("the page's canvas", 30, lambda: self.browser.evaluate(
            "document.readyState == 'complete' && !!document.getElementById('canvas')"))
        self.wait_for("the title screen", 60, self.title_showing)

    def rect(self, element_id):
        return json.loads(self.browser.evaluate(
            f"JSON.stringify(document.getElementById('{element_id}').getBoundingClientRect())"))

    def capture(self, box, png):
        """The box as the screen shows it, at the screen's own pixels, into a PNG file."""
        shot = self.browser.call("Page.captureScreenshot", format="png", clip={
            "x": box["x"], "y": box["y"], "width": box["width"], "height": box["height"],
            "scale": 1})
        with open(png, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def snap(self):
        """The game at one screenshot pixel per game pixel, for e2e_screen."""
        self.shots += 1
        png = os.path.join(self.work, f"shot-{self.shots}.png")
        self.shot = os.path.join(self.work, f"shot-{self.shots}.bmp")
        self.capture(self.rect("canvas"), png)
        subprocess.run(["convert", png, "-sample", f"{WIDTH}x{HEIGHT}!", "bmp3:" + self.shot],
                       check=True, timeout=30)

    def touch(self, element_id=None, x=None, y=None):
        """One finger down and up, on the middle of an element or at a point of the page."""
        if element_id is not None:
            r = self.rect(element_id)
            x, y = r["x"] + r["width"] / 2, r["y"] + r["height"] / 2
        self.browser.call("Input.dispatchTouchEvent", type="touchStart",
                          touchPoints=[{"x": x, "y": y}])
        self.browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def tap_game(self, x, y):
        """A tap at (x, y) of the game's own pixels."""
        r = self.rect("canvas")
        self.touch(x=r["x"] + x * r["width"] / WIDTH, y=r["y"] + y * r["height"] / HEIGHT)


def sharp_blocks(png, bmp):
    """The game's device pixels per game pixel in a screenshot of it: the screenshot must be
    a whole number of them each way, the same both ways, and every block of that many pixels
    one colour."""
    subprocess.run(["convert", png, "bmp3:" + bmp], check=True, timeout=60)
    width, height, _ = read_bmp(bmp)
    if width % WIDTH or height % HEIGHT or width // WIDTH != height // HEIGHT:
        raise Failure(f"the game shows at {width}x{height} device pixels, not a whole number "
                      f"of times {WIDTH}x{HEIGHT}")
    k = width // WIDTH
    data = open(bmp, "rb").read()
    start = int.from_bytes(data[10:14], "little")
    stride = (width * 3 + 3) // 4 * 4
    rows = [data[start + y * stride:start + y * stride + width * 3] for y in range(height)]
    mixed = 0
    for y in range(0, height, k):
        if any(rows[y + i] != rows[y] for i in range(1, k)):
            mixed += 1
            continue
        row = rows[y]
        for x in range(0, width * 3, 3 * k):
            if row[x:x + 3 * k] != row[x:x + 3] * k:
                mixed += 1
    if mixed:
        raise Failure(f"at {k} device pixels per game pixel, {mixed} blocks are not one colour")
    return k


def check_placement(game, width, height):
    """The whole game inside the viewport, clear of the page's controls, centred in the room
    they leave, its corner on a whole device pixel."""
    canvas, controls = game.rect("canvas"), game.rect("controls")
    ratio = game.ratio
    for edge in ("x", "y"):
        if abs(canvas[edge] * ratio - round(canvas[edge] * ratio)) > 1e-6:
            raise Failure(f"{game.name}: the game's corner {edge} {canvas[edge]} falls between "
                          "device pixels")
    if (canvas["x"] < 0 or canvas["y"] < 0 or canvas["right"] > width + 1e-6
            or canvas["bottom"] > height + 1e-6):
        raise Failure(f"{game.name}: the game at {canvas} does not fit in {width}x{height}")
    # The controls take a band across the bottom or a column at the right.
    room = {"left": 0, "top": 0, "right": width, "bottom": height}
    if controls["width"] >= width - 1:
        room["bottom"] = controls["top"]
    else:
        room["right"] = controls["left"]
        walk = game.rect("walk")
        if walk["width"] > 0 and walk["right"] <= canvas["x"]:
            room["left"] = walk["right"]
    cut = json.loads(game.browser.evaluate(
        "JSON.stringify(Array.prototype.filter.call(document.querySelectorAll('#controls "
        f"button'), function(b) {{ var r = b.getBoundingClientRect(); return r.width > 0 && "
        f"(r.left < 0 || r.top < 0 || r.right > {width} || r.bottom > {height}); }})"
        ".map(function(b) { return b.textContent; }))"))
    if cut:
        raise Failure(f"{game.name}: the page's buttons {cut} reach out of the viewport")
    if canvas["bottom"] > room["bottom"] + 1e-6 or canvas["right"] > room["right"] + 1e-6:
        raise Failure(f"{game.name}: the game at {canvas} is under the controls at {controls}")
    # The corner goes down to where whole CSS and device pixels meet: every 4 CSS pixels at
    # ratio 1.25, every 2 at 1.5.
    slack = 10 / ratio
    for low, high, start, end in (("left", "right", "x", "right"), ("top", "bottom", "y", "bottom")):
        before, after = canvas[start] - room[low], room[high] - canvas[end]
        if abs(before - after) > slack:
            raise Failure(f"{game.name}: the game is off centre, {before} and {after} from the "
                          f"edges of its room {room}")
    return canvas


def keep_shot(game, shots, name):
    if shots:
        game.capture({"x": 0, "y": 0, "width": game.browser.evaluate("innerWidth"),
                      "height": game.browser.evaluate("innerHeight")},
                     os.path.join(shots, name + ".png"))


def screens(game, shots):
    """Laptop, 4K and ratio 1.5: the game whole, centred and sharp, following each resize."""
    game.view(*SCREENS[0])
    game.load()
    for name, width, height, ratio, mobile in SCREENS:
        print(f"-- {name} {width}x{height} at ratio {ratio}: whole, centred, sharp")
        game.view(name, width, height, ratio, mobile)
        want = max(1, int(min(width * ratio / WIDTH, height * ratio / HEIGHT)))
        # The page follows the resize on its next frame.
        game.wait_for(f"the {name} layout", 10,
                      lambda: abs(game.rect("canvas")["width"] * ratio - WIDTH * want) < 1e-6
                      or want > 1 and abs(game.rect("canvas")["width"] * ratio
                                          - WIDTH * (want - 1)) < 1e-6)
        check_placement(game, width, height)
        png = os.path.join(game.work, name + ".png")
        game.capture(game.rect("canvas"), png)
        k = sharp_blocks(png, os.path.join(game.work, name + ".bmp"))
        print(f"   {k} device pixels per game pixel")
        game.wait_for("the panel's level display", 10, lambda: game.shows_level(1))
        keep_shot(game, shots, name)


def phone(game, shots):
    """A phone: the game as wide as whole device pixels allow, a game played by touch alone."""
    name, width, height, ratio, mobile = PHONE
    print(f"-- phone {width}x{height} at ratio {ratio}, touch: the game fills the width")
    game.view(*PHONE)
    game.load()
    if "touch" not in game.browser.evaluate("document.body.className"):
        raise Failure("a touch screen shows no touch controls")
    canvas = check_placement(game, width, height)
    png = os.path.join(game.work, "phone.png")
    game.capture(canvas, png)
    k = sharp_blocks(png, os.path.join(game.work, "phone.bmp"))
    if k != width * ratio // WIDTH:
        raise Failure(f"the phone shows {k} device pixels per game pixel where "
                      f"{width * ratio // WIDTH} fit its width")
    keep_shot(game, shots, "phone")
    small = json.loads(game.browser.evaluate(
        "JSON.stringify(Array.prototype.filter.call(document.querySelectorAll('#controls "
        "button'), function(b) { var r = b.getBoundingClientRect(); return r.width > 0 &&"
        " (r.width < 48 || r.height < 48); }).map(function(b) { return b.textContent; }))"))
    if small:
        raise Failure(f"touch buttons smaller than 48 CSS pixels: {small}")

    print("-- the first tap starts the sound and the game; grab, throw and walk by touch")
    time.sleep(1)
    if music_requests(game) != 0:
        raise Failure(f"the title asked for music {music_requests(game)} times before a tap")
    game.touch("start-button")
    game.wait_for("the sound to run after the first tap", 10, lambda: game.browser.evaluate(
        "!!SDL.audioContext && SDL.audioContext.state == 'running'"))
    game.wait_for("the game to start", 20, lambda: game.man_in(5))
    game.wait_for("the game's music after the first tap", 10, lambda: game.browser.evaluate(
        "!!(SDL.music.audio && !SDL.music.audio.paused)"))
    game.changes_board("grab", game.touch, "grab-button")
    game.changes_board("throw", game.touch, "throw-button")
    game.touch("right-button")
    game.wait_for("the man in column 6", 10, lambda: game.man_in(6))
    # A tap on the game itself is a click: left of the man in his row walks him left.
    game.tap_game(100, 550)
    game.wait_for("the man in column 5 after a tap on the game", 10, lambda: game.man_in(5))

    print("-- turned on its side, the phone shows the game whole and sharp beside its controls")
    game.view("phone on its side", height, width, ratio, mobile)
    game.wait_for("the layout on its side", 10,
                  lambda: "beside" in game.browser.evaluate("document.body.className"))
    canvas = check_placement(game, height, width)
    game.capture(canvas, png)
    sharp_blocks(png, os.path.join(game.work, "phone.bmp"))
    keep_shot(game, shots, "phone-on-its-side")
    game.wait_for("the man in column 5", 10, lambda: game.man_in(5))


def key_with(game, key, code, key_code, modifiers=0):
    params = {"key": key, "code": code, "windowsVirtualKeyCode": key_code,
              "nativeVirtualKeyCode": key_code, "modifiers": modifiers}
    game.browser.call("Input.dispatchKeyEvent", type="rawKeyDown", **params)
    game.browser.call("Input.dispatchKeyEvent", type="keyUp", **params)


CTRL = 2
# Keys and whether the page cancels them, on the title.
KEY_CASES = [
    ("Tab", "Tab", 9, 0, False),
    ("F12", "F12", 123, 0, False),
    ("F11", "F11", 122, 0, False),
    ("l", "KeyL", 76, CTRL, False),  # Ctrl+L: the browser's, not the start level's
    ("=", "Equal", 187, CTRL, False),  # zooms in, and Ctrl+- back out
    ("-", "Minus", 189, CTRL, False),
    ("f", "KeyF", 70, CTRL, False),
    ("ArrowLeft", "ArrowLeft", 37, 4, False),  # Alt+Left: back
    ("ArrowDown", "ArrowDown", 40, 0, True),
    ("a", "KeyA", 65, 0, True),
    ("l", "KeyL", 76, 0, True),
]


def keys(game):
    """The browser keeps its keys; the game's keys are the game's."""
    print("-- F5 and Ctrl+R reload the page")
    game.view(*SCREENS[0])
    game.load()
    for name, modifiers in (("F5", 0), ("Ctrl+R", CTRL)):
        game.browser.evaluate("window.before_reload = 1")
        if name == "F5":
            key_with(game, "F5", "F5", 116)
        else:
            key_with(game, "r", "KeyR", 82, modifiers)
        game.wait_for(f"{name} to reload the page", 20,
                      lambda: game.browser.evaluate("window.before_reload === undefined"))
        game.wait_for("the title screen", 60, game.title_showing)

    print("-- Tab, the function keys and the browser's shortcuts are not cancelled; the "
          "game's keys are")
    game.browser.evaluate("document.getElementById('canvas').focus(); keys_seen.length = 0")
    for key, code, key_code, modifiers, _ in KEY_CASES:
        key_with(game, key, code, key_code, modifiers)
    seen = game.browser.evaluate(
        "new Promise(function(done) { setTimeout(function() { done(keys_seen); }, 100); })")
    got = [(s["key"], s["cancelled"]) for s in seen]
    want = [(key, cancelled) for key, _, _, _, cancelled in KEY_CASES]
    # Modifier keys' own presses are not sent: only the keys in the table.
    if got != want:
        raise Failure(f"keys cancelled (key, cancelled): {got}, wanted {want}")
    # Ctrl+L stepped nothing: the plain L after it made the level 2.
    game.wait_for("the level display to show 2", 10, lambda: game.shows_level(2))

    print("-- the ending page's button takes Return")
    game.press("q")
    game.wait_for("the page's own ending", 20, lambda: game.browser.evaluate(
        "document.activeElement && document.activeElement.id == 'again'"))
    game.browser.evaluate("window.before_reload = 1")
    game.press("Return")
    game.wait_for("Play again to reload the page", 20,
                  lambda: game.browser.evaluate("window.before_reload === undefined"))
    game.wait_for("the title screen", 60, game.title_showing)


def music_paused(game):
    return game.browser.evaluate("!(SDL.music.audio && !SDL.music.audio.paused)")


def hiding(game):
    """A hidden page plays no music; in a game it pauses, and the pause waits for a key."""
    game.view(*SCREENS[0])
    game.load()
    browser = game.browser

    def hide():
        tab = browser.call("Target.createTarget", url="about:blank")["targetId"]
        game.wait_for("the page to be hidden", 10, lambda: browser.evaluate("document.hidden"))
        return tab

    print("-- on the title, a hidden page stops the music and shows the title again after")
    game.press("l")
    game.wait_for("the title music", 10, lambda: not music_paused(game))
    tab = hide()
    game.wait_for("the music to stop while hidden", 10, lambda: music_paused(game))
    browser.call("Target.closeTarget", targetId=tab)
    game.wait_for("the title music again", 10, lambda: not music_paused(game))
    game.wait_for("the title, not a game", 10, lambda: game.shows_level(2) and game.title_showing())

    print("-- a hidden page pauses the game; the pause shows on coming back, a key ends it")
    game.press("Return")
    game.wait_for("the game to start", 20, lambda: game.man_in(5))
    tab = hide()
    game.wait_for("the pause label", 10, game.paused)
    if not music_paused(game):
        raise Failure("the music plays on in a hidden page")
    browser.call("Target.closeTarget", targetId=tab)
    back_to_the_pause(game)


def back_to_the_pause(game):
    """Back on the page, the pause holds until a key ends it."""
    time.sleep(0.3)
    if not game.paused():
        raise Failure("coming back ended the pause before a key")
    game.press("Right")
    game.wait_for("a key to end the pause", 10, lambda: not game.paused())


def losing_focus(game):
    """A game pauses when the window loses the focus, once: a second blur keeps the pause."""
    game.view(*SCREENS[0])
    game.load()
    browser = game.browser
    print("-- a game pauses when the window loses the focus; a second blur keeps the pause")
    # Headless, the page has the focus only while that is simulated, until a key or a click
    # comes in: the game starts through the page's own buttons' way in, which takes none.
    browser.call("Emulation.setFocusEmulationEnabled", enabled=True)
    browser.evaluate("Module.web_key_down(13); Module.web_key_up(13)")
    game.wait_for("the game to start", 20, lambda: game.man_in(5))
    time.sleep(0.3)
    if game.paused():
        raise Failure("the game paused with the focus on the page")
    browser.call("Emulation.setFocusEmulationEnabled", enabled=False)
    game.wait_for("the pause label", 10, game.paused)
    browser.call("Emulation.setFocusEmulationEnabled", enabled=True)
    browser.call("Emulation.setFocusEmulationEnabled", enabled=False)
    time.sleep(0.5)
    if not game.paused():
        raise Failure("a second blur ended the pause")
    browser.call("Emulation.setFocusEmulationEnabled", enabled=True)
    back_to_the_pause(game)


def gamepad(game):
    """A standard pad plugged in on the title: taken up, it starts, walks and grabs, and the
    browser's pads are read about once a frame."""
    game.browser.call("Page.addScriptToEvaluateOnNewDocument", source=FAKE_PAD)
    game.browser.call("Page.addScriptToEvaluateOnNewDocument", source=TIME_FRAMES)
    game.view(*SCREENS[0])
    game.load()
    browser = game.browser
    print("-- a pad plugged in on the title is taken up: button 0 starts")
    browser.evaluate("plug_pad()")

    def press_start():
        # The title looks for pads every two seconds; the game starts once the button that
        # ended the title is let go.
        browser.evaluate("press_pad(0, true)")
        time.sleep(0.2)
        browser.evaluate("press_pad(0, false)")
        time.sleep(0.2)
        return game.man_in(5)
    game.wait_for("the pad's button 0 to start the game", 20, press_start)

    print("-- the browser's pads are read about once a frame")
    time.sleep(0.5)
    reads, wakes = browser.evaluate("[pad_reads, frame_wakes.length]")
    time.sleep(2)
    reads2, wakes2 = browser.evaluate("[pad_reads, frame_wakes.length]")
    per_frame = (reads2 - reads) / max(1, wakes2 - wakes)
    print(f"   {reads2 - reads} reads in {wakes2 - wakes} frames")
    if wakes2 - wakes < 10 or per_frame > 3:
        raise Failure(f"{reads2 - reads} reads of the pads in {wakes2 - wakes} frames")

    print("-- the D-pad walks: one step for a press of one frame, every second frame held")
    # Reads of the pads are frames: a press is let go after so many.
    for reads, column in ((1, 6), (5, 9)):
        browser.evaluate(f"press_pad_for({PAD_RIGHT}, {reads})")
        game.wait_for("the press to be let go", 5,
                      lambda: browser.evaluate("pad_release === null"))
        time.sleep(0.3)
        game.snap()
        if game.man_column() != column:
            raise Failure(f"a D-pad press of {reads} frames walked the man to {game.seen}, "
                          f"not column {column}")

    print("-- button 1 grabs, button 0 throws")
    for button, what in ((PAD_B, "grab"), (PAD_A, "throw")):
        game.changes_board(what, browser.evaluate, f"press_pad_for({button}, 3)")

    print("-- on the ending page a pad button presses Play again")
    game.press("Escape")
    game.wait_for("the game-over bricks", 20, lambda: game.board().split().count("25") == 110)
    game.press("Return")
    game.wait_for("the title screen", 20, game.title_showing)
    game.press("q")
    game.wait_for("the page's own ending", 20, lambda: browser.evaluate(
        "getComputedStyle(document.getElementById('ended')).display != 'none'"))
    browser.evaluate("window.before_reload = 1; press_pad(3, true)")
    game.wait_for("the pad to reload the page", 20,
                  lambda: browser.evaluate("window.before_reload === undefined"))


# Every gain node the sound effects are played through, to hear how loud each one is.
RECORD_GAINS = """
window.gains = [];
var make_gain = AudioContext.prototype.createGain;
AudioContext.prototype.createGain = function() {
  var node = make_gain.apply(this, arguments);
  gains.push(node);
  return node;
};
"""


def comforts(game):
    """The help on the keys opens; the music and sound switches work and are remembered."""
    game.browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_GAINS)
    game.view(*SCREENS[0])
    game.load()
    browser = game.browser
    print("-- the Keys button opens the help on the keys")
    game.browser.click(*centre(game.rect("help-button")))
    game.wait_for("the help", 5, lambda: browser.evaluate(
        "!document.getElementById('help').hidden"
        " && document.getElementById('help').innerText.indexOf('grab') >= 0"))
    game.browser.click(*centre(game.rect("help-close")))
    game.wait_for("the help to close", 5,
                  lambda: browser.evaluate("document.getElementById('help').hidden"))

    def last_effect_gain():
        return browser.evaluate("gains.length ? gains[gains.length - 1].gain.value : null")

    print("-- the music switch stops the music; both switches hold after a reload")
    game.press("l")
    game.wait_for("the title music", 10, lambda: not music_paused(game))
    game.wait_for("the level step's sound", 10, lambda: bool(last_effect_gain()))
    for switch in ("music", "sound"):
        game.browser.click(*centre(game.rect(switch)))
    game.wait_for("the music to stop", 10, lambda: music_paused(game))
    game.load()
    pressed = browser.evaluate("[document.getElementById('music').getAttribute('aria-pressed'),"
                               " document.getElementById('sound').getAttribute('aria-pressed')]")
    if pressed != ["false", "false"]:
        raise Failure(f"after a reload the music and sound switches read {pressed}")
    game.press("l")
    game.wait_for("the level display to show 2", 10, lambda: game.shows_level(2))
    game.wait_for("the level step's sound", 10, lambda: browser.evaluate("gains.length") > 0)
    time.sleep(1)
    if not music_paused(game) or music_requests(game) != 0:
        raise Failure(f"with the music off, {music_requests(game)} tracks were asked for")
    if last_effect_gain() != 0:
        raise Failure(f"with the sound off, the level step's sound played at gain "
                      f"{last_effect_gain()}")
    game.browser.click(*centre(game.rect("music")))
    game.wait_for("the title music once switched on", 10, lambda: not music_paused(game))


def centre(box):
    return box["x"] + box["width"] / 2, box["y"] + box["height"] / 2


PARTS = (phone, screens, keys, hiding, losing_focus, gamepad, comforts)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web_build")
    parser.add_argument("screen_tool")
    parser.add_argument("data")
    parser.add_argument("--shots", help="keep the phone, laptop and 4K screenshots here")
    parser.add_argument("--only", nargs="+", choices=[p.__name__ for p in PARTS],
                        help="play only these parts")
    args = parser.parse_args()


    def body(start_browser, url, work):
        # Each part on a browser of its own, so that no setting or page script carries over.
        for part in PARTS:
            if args.only and part.__name__ not in args.only:
                continue
            browser = start_browser()
            browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_KEYS)
            game = Device(browser, url, args.screen_tool, args.data, work)
            if part in (phone, screens):
                part(game, args.shots)
            else:
                part(game)
            check_console(browser)
            browser.close()
        print("-- ok")
    return run_test(args.web_build, TEST_LIMIT, "vantrik-web-device-", body)


if __name__ == "__main__":
    sys.exit(main())
