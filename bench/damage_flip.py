#!/usr/bin/env python3
"""Page Down in an 800x600 window, ours against evince, timed on the screen.

    bench/damage_flip.py VIEWER CORPUS OUT_DIR [--runs N] [--flips N] [--files a,b,...]

Runs itself inside xvfb-run when no display is set. Neither viewer tells the
other's log lines, so both are timed the same way from outside: each viewer
opens a file in a window sized to 800x600, the pointer over it (no window
manager: the keys go to the window under the pointer); after idle time Page
Down is sent through XTest and the screen's damage (the X Damage extension on
the root window, every rectangle drawn) is followed until nothing is drawn for
0.4 s. The figures are the times from just before the key to the first
rectangle drawn and to the last: the new page settled on the screen (evince
draws a page at a rough scale first and again when rendered; its overlay
scroll bars, which fade for a second after each scroll, are turned off). The
target compares the settled times. Each viewer starts with settings of
its own. Prints one line per file (medians of every Page Down of every run) and
writes OUT_DIR/damage-flip.json. Both viewers run at --nice (default
TAVIK_BENCH_NICE or 10).
"""
import ctypes
import json
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pane_bench  # noqa: E402

QUIET_S = 0.4


class Damage:
    """The rectangles drawn anywhere on the screen, as they come."""

    def __init__(self, display):
        self.x11 = display.x11
        self.dpy = display.dpy
        self.damage = ctypes.CDLL("libXdamage.so.1")
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x11.XPending.argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                      ctypes.POINTER(ctypes.c_int)]
        self.damage.XDamageCreate.restype = ctypes.c_ulong
        self.damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        events, errors = ctypes.c_int(), ctypes.c_int()
        if not self.damage.XDamageQueryExtension(self.dpy, ctypes.byref(events), ctypes.byref(errors)):
            sys.exit("damage_flip: the X server has no Damage extension")
        self.notify = events.value  # XDamageNotify is the extension's first event
        raw_rectangles = 0
        self.damage.XDamageCreate(self.dpy, self.x11.XDefaultRootWindow(self.dpy), raw_rectangles)
        self.x11.XFlush(self.dpy)
        self.fd = self.x11.XConnectionNumber(self.dpy)
        self.event = ctypes.create_string_buffer(192)

    def drain(self):
        """Reads every event pending; returns the monotonic ms of the last
        damage among them, or None."""
        last = None
        while self.x11.XPending(self.dpy):
            self.x11.XNextEvent(self.dpy, self.event)
            if ctypes.c_int.from_buffer(self.event).value == self.notify:
                last = pane_bench.now_ms()
        return last

    def settle(self, quiet_s=QUIET_S, limit_s=10.0):
        """Waits until nothing was drawn for quiet_s; returns the monotonic ms
        of the first and the last damage, or (None, None) when nothing was drawn."""
        first = last = None
        start = time.monotonic()
        quiet_from = time.monotonic()
        while time.monotonic() - start < limit_s:
            left = quiet_s - (time.monotonic() - quiet_from)
            if left <= 0:
                break
            ready, _, _ = select.select([self.fd], [], [], left)
            got = self.drain() if ready or self.x11.XPending(self.dpy) else None
            if got is not None:
                first = got if first is None else first
                last = got
                quiet_from = time.monotonic()
        return first, last


def window_of(pid, timeout_s=20.0):
    """The first visible window of process pid (xdotool), waited for."""
    end = time.monotonic() + timeout_s
    while time.monotonic() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[-1]
        time.sleep(0.1)
    return None


def run_viewer(name, cmd, env, display, damage, flips):
    """Starts cmd, sizes its window, times `flips` Page Downs; returns for each
    the ms to the first and to the last rectangle drawn."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wid = window_of(proc.pid)
        if wid is None:
            print(f"damage_flip: no window for {name}", file=sys.stderr)
            return []
        subprocess.run(["xdotool", "windowsize", "--sync", wid, "800", "600"], check=False)
        subprocess.run(["xdotool", "windowmove", "--sync", wid, "0", "0"], check=False)
        display.move(400, 300)
        time.sleep(1.5)  # opened, drawn, and the neighbours read ahead
        damage.settle(quiet_s=1.0)
        times = []
        for _ in range(flips):
            damage.drain()
            sent = display.key("Next")
            first, last = damage.settle()
            if last is not None:
                times.append((first - sent, last - sent))
            time.sleep(0.8)
            damage.settle(quiet_s=0.3)
        return times
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()


def main():
    args, display, load_before = pane_bench.flip_bench_start(__doc__)
    damage = Damage(display)
    niced = ["nice", "-n", str(args.nice)]
    viewers = [("ours", niced + [args.viewer])]
    if shutil.which("evince"):
        viewers.append(("evince", niced + ["evince"]))
    results = {}
    for base in args.files.split(","):
        path = os.path.join(args.corpus, base + ".tif")
        if not os.path.exists(path):
            continue
        for _ in range(args.runs):
            # The two alternate, so both meet the same moments of a shared machine.
            for name, cmd in viewers:
                home = tempfile.mkdtemp(prefix="tavik-flip-")
                # GTK's overlay scroll bars fade in and out for a second after
                # each scroll: drawn all along, they would hide when the page settled.
                env = dict(os.environ, GTK_OVERLAY_SCROLLING="0", XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"))
                try:
                    results.setdefault(base, {}).setdefault(name, []).extend(
                        run_viewer(name, cmd + [path], env, display, damage, args.flips))
                finally:
                    shutil.rmtree(home, ignore_errors=True)
    load_after = " ".join(open("/proc/loadavg").read().split()[:3])
    with open(os.path.join(args.out, "damage-flip.json"), "w") as out:
        json.dump({"results": results, "load": [load_before, load_after]}, out, indent=1)
    print(f"Page Down to the first and the last rectangle drawn (X Damage), 800x600 window,"
          f" medians; load {load_before} -> {load_after}")

    def median(times, which):
        return statistics.median(t[which] for t in times)

    for base, by_viewer in results.items():
        cells = []
        for name, _ in viewers:
            times = by_viewer.get(name, [])
            cells.append(f"{name} {median(times, 0):.1f} / {median(times, 1):.1f} ms (n={len(times)})"
                         if times else f"{name} -")
        ours, peer = by_viewer.get("ours"), by_viewer.get("evince")
        verdict = ""
        if ours and peer:
            ratio = median(ours, 1) / median(peer, 1)
            verdict = f": {ratio:.2f}x evince, target <= 1.0x {'PASS' if ratio <= 1.0 else 'MISS'}"
        print(f"  {base}: " + ", ".join(cells) + verdict)


if __name__ == "__main__":
    main()
