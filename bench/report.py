#!/usr/bin/env python3
"""Prints the table of ratios from the raw results of bench/run.sh.

    bench/report.py OUT_DIR

One row per corpus file and figure: what we measured, the anchor it is held
against, the ratio, the target and PASS or FAIL (or "-" where the figure has no
target, "skip" where it could not be measured). Times are hyperfine or Google
Benchmark medians; memory is the peak resident set of one run.
"""
import json
import os
import re
import statistics
import sys

# Name in the corpus -> what the issue calls it.
FILES = {
    "g4-a4": "G4 A4 300dpi",
    "g3-fax": "G3 fax",
    "rgb-lzw": "LZW photo",
    "rgb-jpeg": "JPEG photo",
    "gray16-deflate": "16-bit Deflate",
    "tiled-jpeg-20k": "tiled 20000^2",
    "lzw-1000": "1000-page LZW",
    "rgb-lzw-20k": "LZW 20000^2 strips",
    "a0-g4": "G4 A0 strips",
}

# Start to first paint and peak memory of the best usual Linux viewer, per file.
WINDOW_PEERS = {
    "g4-a4": (290, 76),
    "g3-fax": (120, 23),
    "rgb-lzw": (560, 134),
    "rgb-jpeg": (990, 196),
    "gray16-deflate": (920, 242),
    "tiled-jpeg-20k": (8000, 1650),
    "lzw-1000": (85, 11),
}

SHOW_FLOOR_MAX = 1.5
# JPEG pages are decoded reduced by libjpeg, less work than the floor's full decode.
SHOW_FLOOR_MAX_JPEG = 1.0
JPEG_FILES = ("rgb-jpeg", "tiled-jpeg-20k")
SHOW_VIPS_MAX = 0.5
# The photos, decoded on every core: against the one-core floor and vips.
PHOTO_SHOW_MAX = {"rgb-lzw": (0.8, 0.4), "rgb-jpeg": (0.8, 0.4)}
# The photos with their blocks decoded on one thread, against the one-core floor.
ONE_CORE_FLOOR_MAX = {"rgb-lzw": 1.2, "rgb-jpeg": 1.0}
# A page with an embedded colour profile against the same page without.
COLOUR_STEP_MAX = 1.15
# Peak memory of a fitted page: at most vipsthumbnail's and at most this.
SHOW_RSS_MB_MAX = 64
ZOOM100_FLOOR_MAX = 2.0  # first redraw at 100% against the floor of the blocks under the view
# Window: within this of the bare Qt window where Qt's own start leaves no room
# to beat the best peer.
WINDOW_ANCHOR_MAX = 1.1
# Decoded bytes of page 1 of each file, in MB: what the window may hold beyond
# the bare Qt window's memory.
PAGE_MB = {
    "g3-fax": 1728 * 1100 / 8 / 1e6,
    "lzw-1000": 640 * 480 * 4 / 1e6,
}
REDRAW_RATIO_MAX = 1.5
SCROLL_MS_MAX = 2.0
FLIP_RATIO_MAX = 2.0
MANY_PAGE_DECODED_MB = 640 * 480 * 4 / 1e6  # one decoded page of the 1000-page file, 32-bit
# Thumbnailer (tavikview-render --thumbnail 256): at most this times the floor of
# page 1, and the G4 page under this much memory.
THUMB_FLOOR_MAX = {"g4-a4": 1.5, "rgb-jpeg": 0.5}
THUMB_RSS_MB_MAX = {"g4-a4": 16}


def load_json(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def hyperfine_medians(path):
    """{command name: median seconds} from one hyperfine export."""
    data = load_json(path)
    if not data:
        return {}
    out = {}
    for r in data.get("results", []):
        name = r.get("command")
        if r.get("exit_codes") and any(c != 0 for c in r["exit_codes"]):
            continue  # a failing command has no figure
        out[name] = r.get("median")
    return out


def hyperfine_cpu(path):
    """{command name: mean user+system seconds}: less disturbed by other load than wall time."""
    data = load_json(path)
    if not data:
        return {}
    return {r.get("command"): r.get("user", 0.0) + r.get("system", 0.0)
            for r in data.get("results", [])}


def rss_mb(path):
    try:
        with open(path) as f:
            text = f.read().strip().splitlines()
        return int(text[-1]) / 1024.0
    except (OSError, ValueError, IndexError):
        return None


def bench_medians(path):
    """{benchmark name: median real time in ms} from Google Benchmark's JSON."""
    data = load_json(path)
    if not data:
        return {}
    samples = {}
    medians = {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        # Options Google Benchmark appends to a name are not part of it.
        name = re.sub(r"/(real_time|iterations:\d+)", "", b.get("run_name", b["name"]))
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        value = b["real_time"] * unit
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[name] = value
        else:
            samples.setdefault(name, []).append(value)
    for name, values in samples.items():
        medians.setdefault(name, statistics.median(values))
    return medians


def ms(seconds):
    return None if seconds is None else seconds * 1000.0


def fmt(value, unit):
    if value is None:
        return "-"
    if unit == "ms":
        return f"{value:.2f} ms" if value < 10 else f"{value:.0f} ms"
    return f"{value:.0f} {unit}"


class Table:
    HEAD = ("figure", "file", "ours", "anchor", "ratio", "target", "result", "cpu ratio")

    def __init__(self):
        self.rows = []

    def add(self, figure, file, ours, anchor="", ratio=None, target="", result=None, cpu=None):
        if result is None:
            result = "skip" if ours == "-" else "-"
        self.rows.append((figure, file, ours, anchor,
                          "-" if ratio is None else f"{ratio:.2f}x", target, result,
                          "" if cpu is None else f"{cpu:.2f}x"))

    def check(self, ok):
        return "PASS" if ok else "FAIL"

    def print(self):
        rows = [self.HEAD] + self.rows
        widths = [max(len(r[i]) for r in rows) for i in range(len(self.HEAD))]
        for i, r in enumerate(rows):
            print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
            if i == 0:
                print("  ".join("-" * w for w in widths))


def main(out):
    with open(os.path.join(out, "meta.txt")) as f:
        print(f.read().rstrip())
    print()
    t = Table()

    # Show a page: whole process.
    shows = sorted(n[len("show-"):-len(".json")] for n in os.listdir(out)
                   if n.startswith("show-") and n.endswith(".json"))
    order = {name: i for i, name in enumerate(FILES)}
    shows.sort(key=lambda tag: (order.get(tag.rsplit("-p", 1)[0], 99), int(tag.rsplit("-p", 1)[1])))
    for tag in shows:
        name, page = tag.rsplit("-p", 1)
        label = f"{FILES.get(name, name)} " + ("p1" if page == "1" else f"p1>p{page}")
        m = hyperfine_medians(os.path.join(out, f"show-{tag}.json"))
        ours, floor, vips = ms(m.get("ours")), ms(m.get("floor")), ms(m.get("vips"))
        cpu = hyperfine_cpu(os.path.join(out, f"show-{tag}.json"))

        def cpu_ratio(anchor):
            a, b = cpu.get("ours"), cpu.get(anchor)
            return a / b if a and b else None

        floor_max = SHOW_FLOOR_MAX_JPEG if name in JPEG_FILES else SHOW_FLOOR_MAX
        vips_max = SHOW_VIPS_MAX
        if name in PHOTO_SHOW_MAX:
            floor_max, vips_max = PHOTO_SHOW_MAX[name]
        if ours is not None and floor:
            r = ours / floor
            t.add("show: vs 1-core floor", label, fmt(ours, "ms"), f"floor {fmt(floor, 'ms')}", r,
                  f"<= {floor_max}x", t.check(r <= floor_max), cpu_ratio("floor"))
        else:
            t.add("show: vs 1-core floor", label, "-", f"floor {fmt(floor, 'ms')}")
        one = ms(m.get("ours-1core"))
        if one is not None and floor:
            r = one / floor
            limit = ONE_CORE_FLOOR_MAX.get(name)
            a, b = cpu.get("ours-1core"), cpu.get("floor")
            t.add("show, ours 1 core: vs floor", label, fmt(one, "ms"), f"floor {fmt(floor, 'ms')}",
                  r, f"<= {limit}x" if limit else "", t.check(r <= limit) if limit else None,
                  a / b if a and b else None)
        if ours is not None and vips:
            r = ours / vips
            t.add("show: vs vips", label, fmt(ours, "ms"), f"vips {fmt(vips, 'ms')}", r,
                  f"<= {vips_max}x", t.check(r <= vips_max), cpu_ratio("vips"))
        else:
            t.add("show: vs vips", label, "-", f"vips {fmt(vips, 'ms')}")

    # The colour step: page 1 fitted, with and without an embedded profile.
    for name in ("rgb-lzw", "rgb-jpeg"):
        path = os.path.join(out, f"colour-{name}.json")
        if not os.path.exists(path):
            continue
        m = hyperfine_medians(path)
        plain, profile = ms(m.get("plain")), ms(m.get("profile"))
        cpu = hyperfine_cpu(path)
        cpu_ratio = cpu["profile"] / cpu["plain"] if cpu.get("profile") and cpu.get("plain") else None
        label = f"{FILES.get(name, name)} p1"
        if plain and profile is not None:
            r = profile / plain
            t.add("colour step: with profile", label, fmt(profile, "ms"), f"plain {fmt(plain, 'ms')}",
                  r, f"<= {COLOUR_STEP_MAX}x", t.check(r <= COLOUR_STEP_MAX), cpu_ratio)
        else:
            t.add("colour step: with profile", label, "-", f"plain {fmt(plain, 'ms')}")

    # Memory of showing a page.
    for tag in shows:
        name, page = tag.rsplit("-p", 1)
        label = f"{FILES.get(name, name)} " + ("p1" if page == "1" else f"p1>p{page}")
        ours = rss_mb(os.path.join(out, f"rss-{tag}-ours.txt"))
        floor = rss_mb(os.path.join(out, f"rss-{tag}-floor.txt"))
        vips = rss_mb(os.path.join(out, f"rss-{tag}-vips.txt"))
        anchor = f"floor {fmt(floor, 'MB')}, vips {fmt(vips, 'MB')}"
        limit = min(vips, SHOW_RSS_MB_MAX) if vips is not None else SHOW_RSS_MB_MAX
        if ours is None:
            t.add("peak memory", label, "-", anchor)
        else:
            t.add("peak memory", label, fmt(ours, "MB"), anchor, None,
                  f"<= {limit:.0f} MB (vips, {SHOW_RSS_MB_MAX})", t.check(ours <= limit))

    flip100 = rss_mb(os.path.join(out, "rss-lzw-1000-flip100-ours.txt"))
    tiny = rss_mb(os.path.join(out, "rss-tiny-ours.txt"))
    budget = float(os.environ.get("TAVIK_BENCH_CACHE_MB", "256"))
    allowed = 2 * MANY_PAGE_DECODED_MB + budget
    if flip100 is not None and tiny is not None:
        held = flip100 - tiny
        t.add("memory: 100 flips", "1000-page LZW", f"{held:.0f} MB held",
              f"{fmt(flip100, 'MB')} - {fmt(tiny, 'MB')} idle", None,
              f"<= {allowed:.0f} MB (2 pages + cache)", t.check(held <= allowed))
    else:
        t.add("memory: 100 flips", "1000-page LZW", "-")

    # Thumbnailer: page 1 as a 256-pixel thumbnail.
    for name in THUMB_FLOOR_MAX:
        path = os.path.join(out, f"thumb-{name}.json")
        if not os.path.exists(path):
            continue
        label = f"{FILES.get(name, name)} p1"
        m = hyperfine_medians(path)
        cpu = hyperfine_cpu(path)
        ours, floor, gdk = ms(m.get("ours")), ms(m.get("floor")), ms(m.get("gdk"))

        def thumb_cpu(anchor):
            a, b = cpu.get("ours"), cpu.get(anchor)
            return a / b if a and b else None

        limit = THUMB_FLOOR_MAX[name]
        if ours is not None and floor:
            r = ours / floor
            t.add("thumbnail: vs floor", label, fmt(ours, "ms"), f"floor {fmt(floor, 'ms')}", r,
                  f"<= {limit}x", t.check(r <= limit), thumb_cpu("floor"))
        else:
            t.add("thumbnail: vs floor", label, "-", f"floor {fmt(floor, 'ms')}")
        if ours is not None and gdk:
            t.add("thumbnail: vs gdk-pixbuf", label, fmt(ours, "ms"), f"gdk {fmt(gdk, 'ms')}",
                  ours / gdk, "", None, thumb_cpu("gdk"))
        else:
            t.add("thumbnail: vs gdk-pixbuf", label, fmt(ours, "ms"), "gdk not installed")
        mem = rss_mb(os.path.join(out, f"rss-thumb-{name}-ours.txt"))
        anchor = (f"floor {fmt(rss_mb(os.path.join(out, f'rss-thumb-{name}-floor.txt')), 'MB')}, "
                  f"gdk {fmt(rss_mb(os.path.join(out, f'rss-thumb-{name}-gdk.txt')), 'MB')}")
        mem_limit = THUMB_RSS_MB_MAX.get(name)
        if mem is None:
            t.add("thumbnail: peak memory", label, "-", anchor)
        elif mem_limit is not None:
            t.add("thumbnail: peak memory", label, fmt(mem, "MB"), anchor, None,
                  f"< {mem_limit} MB", t.check(mem < mem_limit))
        else:
            t.add("thumbnail: peak memory", label, fmt(mem, "MB"), anchor)

    # In-process figures.
    g = bench_medians(os.path.join(out, "view.json"))
    for figure, label in (("Redraw490", "redraw 490% scroll"), ("ZoomStep490", "redraw 490% zoom")):
        big, small = g.get(f"{figure}/tiled-jpeg-20k"), g.get(f"{figure}/photo-2k")
        if big is not None and small:
            r = big / small
            t.add(label, "tiled 20000^2", fmt(big, "ms"), f"2000^2 {fmt(small, 'ms')}", r,
                  f"<= {REDRAW_RATIO_MAX}x", t.check(r <= REDRAW_RATIO_MAX))
        else:
            t.add(label, "tiled 20000^2", fmt(big, "ms"), f"2000^2 {fmt(small, 'ms')}")
    for name in sorted(k for k in g if k.startswith("ScrollRedraw/")):
        file = name.split("/", 1)[1]
        v = g[name]
        t.add("scroll redraw 800x600", FILES.get(file, file), fmt(v, "ms"), "", None,
              f"< {SCROLL_MS_MAX:g} ms", t.check(v < SCROLL_MS_MAX))
    for name in sorted(k for k in g if k.startswith("Zoom100First/")):
        file = name.split("/", 1)[1]
        first, floor = g[name], g.get(f"BandFloor/{file}")
        if floor:
            r = first / floor
            t.add("zoom to 100%: first redraw", FILES.get(file, file), fmt(first, "ms"),
                  f"floor of the view's blocks {fmt(floor, 'ms')}", r,
                  f"<= {ZOOM100_FLOOR_MAX:g}x", t.check(r <= ZOOM100_FLOOR_MAX))
        else:
            t.add("zoom to 100%: first redraw", FILES.get(file, file), fmt(first, "ms"), "floor -")
    for name in sorted(k for k in g if k.startswith("PageFlip/")):
        file = name.split("/", 1)[1]
        flip, paint = g[name], g.get(f"Paint/{file}")
        if paint:
            r = flip / paint
            t.add("page flip vs paint", FILES.get(file, file), fmt(flip, "ms"),
                  f"paint {fmt(paint, 'ms')}", r, f"<= {FLIP_RATIO_MAX:g}x",
                  t.check(r <= FLIP_RATIO_MAX))
        else:
            t.add("page flip vs paint", FILES.get(file, file), fmt(flip, "ms"), "paint -")
    if not g:
        t.add("in-process", "all", "-", "see view.log")

    # Window path: against the best peer, and against the bare Qt window (the
    # toolkit's own start, timed in the same hyperfine run as each file).
    anchor_mem = rss_mb(os.path.join(out, "rss-window-anchor.txt"))
    for name, label in FILES.items():
        path = os.path.join(out, f"window-{name}.json")
        if not os.path.exists(path):
            continue
        m = hyperfine_medians(path)
        start = ms(m.get("ours"))
        anchor = ms(m.get("anchor"))
        mem = rss_mb(os.path.join(out, f"rss-window-{name}.txt"))
        peer_ms, peer_mb = WINDOW_PEERS.get(name, (None, None))
        # Where the bare Qt window alone starts slower than the best peer, the
        # target is the bare Qt window instead (and its memory plus the page's).
        no_room = peer_ms is not None and anchor is not None and anchor >= peer_ms
        if peer_ms is None:
            t.add("window: first paint", label, fmt(start, "ms"), "no peer figure")
        elif start is None:
            t.add("window: first paint", label, "-", f"best peer {peer_ms} ms")
        elif no_room:
            t.add("window: first paint", label, fmt(start, "ms"),
                  f"best peer {peer_ms} ms < bare Qt", start / peer_ms, "(bare Qt row)", "-")
        else:
            t.add("window: first paint", label, fmt(start, "ms"), f"best peer {peer_ms} ms",
                  start / peer_ms, "< 1x", t.check(start < peer_ms))
        if peer_mb is None:
            t.add("window: peak memory", label, fmt(mem, "MB"), "no peer figure")
        elif mem is None:
            t.add("window: peak memory", label, "-", f"best peer {peer_mb} MB")
        elif no_room:
            t.add("window: peak memory", label, fmt(mem, "MB"), f"best peer {peer_mb} MB",
                  mem / peer_mb, "(bare Qt row)", "-")
        else:
            t.add("window: peak memory", label, fmt(mem, "MB"), f"best peer {peer_mb} MB",
                  mem / peer_mb, "< 1x", t.check(mem < peer_mb))
        if anchor is not None:
            cpu = hyperfine_cpu(path)
            cpu_ratio = cpu["ours"] / cpu["anchor"] if cpu.get("ours") and cpu.get("anchor") else None
            r = start / anchor if start is not None else None
            if no_room and r is not None:
                t.add("window: vs bare Qt", label, fmt(start, "ms"), f"bare Qt {fmt(anchor, 'ms')}",
                      r, f"<= {WINDOW_ANCHOR_MAX}x", t.check(r <= WINDOW_ANCHOR_MAX), cpu_ratio)
            else:
                t.add("window: vs bare Qt", label, fmt(start, "ms"), f"bare Qt {fmt(anchor, 'ms')}",
                      r, "", None, cpu_ratio)
            allowed = anchor_mem + PAGE_MB.get(name, 0) if anchor_mem else None
            if no_room and mem is not None and allowed:
                t.add("window: memory vs bare Qt", label, fmt(mem, "MB"),
                      f"bare Qt {fmt(anchor_mem, 'MB')} + page", mem / anchor_mem,
                      f"<= {allowed:.1f} MB", t.check(mem <= allowed))
            else:
                t.add("window: memory vs bare Qt", label, fmt(mem, "MB"),
                      f"bare Qt {fmt(anchor_mem, 'MB')}",
                      mem / anchor_mem if mem is not None and anchor_mem else None)

    t.print()
    results = [r[6] for r in t.rows]
    print()
    print("ratio: of wall-clock medians, the figure the targets are set on; cpu ratio: of user+system")
    print("time means, a cross-check that is less disturbed by other load on the machine.")
    print(f"{results.count('PASS')} pass, {results.count('FAIL')} fail, "
          f"{results.count('skip')} skipped, {results.count('-')} without target")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: report.py OUT_DIR")
    main(sys.argv[1])
