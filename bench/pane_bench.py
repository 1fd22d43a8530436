#!/usr/bin/env python3
"""The thumbnails pane's figures: the viewer under Xvfb, driven by keys.

    bench/pane_bench.py VIEWER CORPUS OUT_DIR [--runs N] [--nice N] [--only CASE,...]

Runs itself inside xvfb-run when no display is set. Keys, the pointer and the
wheel go through XTest (libXtst, through ctypes), so the time a key is sent is
taken right before it reaches the X server; the viewer tells, on its
tavikview.view and tavikview.pane logging categories (QT_LOGGING_RULES), when a
page change is drawn and when the pane's rows in view all show their
thumbnails, with the monotonic clock the script reads as well. Each viewer
starts with settings of its own (the pane hidden) in a fresh XDG_CONFIG_HOME.

Cases, each run with and without the pane in the same run (RUNS times, the
order of the two alternating), on the corpus of bench/make_corpus.sh:
  flip   lzw-1000: F9 after page 1 was shown and idle: time from the key to
         the pane's first screen of thumbnails complete; then Page Down, each
         after idle time (0.8 s), from the key to the new page drawn, with the
         pane shown and without it.
  memory lzw-1000: Page Down from the first page to the last and Page Up back,
         each key after the page before was drawn (and, with the pane, after its
         rows in view show their thumbnails, so every row's thumbnail is made):
         the peak resident set (/usr/bin/time -f %M) with the pane and without.
  g4     g4-a4: the usual Page Down (four, after idle time) without the pane;
         then F9, a Page Down 20 ms after it (while F9 is handled) or, in a
         viewer of its own, 100 ms after it (while thumbnails are made), and the
         pane scrolled by the wheel as each screen completes, down to page 30:
         the time from F9 to the thumbnails of all 30 pages made, and the Page
         Down's answer against the usual one.
Writes OUT_DIR/pane.json (every figure of every run) and OUT_DIR/pane-*.log
(the viewer's lines), and prints one line per figure with its target.
"""
import argparse
import collections
import ctypes
import json
import os
import queue
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# Targets.
F9_FIRST_SCREEN_MS = 300
PAGE_DOWN_RATIO = 1.2
MEMORY_ABOVE_MB = 40
G4_ALL_MS = 1500
G4_DURING_RATIO = 2.0

IDLE_S = 0.8  # after a page is shown: the codec settles (0.5 s), then decodes its neighbours
WAIT_S = 10.0  # the longest any one step may take before the run is given up
# When the Page Down during the thumbnails comes after F9: while F9 itself is
# handled, and once the pane is up and its thumbnails are being made.
G4_PAGE_DOWN_AFTER_MS = (20, 100)

LOGGING_RULES = "tavikview.view.debug=true;tavikview.pane.debug=true"
DRAWN = re.compile(r"tavikview\.view: page (\d+) drawn t=([\d.]+)")
MADE = re.compile(r"tavikview\.pane: rows (\d+)-(\d+) of (\d+) made, ([\d.]+) ms since shown t=([\d.]+)")


def now_ms():
    return time.monotonic() * 1000.0  # CLOCK_MONOTONIC, as the viewer's t=


class Display:
    """Keys, pointer and wheel through XTest on the display of $DISPLAY."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(None)
        if not self.dpy:
            sys.exit("pane_bench: cannot open the display")

    def code(self, name):
        return self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))

    def key(self, *names):
        """Presses the keys in order and lets them go in reverse; returns the
        monotonic ms right before the press of the last."""
        codes = [self.code(n) for n in names]
        for c in codes[:-1]:
            self.xtst.XTestFakeKeyEvent(self.dpy, c, 1, 0)
        sent = now_ms()
        self.xtst.XTestFakeKeyEvent(self.dpy, codes[-1], 1, 0)
        for c in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.dpy, c, 0, 0)
        self.x11.XFlush(self.dpy)
        return sent

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XFlush(self.dpy)

    def wheel_down(self, clicks):
        for _ in range(clicks):
            self.xtst.XTestFakeButtonEvent(self.dpy, 5, 1, 0)
            self.xtst.XTestFakeButtonEvent(self.dpy, 5, 0, 0)
        self.x11.XFlush(self.dpy)


class Viewer:
    """One viewer process on FILE, its lines read as they come."""

    def __init__(self, args, display, path, log_path, rss_path=None):
        self.display = display
        self.home = tempfile.mkdtemp(prefix="tavik-pane-")
        env = dict(os.environ, QT_LOGGING_RULES=LOGGING_RULES,
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"))
        cmd = ["nice", "-n", str(args.nice)]
        if rss_path:
            cmd += ["/usr/bin/time", "-f", "%M", "-o", rss_path]
        cmd += [args.viewer, path]
        self.log = open(log_path, "w")
        self.log.write(f"# {' '.join(cmd)}\n")
        self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.drawn = None  # the last page drawn
        self.made = None  # the last rows made: (first, last, count, since_shown_ms, t)
        self.window = self._find_window()

    def _read(self):
        for line in self.proc.stderr:
            self.log.write(line)
            self.lines.put(line)
        self.lines.put(None)

    def _viewer_pid(self):
        # Under nice and /usr/bin/time the viewer is the last program exec'd or a child.
        pid = self.proc.pid
        for _ in range(3):
            try:
                with open(f"/proc/{pid}/task/{pid}/children") as f:
                    children = f.read().split()
            except OSError:
                return pid
            if not children:
                return pid
            pid = int(children[0])
        return pid

    def _find_window(self):
        deadline = time.monotonic() + WAIT_S
        while time.monotonic() < deadline:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self._viewer_pid())],
                                 capture_output=True, text=True).stdout.split()
            if out:
                wid = out[0]
                subprocess.run(["xdotool", "windowfocus", "--sync", wid], capture_output=True)
                return wid
            time.sleep(0.02)
        raise RuntimeError("no window")

    def geometry(self):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def next_event(self, timeout):
        """The next drawn or made line as ("drawn", page, t) or ("made", rows, t); None at the timeout."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                return None
            if line is None:
                raise RuntimeError("the viewer ended")
            if m := DRAWN.search(line):
                self.drawn = int(m.group(1))
                return ("drawn", self.drawn, float(m.group(2)))
            if m := MADE.search(line):
                self.made = (int(m.group(1)), int(m.group(2)), int(m.group(3)), float(m.group(4)),
                             float(m.group(5)))
                return ("made", self.made, self.made[4])

    def wait(self, want, timeout=WAIT_S):
        """Reads lines until want(event) holds; returns that event."""
        deadline = time.monotonic() + timeout
        while True:
            event = self.next_event(deadline - time.monotonic())
            if event is None:
                raise RuntimeError("timed out")
            if want(event):
                return event

    def wait_drawn(self, page):
        return self.wait(lambda e: e[0] == "drawn" and e[1] == page)[2]

    def wait_rows_with(self, page):
        """Waits until the rows in view that hold `page` all show thumbnails."""
        if self.made and self.made[0] <= page <= self.made[1]:
            return self.made
        return self.wait(lambda e: e[0] == "made" and e[1][0] <= page <= e[1][1])[1]

    def settle(self, seconds=IDLE_S):
        """Lets `seconds` pass, reading what comes meanwhile."""
        deadline = time.monotonic() + seconds
        while self.next_event(deadline - time.monotonic()) is not None:
            pass

    def quit(self):
        if self.proc.poll() is None:
            self.display.key("Control_L", "q")
            try:
                self.proc.wait(timeout=WAIT_S)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)


def start(args, display, name, tag, rss=False):
    path = os.path.join(args.corpus, name + ".tif")
    rss_path = os.path.join(args.out, f"rss-pane-{tag}.txt") if rss else None
    viewer = Viewer(args, display, path, os.path.join(args.out, f"pane-{tag}.log"), rss_path)
    viewer.wait_drawn(1)
    viewer.settle()
    return viewer, rss_path


def show_pane(viewer):
    """F9; the ms from the key to the first screen of thumbnails, and the pane's own since-shown ms."""
    sent = viewer.display.key("F9")
    made = viewer.wait(lambda e: e[0] == "made")[1]
    return made[4] - sent, made[3]


def page_downs(viewer, count):
    """`count` Page Downs, each after idle time: the ms from each key to its page drawn."""
    times = []
    for _ in range(count):
        page = viewer.drawn + 1
        sent = viewer.display.key("Next")
        times.append(viewer.wait_drawn(page) - sent)
        viewer.settle()
    return times


def case_flip(args, display, run, results):
    for pane in ([False, True] if run % 2 == 0 else [True, False]):
        tag = f"flip-{'pane' if pane else 'nopane'}-{run}"
        viewer, _ = start(args, display, "lzw-1000", tag)
        try:
            if pane:
                to_made, since_shown = show_pane(viewer)
                results["f9_first_screen_ms"].append(to_made)
                results["f9_since_shown_ms"].append(since_shown)
                viewer.settle()
            key = "page_down_pane_ms" if pane else "page_down_ms"
            results[key].append(statistics.median(page_downs(viewer, args.flips)))
        finally:
            viewer.quit()


def read_rss_mb(path):
    with open(path) as f:
        return int(f.read().split()[-1]) / 1024.0


def case_memory(args, display, run, results):
    for pane in ([False, True] if run % 2 == 0 else [True, False]):
        tag = f"memory-{'pane' if pane else 'nopane'}-{run}"
        viewer, rss_path = start(args, display, "lzw-1000", tag, rss=True)
        began = time.monotonic()
        try:
            if pane:
                show_pane(viewer)
            pages = viewer.made[2] if viewer.made else 1000
            for page in list(range(2, pages + 1)) + list(range(pages - 1, 0, -1)):
                viewer.display.key("Next" if page > viewer.drawn else "Prior")
                viewer.wait_drawn(page)
                if pane:
                    viewer.wait_rows_with(page)
        finally:
            viewer.quit()
        results["memory_pane_mb" if pane else "memory_mb"].append(read_rss_mb(rss_path))
        results["memory_pane_s" if pane else "memory_s"].append(time.monotonic() - began)


def case_g4(args, display, run, results):
    # One viewer for each moment of the Page Down after F9.
    for after_ms in G4_PAGE_DOWN_AFTER_MS:
        viewer, _ = start(args, display, "g4-a4", f"g4-{after_ms}ms-{run}")
        try:
            g4_once(viewer, display, args, after_ms, results)
        finally:
            viewer.quit()


def g4_once(viewer, display, args, after_ms, results):
    # The usual Page Down and Page Up, the page shown and idle before each.
    usual = []
    for _ in range(2):
        usual += page_downs(viewer, 1)
        sent = display.key("Prior")
        usual.append(viewer.wait_drawn(viewer.drawn - 1) - sent)
        viewer.settle()
    # The pointer where the pane comes, for its wheel.
    x, y, _, height = viewer.geometry()
    display.move(x + 40, y + height // 2)
    time.sleep(0.1)
    shown = display.key("F9")
    time.sleep(after_ms / 1000.0)
    sent = display.key("Next")
    during = first = done = None
    seen = set()
    while done is None or during is None:
        event = viewer.next_event(0.3)
        if event is None:
            if viewer.made and viewer.made[1] < viewer.made[2]:
                display.wheel_down(args.wheel_clicks)  # the view moved less than a row
        elif event[0] == "drawn" and event[1] == 2 and during is None:
            during = event[2] - sent
        elif event[0] == "made":
            rows = event[1]
            seen.update(range(rows[0], rows[1] + 1))
            if first is None:
                first = rows[4] - shown
            if rows[1] >= rows[2]:
                done = rows[4] - shown
            else:
                # Less than a screen at a time: every row passes through the view.
                display.wheel_down(args.wheel_clicks)
        if now_ms() - shown > WAIT_S * 1000:
            raise RuntimeError("timed out")
    results["g4_usual_ms"].append(statistics.median(usual))
    results["g4_all_ms"].append(done)
    results["g4_first_screen_ms"].append(first)
    results["g4_rows_seen"].append(len(seen))
    results[f"g4_during_{after_ms}ms"].append(during)
    # Sent while thumbnails were still to be made.
    results[f"g4_during_{after_ms}ms_in_time"].append(sent < shown + done)


def med(values):
    return statistics.median(values) if values else float("nan")


def verdict(ok):
    return "PASS" if ok else "FAIL"


def report(results, load):
    lines = [f"pane figures, load average before {load[0]}, after {load[1]}"]
    r = collections.defaultdict(list, results)
    if r["f9_first_screen_ms"]:
        f9 = med(r["f9_first_screen_ms"])
        lines.append(f"pane F9, 1000-page LZW: first screen of thumbnails {f9:.0f} ms from the key "
                     f"(pane's own {med(r['f9_since_shown_ms']):.0f} ms since shown; Page Down "
                     f"{med(r['page_down_ms']):.0f} ms): target <= {F9_FIRST_SCREEN_MS} ms "
                     f"{verdict(f9 <= F9_FIRST_SCREEN_MS)}")
    if r["page_down_pane_ms"] and r["page_down_ms"]:
        ratio = med(r["page_down_pane_ms"]) / med(r["page_down_ms"])
        lines.append(f"pane Page Down, 1000-page LZW: {med(r['page_down_pane_ms']):.1f} ms with the pane, "
                     f"{med(r['page_down_ms']):.1f} ms without: {ratio:.2f}x: target <= {PAGE_DOWN_RATIO}x "
                     f"{verdict(ratio <= PAGE_DOWN_RATIO)}")
    if r["memory_pane_mb"] and r["memory_mb"]:
        above = med(r["memory_pane_mb"]) - med(r["memory_mb"])
        lines.append(f"pane memory, 1000-page LZW, pages 1-1000-1: {med(r['memory_pane_mb']):.0f} MB with the "
                     f"pane, {med(r['memory_mb']):.0f} MB without: {above:+.0f} MB: target <= +{MEMORY_ABOVE_MB} "
                     f"MB {verdict(above <= MEMORY_ABOVE_MB)}")
    if r["g4_all_ms"]:
        all_ms = med(r["g4_all_ms"])
        rows = min(r["g4_rows_seen"])
        lines.append(f"pane F9, G4 A4 30 pages: all {rows} thumbnails {all_ms:.0f} ms (first screen "
                     f"{med(r['g4_first_screen_ms']):.0f} ms): target <= {G4_ALL_MS} ms "
                     f"{verdict(all_ms <= G4_ALL_MS and rows == 30)}")
        for after_ms in G4_PAGE_DOWN_AFTER_MS:
            during = r.get(f"g4_during_{after_ms}ms", [])
            if not during:
                continue
            ratio = med(during) / med(r["g4_usual_ms"])
            in_time = sum(1 for early in r[f"g4_during_{after_ms}ms_in_time"] if early)
            lines.append(f"pane Page Down {after_ms} ms after F9, G4 A4: {med(during):.0f} ms, usual "
                         f"{med(r['g4_usual_ms']):.0f} ms: {ratio:.2f}x (before the last thumbnail in "
                         f"{in_time} of {len(during)} runs): target <= {G4_DURING_RATIO}x "
                         f"{verdict(ratio <= G4_DURING_RATIO)}")
    return lines


def window_bench_parser(doc, runs=3):
    """The arguments every window bench takes: the viewer, the corpus, the out
    folder, --runs and --nice."""
    parser = argparse.ArgumentParser(description=doc.split("\n")[0])
    parser.add_argument("viewer")
    parser.add_argument("corpus")
    parser.add_argument("out")
    parser.add_argument("--runs", type=int, default=runs)
    parser.add_argument("--nice", type=int, default=int(os.environ.get("TAVIK_BENCH_NICE", "10")))
    return parser


def run_on_a_display():
    """Runs this script again inside xvfb-run when no display is set."""
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv)


# The files the Page Down benches flip through, where the corpus has them.
FLIP_FILES = ("g4-a4", "g3-fax", "rgb-lzw", "rgb-jpeg", "gray16-deflate", "lzw-1000")


def flip_bench_start(doc):
    """What the Page Down benches share before their first file: the window
    bench arguments with --flips and --files, a display, the out folder, and
    the load average then. Returns (args, display, load_before)."""
    parser = window_bench_parser(doc)
    parser.add_argument("--flips", type=int, default=3, help="Page Downs timed in each run")
    parser.add_argument("--files", default=",".join(FLIP_FILES))
    args = parser.parse_args()
    run_on_a_display()
    os.makedirs(args.out, exist_ok=True)
    display = Display()
    load_before = " ".join(open("/proc/loadavg").read().split()[:3])
    return args, display, load_before


def main():
    parser = window_bench_parser(__doc__)
    parser.add_argument("--flips", type=int, default=15, help="Page Downs timed in each flip run")
    parser.add_argument("--only", default="flip,memory,g4")
    parser.add_argument("--wheel-clicks", type=int, default=1, help="wheel clicks for each pane scroll")
    args = parser.parse_args()
    run_on_a_display()
    os.makedirs(args.out, exist_ok=True)
    display = Display()
    cases = {"flip": case_flip, "memory": case_memory, "g4": case_g4}
    files = {"flip": "lzw-1000", "memory": "lzw-1000", "g4": "g4-a4"}
    results = collections.defaultdict(list)
    load_before = open("/proc/loadavg").read().split()[:3]
    for name in args.only.split(","):
        if not os.path.exists(os.path.join(args.corpus, files[name] + ".tif")):
            print(f"pane_bench: {files[name]}.tif not in the corpus: {name} skipped", file=sys.stderr)
            continue
        for run in range(args.runs):
            print(f"== pane {name} run {run + 1}/{args.runs}", file=sys.stderr)
            try:
                cases[name](args, display, run, results)
            except RuntimeError as error:
                print(f"pane_bench: {name} run {run + 1} failed: {error}", file=sys.stderr)
    load_after = open("/proc/loadavg").read().split()[:3]
    results["load"] = [" ".join(load_before), " ".join(load_after)]
    results = dict(results)
    with open(os.path.join(args.out, "pane.json"), "w") as f:
        json.dump(results, f, indent=1)
    print("\n".join(report(results, results["load"])))


if __name__ == "__main__":
    main()
