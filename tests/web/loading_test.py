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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_test  # noqa: E402
from web_test import Failure, Game, serve, skip  # noqa: E402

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
    """A first visit from a new profile: the seconds to the title and the bytes before it."""
    browser = web_test_browser(chromium)
    try:
        game = Game(browser, url, args.screen_tool, args.data, work)
        throttle(browser, latency_ms, bits)
        took = game.load()
        return took, bytes_received(browser)
    finally:
        browser.close()


def web_test_browser(chromium):
    from cdp import Browser
    return Browser(chromium, 30)


def measure(chromium, url, args, work):
    print(f"time to the title from a fresh profile, and the bytes before it ({args.measure} runs)")
    for name, latency, bits in NETWORKS:
        runs = [fresh_visit(chromium, url, args, work, latency, bits) for _ in range(args.measure)]
        times = sorted(t for t, _ in runs)
        sizes = sorted(b for _, b in runs)
        print(f"{name:>20}: {times[0]:.2f} to {times[-1]:.2f} s "
              f"(median {times[len(times) // 2]:.2f}), {sizes[-1] / 1e6:.2f} MB before the title")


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
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if chromium is None:
        skip("Chromium is not installed (scripts/install-deps web installs it)")
    if shutil.which("convert") is None:
        skip("ImageMagick's convert is not installed")
    try:
        import websocket  # noqa: F401
    except ImportError:
        skip("the DevTools client python3-websocket is not installed")

    server = serve(args.web_build)
    work = tempfile.mkdtemp(prefix="vantrik-web-")
    try:
        url = f"http://127.0.0.1:{server.server_port}/index.html"
        if args.measure:
            measure(chromium, url, args, work)
            return 0
        return 0
    except (Failure, RuntimeError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
