"""@file storage_test.py  The browser build's progress under what players' browsers do, in
headless Chromium: a storage that is full, two tabs of the game on one site, and the site's
data cleared while a game runs. A save never stops the game; one that fails is said on the
page and tried again at the next save; the higher level reached is kept across tabs; a store
taken away is made again.

Usage: storage_test.py WEB_BUILD_DIR E2E_SCREEN DATA_DIR
Exits 77 (skipped) with the reason when the web build, Chromium or a tool is missing."""
import copy
import json
import os
import sys
import urllib.request

from web_test import PROGRESS, Failure, Game, run_test

TEST_LIMIT = 240  # seconds for the whole test; ctest's own timeout is longer
NOTE = "storage-note"  # the page's line about the progress it could not keep

# What the stored progress file holds, read from IndexedDB itself (null when none).
STORED = f"""new Promise(function(done) {{
  indexedDB.databases().then(function(all) {{
    if (!all.some(function(d) {{ return d.name == ENV.HOME; }})) return done(null);
    var request = indexedDB.open(ENV.HOME);
    request.onerror = function() {{ done('error: ' + request.error); }};
    request.onsuccess = function() {{
      var db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {{ db.close(); return done(null); }}
      var get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get({PROGRESS});
      get.onsuccess = function() {{
        db.close();
        done(get.result ? new TextDecoder().decode(get.result.contents) : null);
      }};
      get.onerror = function() {{ db.close(); done('error: ' + get.error); }};
    }};
  }});
}})"""


def save_as_the_game(page, text):
    """What the game does when a finished level raises the level reached: the progress file
    written, then kept (the same two steps as the game's own save)."""
    page.evaluate(f"FS.writeFile({PROGRESS}, {json.dumps(text)}); _web_keep_home(); true")


def note(page):
    """The page's line about the progress, as the player sees it: '' when none shows."""
    return page.evaluate(
        f"(function() {{ var n = document.getElementById('{NOTE}');"
        " if (!n || getComputedStyle(n).display == 'none') return '';"
        " var r = n.getBoundingClientRect();"
        " var seen = r.height > 0 && r.top >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;"
        " return seen ? n.textContent : '(off the page)';"
        " })()")


def stored(page):
    return page.evaluate(STORED)


def store_idle(page):
    return page.evaluate("!web_home.busy")


def origin_of(url):
    return url.split("/index.html")[0]


def still_plays(game):
    """The title screen answers keys: L steps the start level shown."""
    game.press("l")
    game.wait_for("the level display to show 2", 10, lambda: game.shows_level(2))
    game.press("l")
    game.wait_for("the level display to show 3", 10, lambda: game.shows_level(3))


def second_page(browser):
    """Another tab of the same browser, driven over a connection of its own."""
    port = open(os.path.join(browser.profile, "DevToolsActivePort")).read().split()[0]
    request = urllib.request.Request(f"http://127.0.0.1:{port}/json/new?about:blank",
                                     method="PUT")
    with urllib.request.urlopen(request, timeout=10) as r:
        target = json.load(r)
    import websocket
    page = copy.copy(browser)
    page.socket = websocket.create_connection(target["webSocketDebuggerUrl"],
                                              timeout=browser.timeout, suppress_origin=True)
    page.next_id = 0
    page.events = []
    for domain in ("Page", "Runtime"):
        page.call(domain + ".enable")
    page.zoom(1)
    return page


def full_storage(game, origin):
    print("-- the site's storage is full: a save says so on the page, and the game plays on")
    game.load()
    game.wait_for("the level display to show 1", 10, lambda: game.shows_level(1))
    browser = game.browser
    browser.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=1)
    try:
        save_as_the_game(browser, "14\n")
        game.wait_for("the page to say the progress was not kept", 20,
                      lambda: "could not be kept" in note(browser))
        said = note(browser)
        if "full" not in said:
            raise Failure(f"the page says {said!r}, which does not say that the storage is full")
        print(f"   the page says: {said}")
        still_plays(game)
    finally:
        browser.call("Storage.overrideQuotaForOrigin", origin=origin)
    if stored(browser) is not None:
        raise Failure("a save into a full storage left something stored")

    print("-- with room again, the next save (Q on the title) keeps the level, and the line goes")
    game.press("q")
    game.wait_for("the progress stored", 20, lambda: stored(browser) == "14\n")
    game.wait_for("the line about the progress to go", 10, lambda: note(browser) == "")
    game.load()
    if game.stored_progress() != "14\n":
        raise Failure(f"after a reload the game reads {game.stored_progress()!r}, not '14\\n'")


# Another connection keeps a write transaction on the game's store open, request after
# request, until told to stop: every store of the game waits behind it meanwhile.
HOLD_STORE = f"""new Promise(function(done) {{
  var request = indexedDB.open(ENV.HOME);
  request.onerror = function() {{ done('error: ' + request.error); }};
  request.onsuccess = function() {{
    var db = request.result;
    var files = db.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
    window.holding_store = true;
    (function again() {{
      if (window.holding_store) files.get({PROGRESS}).onsuccess = again;
      else db.close();
    }})();
    done('held');
  }};
}})"""


def slow_storage(game):
    print("-- the browser's storage is slow to answer: the page says so, and the game plays on")
    browser = game.browser
    game.load()
    game.wait_for("the level display to show 1", 10, lambda: game.shows_level(1))
    held = browser.evaluate(HOLD_STORE)
    if held != "held":
        raise Failure(f"the test could not hold the store: {held}")
    try:
        save_as_the_game(browser, "16\n")
        game.wait_for("the page to say the progress was not kept", 20,
                      lambda: "could not be kept" in note(browser))
        print(f"   the page says: {note(browser)}")
        still_plays(game)
    finally:
        browser.evaluate("window.holding_store = false")
    print("-- once the storage answers, the save ends well and the line goes")
    game.wait_for("the progress stored", 20, lambda: stored(browser) == "16\n")
    game.wait_for("the line about the progress to go", 10, lambda: note(browser) == "")


def two_tabs(game, url):
    print("-- two tabs: one reaches 14, the other's older view never lowers it")
    browser = game.browser
    game.load()
    other = second_page(browser)
    try:
        tab_b = Game(other, url, game.tool, game.data, game.work)
        tab_b.load()
        save_as_the_game(browser, "14\n")
        game.wait_for("tab A's 14 stored", 20, lambda: stored(browser) == "14\n")
        # Tab B finishes a level that raises its own view to 12, then quits on its title.
        save_as_the_game(other, "12\n")
        tab_b.wait_for("tab B's save", 20, lambda: store_idle(other))
        if stored(browser) != "14\n":
            raise Failure(f"tab B's save of 12 left {stored(browser)!r} stored, not '14\\n'")
        tab_b.press("q")
        tab_b.wait_for("tab B's page to end", 20, lambda: other.evaluate(
            "getComputedStyle(document.getElementById('ended')).display != 'none'"))
        tab_b.wait_for("tab B's last save", 20, lambda: store_idle(other))
        if stored(browser) != "14\n":
            raise Failure(f"tab B's quit left {stored(browser)!r} stored, not '14\\n'")
        if tab_b.stored_progress() != "14\n":
            raise Failure("tab B's own file did not take the higher level: "
                          f"{tab_b.stored_progress()!r}")
    finally:
        other.socket.close()


def cleared_site_data(game, origin):
    print("-- the site's data cleared during a game: the next save makes the store again")
    browser = game.browser
    game.load()
    game.press("Return")
    game.wait_for("the game to start (the man in column 5)", 20, lambda: game.man_in(5))
    browser.call("Storage.clearDataForOrigin", origin=origin, storageTypes="all")
    save_as_the_game(browser, "13\n")
    game.wait_for("the progress stored again", 20, lambda: stored(browser) == "13\n")
    if note(browser) != "":
        raise Failure(f"a save that went well left the page saying {note(browser)!r}")

    print("-- cleared again, and the store cannot be made (no room): the page says so")
    browser.call("Storage.clearDataForOrigin", origin=origin, storageTypes="all")
    browser.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=1)
    try:
        save_as_the_game(browser, "15\n")
        game.wait_for("the page to say the progress was not kept", 20,
                      lambda: "could not be kept" in note(browser))
        print(f"   the page says: {note(browser)}")
        game.step(6, game.press, "Right")  # and the game plays on
    finally:
        browser.call("Storage.overrideQuotaForOrigin", origin=origin)
    save_as_the_game(browser, "15\n")
    game.wait_for("the progress stored at the next save", 20, lambda: stored(browser) == "15\n")
    game.wait_for("the line about the progress to go", 10, lambda: note(browser) == "")


def check_console(browser):
    bad = [l for l in browser.console_lines() if "exception" in l or "Aborted" in l]
    if bad:
        raise Failure("the page reported:\n  " + "\n  ".join(bad[:20]))


def main():
    if len(sys.argv) != 4:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    web_build, screen_tool, data = sys.argv[1:]

    def body(start_browser, url, work):
        # Each group of parts in a browser of its own, on a profile of its own.
        origin = origin_of(url)
        for parts in ((lambda g: full_storage(g, origin), slow_storage),
                      (lambda g: two_tabs(g, url),), (lambda g: cleared_site_data(g, origin),)):
            game = Game(start_browser(), url, screen_tool, data, work)
            for part in parts:
                part(game)
            check_console(game.browser)
        print("-- ok")

    return run_test(web_build, TEST_LIMIT, "vantrik-web-", body)


if __name__ == "__main__":
    sys.exit(main())
