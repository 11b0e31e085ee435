"""@file cdp.py  Headless Chromium for the web test: started on a profile of its own, driven
over the DevTools protocol, its screen read back as pictures, and ended with every process
it started."""
import base64
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.request

import websocket

# Flags for a quiet browser that reaches nothing but the page it is given.
CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-default-apps",
    "--disable-extensions", "--mute-audio", "--window-size=800,900",
    "--disable-dev-shm-usage",  # a CI container's /dev/shm is often too small for it
    "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
]
VIEW_WIDTH, VIEW_HEIGHT = 640, 760


class Browser:
    def __init__(self, executable, timeout):
        self.profile = tempfile.mkdtemp(prefix="vantrik-web-profile-")
        flags = list(CHROMIUM_FLAGS)
        # Chromium refuses to run as root inside its own sandbox.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.log = open(os.path.join(self.profile, "chromium.log"), "w")
        # Its temporary files (an org.chromium.Chromium.* folder that it leaves behind when
        # ended) go into a folder that close() removes: a short name beside the profile, as
        # the socket in that folder must have a short path.
        self.temp = tempfile.mkdtemp(prefix="vantrik-tmp-")
        # A session of its own, so that every process it starts can be ended together.
        self.process = subprocess.Popen(
            [executable, *flags, "--user-data-dir=" + self.profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True, env=dict(os.environ, TMPDIR=self.temp))
        self.timeout = timeout
        self.socket = None
        self.next_id = 0
        self.events = []
        try:
            self.connect()
        except BaseException:
            self.close()  # the caller has no browser to close: the profile goes here
            raise

    def connect(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + self.timeout
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None:
                raise RuntimeError("chromium ended at start-up: " + self.log_text())
            if time.monotonic() > deadline:
                raise RuntimeError("chromium opened no DevTools port: " + self.log_text())
            time.sleep(0.1)
        port = open(port_file).read().split()[0]
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as r:
            pages = [t for t in json.load(r) if t["type"] == "page"]
        self.socket = websocket.create_connection(pages[0]["webSocketDebuggerUrl"],
                                                  timeout=self.timeout, suppress_origin=True)
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable")
        # Room for the whole page at one device pixel per CSS pixel, whatever the window's
        # frame takes.
        self.zoom(1)

    def zoom(self, factor):
        """Device pixels per CSS pixel, as a zoomed page or a high-density screen has them."""
        self.call("Emulation.setDeviceMetricsOverride", width=VIEW_WIDTH, height=VIEW_HEIGHT,
                  deviceScaleFactor=factor, mobile=False)

    def log_text(self):
        self.log.flush()
        return open(self.log.name).read()[-2000:]

    def call(self, method, **params):
        self.next_id += 1
        try:
            self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
            while True:
                message = json.loads(self.socket.recv())
                if message.get("id") == self.next_id:
                    break
                self.events.append(message)
        except websocket.WebSocketException as e:
            # A page that never hands the tab back to the browser answers nothing.
            raise RuntimeError(f"{method}: the browser did not answer ({e})") from None
        if "error" in message:
            raise RuntimeError(f"{method}: {message['error']}")
        return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def console_lines(self):
        lines = []
        for e in self.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", "")))
                                      for a in e["params"]["args"]))
            elif e.get("method") == "Runtime.exceptionThrown":
                lines.append("exception: " + json.dumps(e["params"]["exceptionDetails"])[:500])
        return lines

    def key(self, key, code, key_code, text=None):
        """A press and release, as a player's keyboard sends them."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def hold_key(self, key, code, key_code, seconds):
        """A key held down: the browser's own repeats come every 50 ms meanwhile."""
        params = {"key": key, "code": code, "windowsVirtualKeyCode": key_code,
                  "nativeVirtualKeyCode": key_code}
        self.call("Input.dispatchKeyEvent", type="rawKeyDown", **params)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            time.sleep(0.05)
            self.call("Input.dispatchKeyEvent", type="rawKeyDown", autoRepeat=True, **params)
        self.call("Input.dispatchKeyEvent", type="keyUp", **params)

    def move(self, x, y):
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="none")

    def click(self, x, y, button="left"):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                      buttons=0 if kind == "mouseMoved" else 1, clickCount=1)

    def screenshot(self, path, x, y, width, height):
        """The area as the page shows it, into a BMP file (through ImageMagick), which the
        end-to-end tests' screen reader takes."""
        shot = self.call("Page.captureScreenshot", format="png",
                         clip={"x": x, "y": y, "width": width, "height": height, "scale": 1})
        subprocess.run(["convert", "png:-", "bmp3:" + path], input=base64.b64decode(shot["data"]),
                       check=True, timeout=30)

    def close(self):
        if self.socket is not None:
            try:
                self.socket.close()
            except OSError:
                pass
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(10)
        # Helpers that outlived the browser's own process are in its session all the same.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.temp, ignore_errors=True)
