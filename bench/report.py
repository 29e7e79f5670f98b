#!/usr/bin/env python3
"""Prints every benchmark figure with its budget and PASS or MISS (see bench/run)."""
import json
import statistics
import sys

out, moves, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
PEERS = ["fltk", "sdl", "xlib"]
NAMES = {"ours": "arraybutton", "fltk": "FLTK 1.3", "sdl": "bare SDL2", "xlib": "bare Xlib"}
misses = 0


def verdict(ok):
    global misses
    misses += 0 if ok else 1
    return "PASS" if ok else "MISS"


def row(figure, value, budget, ok):
    status = "" if ok is None else verdict(ok)
    print(f"  {figure:<46} {value:>16}  {budget:<30} {status}")


# 1. Google Benchmark medians.
medians = {}
with open(f"{out}/control.json") as f:
    for b in json.load(f)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b
print("Control on the headless backend (Google Benchmark, median of 5 repetitions, CPU time)")


def bench(name, label, limit_ns=None, zero_allocs=False):
    b = medians[name]
    ns = b["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
    allocs = round(b.get("allocs_per_op", 0.0), 2)
    shown = f"{ns / 1e3:.2f} us" if ns >= 1000 else f"{ns:.1f} ns"
    if limit_ns is None:
        row(label, shown, "(no budget)", None)
    else:
        budget = f"<= {limit_ns / 1e3:g} us" if limit_ns >= 1000 else f"<= {limit_ns:g} ns"
        row(label, shown, budget, ns <= limit_ns)
    if zero_allocs:
        row(f"{label}: allocations", f"{allocs:g}/op", "0", allocs == 0)
    else:
        row(f"{label}: allocations", f"{allocs:g}/op", "(no budget)", None)
    return b


bench("BM_HitTest", "HitTest")
bench("BM_MoveWithinCell", "move within one cell", 20, True)
bench("BM_CrossingMove", "crossing move, both cells and captions", 30000, True)
loop = bench("BM_CrossingMoveThroughLoop", "crossing move through the event loop")
bench("BM_PressReleasesGroup", "press releasing the rest of its group")
bench("BM_PaintAllBtns48", "PaintAllBtns, 48 cells")
bench("BM_FullRepaintMainWindow", "full repaint of the main window", 2e6)
bench("BM_TextOutWarm", "caption TextOut, warm glyph cache")
presented = loop["presented_bytes_per_op"]
row("bytes presented per crossing move", f"{presented:.0f} B", "<= 32000 B (two 100x40 cells)",
    presented <= 32000)

# 2. Start-up and peak memory.
startup = {}
with open(f"{out}/startup.txt") as f:
    for line in f:
        name, *fields = line.split()
        values = dict(field.split("=") for field in fields)
        startup.setdefault(name, []).append(values)
print(f"\nWhole programs on Xvfb (-noreset), median of {runs} runs each, run in turns")
goals = {"fltk": (54, 8.7), "sdl": (70, 12.3), "xlib": (10, 2.5)}
med = {}
for name, values in startup.items():
    ms = statistics.median(float(v["first_frame_ms"]) for v in values)
    mib = statistics.median(float(v["peak_rss_kib"]) for v in values) / 1024
    med[name] = (ms, mib)
for name in ["ours"] + PEERS:
    ms, mib = med[name]
    goal = "" if name not in goals else f"(earlier here: {goals[name][0]} ms, {goals[name][1]} MiB)"
    row(f"{NAMES[name]}: first frame, memory", f"{ms:.1f} ms {mib:.1f} MiB", goal, None)
ours_ms, ours_mib = med["ours"]
row("start-up to first frame vs FLTK", f"{ours_ms / med['fltk'][0]:.2f}x", "<= 1.00x (same run)",
    ours_ms <= med["fltk"][0])
row("peak memory vs FLTK", f"{ours_mib / med['fltk'][1]:.2f}x", "<= 1.00x (same run)",
    ours_mib <= med["fltk"][1])
for peer in ["sdl", "xlib"]:
    row(f"start-up, memory vs {NAMES[peer]}",
        f"{ours_ms / med[peer][0]:.2f}x {ours_mib / med[peer][1]:.2f}x", "(ratio only)", None)

# 3. Hover under callgrind.
counts = {}
with open(f"{out}/hover.txt") as f:
    for line in f:
        name, kind, ir = line.split()
        counts[(name, kind)] = int(ir)
print(f"\nHover in the running programs (callgrind; (sweep - idle) / {moves} crossing moves)")
per_move = {}
for name in ["ours"] + PEERS:
    per_move[name] = (counts[(name, "sweep")] - counts[(name, "idle")]) / moves
    row(f"{NAMES[name]}: instructions per crossing move", f"{per_move[name]:,.0f}", "", None)
ratio = per_move["ours"] / per_move["fltk"]
row("instructions per crossing move vs FLTK", f"{ratio:.2f}x", "<= 0.50x", ratio <= 0.5)
for peer in ["sdl", "xlib"]:
    row(f"instructions per crossing move vs {NAMES[peer]}",
        f"{per_move['ours'] / per_move[peer]:.2f}x", "(ratio only)", None)

print(f"\n{misses} MISS" if misses else "\nall PASS")
