"""@file yield_test.py  The browser build under a very heavy load (the processor throttled 40
times, where every frame runs late): the page still answers between frames. A timer of the
page's own notes how many frames the game has logged each time it runs; between every two
frames it must have run at least once, on the title and in a game.

Usage: yield_test.py WEB_BUILD_DIR E2E_SCREEN DATA_DIR
Exits 77 (skipped) with the reason when the web build, Chromium or a tool is missing."""
import bisect
import json
import sys
import time

# The browser test's helpers, imported without leaving compiled copies in the source tree.
sys.dont_write_bytecode = True
import web_test
from web_test import Failure

THROTTLING = 40
SECONDS = 8  # of each part, throttled
FRAME_LOG = "/frames.log"

# The game writes a line per frame to VANTRIK_FRAME_LOG; the page's own Module is wrapped as
# it is set, so that the variable is there before the game starts.
LOG_FRAMES = """
(function() {
  var module;
  Object.defineProperty(window, 'Module', {configurable: true,
    get: function() { return module; },
    set: function(m) {
      module = m;
      m.preRun = [function() { ENV.VANTRIK_FRAME_LOG = '%s'; }];
    }});
})();
""" % FRAME_LOG

# Each run of the timer notes the frame log's size: the frames logged so far.
WATCH = """
(function() {
  window.log_sizes = [];
  window.watcher = setInterval(function() {
    log_sizes.push(FS.stat('%s').size);
  }, 1);
})()
""" % FRAME_LOG


def frames_between_timers(game):
    """For each two runs of the timer in a row, how many frames ended between them."""
    sizes = json.loads(game.browser.evaluate("JSON.stringify(log_sizes)"))
    text = game.browser.evaluate(f"FS.readFile('{FRAME_LOG}', {{encoding: 'utf8'}})")
    ends, at = [], 0
    for line in text.splitlines(keepends=True):
        at += len(line)
        ends.append(at)
    logged = [bisect.bisect_right(ends, size) for size in sizes]
    return [b - a for a, b in zip(logged, logged[1:])]


def throttled(game, what):
    game.browser.evaluate(WATCH)
    game.browser.call("Emulation.setCPUThrottlingRate", rate=THROTTLING)
    time.sleep(SECONDS)
    game.browser.call("Emulation.setCPUThrottlingRate", rate=1)
    game.browser.evaluate("clearInterval(watcher)")
    counts = frames_between_timers(game)
    frames = sum(counts)
    print(f"-- {what}, throttled {THROTTLING} times: {frames} frames in {SECONDS} s, "
          f"{len(counts) + 1} timer runs, at most {max(counts, default=0)} frames between two")
    if frames < 10:
        raise Failure(f"{what}: only {frames} frames in {SECONDS} s, too few to tell")
    unanswered = sum(1 for c in counts if c > 1)
    if unanswered:
        raise Failure(f"{what}: {unanswered} times two frames or more ran without the page's "
                      f"timer running between them (at most {max(counts)} frames)")


def check_yield(game):
    game.browser.call("Page.addScriptToEvaluateOnNewDocument", source=LOG_FRAMES)
    game.load()
    throttled(game, "the title")
    game.press("Return")
    game.wait_for("the game to start (the man in column 5)", 20, lambda: game.man_in(5))
    throttled(game, "a game")
    print("-- ok")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    return web_test.run(*sys.argv[1:], check_yield)


if __name__ == "__main__":
    sys.exit(main())
