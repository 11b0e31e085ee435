"""@file loading_test.py  How the browser build reaches a player from a link: what arrives
before the title, the loading screen and its progress bar, the messages of a load that fails,
the game offline after one visit, and a new build taken up on the next visit.

Usage: loading_test.py WEB_BUILD_DIR E2E_SCREEN DATA_DIR CMAKE [--measure RUNS]
(--measure times the title from a fresh profile at three network speeds instead, RUNS times
each, and counts the bytes that arrived before it.)
Exits 77 (skipped) with the reason when the web build, Chromium or a tool is missing."""
import argparse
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

# The browser test's helpers, imported without leaving compiled copies in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_test import Failure, Game, browser_tools, kept, limit_time, skip  # noqa: E402

TEST_LIMIT = 280  # seconds for the whole test; ctest's own timeout is longer
TITLE_BYTES_LIMIT = 1_200_000

# Chromium's network emulation: name, round trip in ms, bits a second (None: no throttling).
NETWORKS = [("no throttling", 0, None), ("10 Mbit/s, 40 ms", 40, 10e6),
            ("1.6 Mbit/s, 150 ms", 150, 1.6e6)]


def throttle(browser, latency_ms, bits_per_second, offline=False):
    browser.call("Network.enable")
    rate = bits_per_second / 8 if bits_per_second else -1
    browser.call("Network.emulateNetworkConditions", offline=offline, latency=latency_ms,
                 downloadThroughput=rate, uploadThroughput=rate)


def bytes_received(browser):
    """What the network brought so far, by the DevTools protocol's count (headers and bodies
    as they came over the wire), whole requests and those still under way alike."""
    finished, partial = {}, {}
    for e in browser.events:
        method, params = e.get("method"), e.get("params", {})
        if method == "Network.loadingFinished":
            finished[params["requestId"]] = params["encodedDataLength"]
        elif method == "Network.dataReceived":
            rid = params["requestId"]
            partial[rid] = partial.get(rid, 0) + params["encodedDataLength"]
    return sum(finished.values()) + sum(v for k, v in partial.items() if k not in finished)


def fresh_visit(chromium, url, args, work, latency_ms=0, bits=None):
    """A first visit from a new profile: the seconds to the title, the bytes by the time it
    was seen, and those the page asked for before its first frame (None where the page does
    not note that time)."""
    browser = web_test_browser(chromium)
    try:
        game = Game(browser, url, args.screen_tool, args.data, work)
        throttle(browser, latency_ms, bits)
        took = game.load()
        seen = bytes_received(browser)
        noted = browser.evaluate("window.vantrik_title_time !== undefined")
        return took, seen, title_bytes(browser)["bytes"] if noted else None
    finally:
        browser.close()


def web_test_browser(chromium):
    from cdp import Browser
    return Browser(chromium, 30)


def title_bytes(browser):
    """The bytes of every request the page made before the title's first frame (the page notes
    its time), in full, headers and all: what a player waits for before the title."""
    return browser.evaluate("""(function() {
      var shown = window.vantrik_title_time, sum = 0, late = [];
      var page = performance.getEntriesByType('navigation')[0];
      if (page) sum += page.transferSize;
      performance.getEntriesByType('resource').forEach(function(entry) {
        if (entry.startTime > shown) return;
        sum += entry.transferSize;
        if (/\/data\/sounds\//.test(entry.name)) late.push(entry.name);
      });
      return {bytes: sum, late: late};
    })()""")


def measure(chromium, url, args, work):
    print(f"time to the title from a fresh profile, and the bytes before it ({args.measure} runs)")
    for name, latency, bits in NETWORKS:
        runs = [fresh_visit(chromium, url, args, work, latency, bits) for _ in range(args.measure)]
        times = sorted(r[0] for r in runs)
        seen = max(r[1] for r in runs)
        before = [r[2] for r in runs if r[2] is not None]
        line = (f"{name:>20}: {times[0]:.2f} to {times[-1]:.2f} s "
                f"(median {times[len(times) // 2]:.2f}); {seen / 1e6:.2f} MB by the time the "
                "title was seen")
        if before:
            line += f", {max(before) / 1e6:.2f} MB asked for before its first frame"
        print(line)


class Site(http.server.SimpleHTTPRequestHandler):
    """The site without compression; the files named in `refused` are answered with 404, and
    those in `cut` not at all: their connection closes."""
    refused = set()
    cut = set()

    def log_message(self, *args):
        pass

    def do_GET(self):
        name = self.path.split("?")[0].lstrip("/")
        if name in self.cut:
            self.close_connection = True
            return
        if name in self.refused:
            self.send_error(404)
            return
        super().do_GET()


def serve_site(directory, port=0):
    """The directory over HTTP on 127.0.0.1; the same port again brings the same origin back."""
    handler = type("SiteHere", (Site,), {"refused": set(), "cut": set()})
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), lambda *a, **k: handler(*a, directory=directory, **k))
    server.handler = handler
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stop(server):
    server.shutdown()
    server.server_close()


LOADING = """(function() {
  var screen = document.getElementById('loading');
  if (!screen || !document.getElementById('loading-retry')) return null;  // still coming
  var shown = getComputedStyle(screen).display != 'none';
  var picture = screen.querySelector('img'), bar = document.getElementById('loading-bar');
  var track = document.getElementById('loading-track').getBoundingClientRect();
  var box = picture.getBoundingClientRect();
  return {shown: shown, failed: screen.className == 'failed',
          picture: picture.complete && picture.naturalWidth > 0,
          inside: box.left >= 0 && box.right <= innerWidth && box.top >= 0 &&
                  track.bottom <= innerHeight && track.right <= innerWidth,
          bar: bar.getBoundingClientRect().width, track: track.width,
          percent: document.getElementById('loading-percent').textContent,
          message: document.getElementById('loading-message').textContent,
          retry: !document.getElementById('loading-retry').hidden};
})()"""

# Each sound the game plays, with whether its samples were there when it was asked for.
HEAR_SOUNDS = """(function() {
  window.sounds_played = [];
  var play = SDL.playWebAudio;
  SDL.playWebAudio = function(audio) {
    var webAudio = audio.resource.webAudio;
    if (!audio.webAudioNode && webAudio) {
      sounds_played.push({name: audio.resource.source, ready: !!webAudio.decodedBuffer});
    }
    return play.apply(this, arguments);
  };
  return true;
})()"""


def loading_screen(game):
    return game.browser.evaluate(LOADING)


def watch_loading(game, seconds):
    """The loading screen from the page's first moments until the game takes over: each look
    at it, as the page shows it."""
    game.browser.call("Page.navigate", url=game.url)
    looks = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        look = loading_screen(game)
        if look is not None:
            looks.append(look)
            if not look["shown"] or look["failed"]:
                return looks
        time.sleep(0.05)
    raise Failure(f"the loading screen still showed after {seconds} s: {looks[-1:]}")


def check_progress(looks):
    shown = [l for l in looks if l["shown"]]
    if not shown:
        raise Failure("no loading screen showed while the page loaded")
    if not all(l["inside"] for l in shown):
        raise Failure(f"the loading screen did not fit the viewport: {shown[0]}")
    with_picture = [l for l in shown if l["picture"]]
    if not with_picture or with_picture[0] is not shown[0]:
        raise Failure("the loading screen showed without the game's splash picture")
    shares = [int(l["percent"].split()[0]) for l in shown]
    widths = [l["bar"] for l in shown]
    if shares != sorted(shares) or widths != sorted(widths):
        raise Failure(f"the progress went backwards: {shares}")
    rising = sorted(set(s for s in shares if 0 < s < 100))
    if len(rising) < 3:
        raise Failure(f"the progress bar showed {sorted(set(shares))} %: it did not rise as "
                      "the load ran")
    if not any(0 < l["bar"] < l["track"] for l in shown):
        raise Failure("the progress bar never showed a part of its track filled")


def wait_offline_ready(game):
    """The service worker active and this build's files in its cache."""
    game.wait_for("the service worker to keep the game", 60, lambda: game.browser.evaluate(
        "navigator.serviceWorker.getRegistration().then(function(r) {"
        " return !!(r && r.active && r.active.state == 'activated'); })"))
    return game.browser.evaluate(
        "caches.keys().then(function(names) { return Promise.all(names.map(function(name) {"
        " return caches.open(name).then(function(c) { return c.keys(); })"
        ".then(function(k) { return [name, k.length]; }); })); })")


def played_sounds(game):
    return game.browser.evaluate("window.sounds_played")


def check_sounds_ready(game, want):
    played = played_sounds(game)
    names = [os.path.basename(p["name"]) for p in played]
    late = [n for p, n in zip(played, names) if not p["ready"]]
    if late:
        raise Failure(f"sounds played before they had arrived: {late}")
    missing = [w for w in want if w not in names]
    if missing:
        raise Failure(f"the game did not play {missing}; it played {names}")


def start_at_once(game):
    """Return at the first sight of the title, while the sounds of a game are still coming:
    the game waits on its loading splash, and starts with every sound in."""
    game.browser.evaluate(HEAR_SOUNDS)
    game.press("Return")
    game.wait_for("the loading splash while the sounds arrive", 10, lambda: (
        game.snap(), game.read("find", "patience", "192", "304", "192", "304"))[1] == "192 304")
    throttle(game.browser, 0, None)
    game.wait_for("the game to start (the man in column 5)", 60, lambda: game.man_in(5))
    game.press("Down")  # a grab, or the buzzer for one refused
    time.sleep(0.5)
    names = [os.path.basename(p["name"]) for p in played_sounds(game)]
    if "grab.wav" not in names and "buzzer.wav" not in names:
        raise Failure(f"a grab played no sound: {names}")
    check_sounds_ready(game, ["begin.wav"])


def first_visit(game, work):
    print("-- a first visit at 1.6 Mbit/s, 150 ms: the loading screen and its bar, then the title")
    throttle(game.browser, 150, 1.6e6)
    looks = watch_loading(game, 60)
    check_progress(looks)
    game.show_title(time.monotonic())
    took = title_bytes(game.browser)
    print(f"-- {took['bytes'] / 1e6:.2f} MB were asked for before the title's first frame")
    if took["bytes"] > TITLE_BYTES_LIMIT:
        raise Failure(f"{took['bytes']} bytes arrived before the title, more than "
                      f"{TITLE_BYTES_LIMIT}")
    if took["late"]:
        raise Failure(f"sounds of a game were asked for before the title: {took['late']}")
    print("-- a game started at once waits on the splash for its sounds, then plays them all")
    start_at_once(game)


def offline_visit(game, site, server):
    print("-- after one visit the service worker keeps the game: offline, a reload plays")
    caches = wait_offline_ready(game)
    if len(caches) != 1:
        raise Failure(f"one cache of the game's files expected, found {caches}")
    worker = open(os.path.join(site, "sw.js")).read()
    listed = len(json.loads(worker.split("var FILES = ", 1)[1].split(";", 1)[0]))
    if caches[0][1] != listed:
        raise Failure(f"the cache holds {caches[0][1]} files of the {listed} the worker lists")
    print("-- the browser finds the game installable: its manifest, icons and worker")
    manifest = game.browser.call("Page.getAppManifest")
    if manifest.get("errors"):
        raise Failure(f"the manifest has errors: {manifest['errors']}")
    errors = game.browser.call("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        raise Failure(f"the browser would not install the game: {errors}")
    game.store_progress("13\n")
    stop(server)
    throttle(game.browser, 0, None, offline=True)
    game.load()
    game.browser.evaluate(HEAR_SOUNDS)
    game.press("Return")
    game.wait_for("the game to start offline", 20, lambda: game.man_in(5))
    game.wait_for("the game's music to play offline", 20, lambda: game.browser.evaluate(
        "!!(SDL.music.audio && !SDL.music.audio.paused && SDL.music.audio.currentTime > 0.2)"))
    check_sounds_ready(game, ["begin.wav"])
    throttle(game.browser, 0, None)


def new_build(game, site, port, args):
    print("-- a new build with a changed file is taken up on the next visit; progress stays")
    old = open(os.path.join(site, "version.txt")).read().strip()
    with open(os.path.join(site, "loader.js"), "a") as loader:
        loader.write("// rebuilt\n")
    web = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web")
    data = os.path.abspath(args.data)
    subprocess.run([args.cmake, f"-DSITE={site}", f"-DPAGE={web}/index.html",
                    f"-DWORKER={web}/sw.js", f"-DMANIFEST={web}/manifest.json",
                    f"-DSOUNDS={data}/sounds", "-DTITLE_SOUNDS=levelselect.wav",
                    f"-DSPLASH={data}/images/patience.bmp", "-P", f"{web}/site.cmake"],
                   check=True, timeout=120, stdout=subprocess.DEVNULL)
    new = open(os.path.join(site, "version.txt")).read().strip()
    if new == old:
        raise Failure("a changed file left the build's version as it was")
    server = serve_site(site, port)
    try:
        game.load()
        shown = game.browser.evaluate("window.vantrik_version")
        if shown != new:
            raise Failure(f"the next visit showed build {shown}, not the new {new}")
        stored = game.stored_progress()
        if stored != "13\n":
            raise Failure(f"after the update the progress file holds {stored!r}, not '13\\n'")
        game.wait_for("the new build's cache alone", 60, lambda: game.browser.evaluate(
            "caches.keys()") == ["vantrik-" + new])
    finally:
        stop(server)


# Loads that fail, and what the loading screen must then say: what goes wrong (files answered
# with 404, files whose connection closes unanswered, a script run before the page's own, the
# page opened as a file), words of the message, and whether Try again then brings the title.
FAILED_LOADS = [
    ("vantrik.data answered with 404", {"refused": {"vantrik.data", "vantrik.data.gz"}},
     ["vantrik.data", "404", "missing"], True),
    ("vantrik.wasm cut off by the network", {"cut": {"vantrik.wasm", "vantrik.wasm.gz"}},
     ["network", "vantrik.wasm"], True),
    ("a sound of a game answered with 404", {"refused": {"data/sounds/bomb.wav"}, "later": True},
     ["bomb.wav", "404"], True),
    ("a browser without WebAssembly", {"script": "delete window.WebAssembly;"},
     ["WebAssembly"], False),
    ("the page opened as a file", {"file": True}, ["opened as a file", "serve"], False),
]


def failures(chromium, site, args, work):
    browser = web_test_browser(chromium)
    server = serve_site(site)
    try:
        url = f"http://127.0.0.1:{server.server_port}/index.html"
        game = Game(browser, url, args.screen_tool, args.data, work)
        # Each load from the server, as on a first visit.
        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", cacheDisabled=True)
        browser.call("Network.setBypassServiceWorker", bypass=True)
        for what, setup, words, retried in FAILED_LOADS:
            print(f"-- {what}: the loading screen says so" +
                  ("; Try again then loads" if retried else ""))
            server.handler.refused = set(setup.get("refused", ()))
            server.handler.cut = set(setup.get("cut", ()))
            game.url = "file://" + os.path.abspath(os.path.join(site, "index.html")) \
                if setup.get("file") else url
            script = browser.call("Page.addScriptToEvaluateOnNewDocument",
                                  source=setup["script"])["identifier"] \
                if "script" in setup else None
            looks = watch_loading(game, 60)
            if script:
                browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
            if setup.get("later"):  # fetched while the title shows
                game.wait_for("the loading screen's message", 30,
                              lambda: loading_screen(game)["failed"])
                looks.append(loading_screen(game))
            shown = looks[-1]
            missing = [w for w in words if w.lower() not in shown["message"].lower()]
            if not shown["failed"] or not shown["shown"] or missing:
                raise Failure(f"{what} showed {shown} (without {missing})")
            if retried != shown["retry"]:
                raise Failure(f"{what}: Try again {'missing' if retried else 'offered'}")
            server.handler.refused, server.handler.cut = set(), set()
            if retried:
                browser.evaluate("document.getElementById('loading-retry').click()")
                if setup.get("later"):
                    game.wait_for("the sounds of a game", 30, lambda: browser.evaluate(
                        "_web_sounds_ready() == 1 && document.getElementById('loading')"
                        ".className == 'done'"))
                else:
                    game.show_title(time.monotonic())

        print("-- with JavaScript off the page says to switch it on")
        browser.call("Emulation.setScriptExecutionDisabled", value=True)
        try:
            browser.call("Page.navigate", url=url)
            game.wait_for("the page", 30, lambda: browser.evaluate(
                "document.readyState == 'complete'"))
            said = browser.evaluate(
                "(function() { var p = document.querySelector('#loading noscript p');"
                " return p && p.getBoundingClientRect().height > 0 ? p.textContent : null; })()")
        finally:
            browser.call("Emulation.setScriptExecutionDisabled", value=False)
        if not said or "JavaScript" not in said:
            raise Failure(f"with JavaScript off the loading screen said {said!r}")
    finally:
        browser.close()
        stop(server)


def run_tests(chromium, args, work):
    # A copy of the build, which the test may change and rebuild.
    site = os.path.join(work, "site")
    shutil.copytree(args.web_build, site, ignore=shutil.ignore_patterns(
        "CMakeFiles", "*.a", "Makefile", "CMakeCache.txt", "cmake_install.cmake"))
    failures(chromium, site, args, work)
    browser = web_test_browser(chromium)
    server = serve_site(site)
    port = server.server_port
    try:
        game = Game(browser, f"http://127.0.0.1:{port}/index.html", args.screen_tool, args.data,
                    work)
        first_visit(game, work)
        offline_visit(game, site, server)
        new_build(game, site, port, args)
        check_console(browser)
    except (Failure, RuntimeError):
        print("page console:\n  " + "\n  ".join(browser.console_lines()[-30:]), file=sys.stderr)
        raise
    finally:
        browser.close()


def check_console(browser):
    bad = [l for l in browser.console_lines() if "exception" in l or "Aborted" in l
           or "Couldn't" in l or "NotAllowedError" in l]
    if bad:
        raise Failure("the page reported:\n  " + "\n  ".join(bad[:20]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web_build")
    parser.add_argument("screen_tool")
    parser.add_argument("data")
    parser.add_argument("cmake", nargs="?", default="cmake")
    parser.add_argument("--measure", type=int, metavar="RUNS",
                        help="instead of the test, time the title at three network speeds")
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.web_build, "index.html")):
        skip(f"no web build in {args.web_build}; `make web` builds it with emscripten")
    chromium = browser_tools()
    work = tempfile.mkdtemp(prefix="vantrik-web-")
    try:
        if args.measure:
            server = serve_site(args.web_build)
            try:
                measure(chromium, f"http://127.0.0.1:{server.server_port}/index.html", args, work)
            finally:
                stop(server)
            return 0
        limit_time(TEST_LIMIT)
        run_tests(chromium, args, work)
        print("-- ok")
        return 0
    except (Failure, RuntimeError, subprocess.SubprocessError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        work = kept(work)
        return 1
    finally:
        signal.alarm(0)
        if work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
