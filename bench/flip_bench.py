#!/usr/bin/env python3
"""Page Down in the viewer's window under Xvfb, on each bench file.
    bench/flip_bench.py VIEWER CORPUS OUT_DIR [--runs N] [--flips N] [--files a,b,...]
Runs itself inside xvfb-run when no display is set. The viewer (its own
window size, settings of its own) opens each file; once page 1 is drawn and idle time
has passed (0.8 s: the codec's settle time, then its neighbours decoded
ahead), Page Down is sent through XTest, each after idle time, and timed from
just before the key reaches the X server to the viewer's "page N drawn" line on
its tavikview.view logging category. Machinery shared with pane_bench.py.
Prints one line per file (median of every Page Down of every run) and writes
OUT_DIR/flip.json and OUT_DIR/flip-*.log.
"""
import json
import os
import statistics
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pane_bench  # noqa: E402


def page_count(path):
    """The pages of the TIFF at path, as tiffinfo counts its directories."""
    out = subprocess.run(["tiffinfo", path], capture_output=True, text=True).stdout
    return out.count("TIFF Directory")


def main():
    args, display, load_before = pane_bench.flip_bench_start(__doc__)
    results = {}
    for name in args.files.split(","):
        if not os.path.exists(os.path.join(args.corpus, name + ".tif")):
            continue
        times = []
        # Never past the last page: there a Page Down draws nothing to wait for.
        flips = min(args.flips, page_count(os.path.join(args.corpus, name + ".tif")) - 1)
        for run in range(args.runs):
            try:
                viewer, _ = pane_bench.start(args, display, name, f"flip-{name}-{run}")
                try:
                    times += pane_bench.page_downs(viewer, flips)
                finally:
                    viewer.quit()
            except RuntimeError as error:
                print(f"flip_bench: {name} run {run + 1} failed: {error}", file=sys.stderr)
        results[name] = times
    load_after = " ".join(open("/proc/loadavg").read().split()[:3])
    with open(os.path.join(args.out, "flip.json"), "w") as f:
        json.dump({"load": [load_before, load_after], "page_down_ms": results}, f, indent=1)
    print(f"Page Down in the window (load {load_before} -> {load_after}), median of each key:")
    for name, times in results.items():
        if times:
            print(f"  {name}: {statistics.median(times):.1f} ms over {len(times)} keys "
                  f"(range {min(times):.1f}-{max(times):.1f})")
        else:
            print(f"  {name}: failed")


if __name__ == "__main__":
    main()
