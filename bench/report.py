#!/usr/bin/env python3
"""Prints every benchmark figure with its budget and PASS or MISS (see bench/run), of the parts
whose data the run left: control.json, startup.txt, hover.txt."""
import json
import os
import re
import statistics
import sys

out, moves, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
PEERS = ["fltk", "sdl", "xlib", "floor"]
OURS = ["ours_sdl", "ours_x11"]
NAMES = {"ours_sdl": "arraybutton (SDL)", "ours_x11": "arraybutton (X11)",
         "ours_x11_s2": "arraybutton (X11, scale 2)",
         "fltk": "FLTK 1.3",
         "sdl": "bare SDL2", "xlib": "bare Xlib", "floor": "the floor",
         "inert": "inert window",
         "inert_s2": "inert window, scale 2"}
# Peak memory of our program before it stopped keeping a second copy of each window's pixels
# (bench/run, SDL backend, 2026-12-15), and the size of that copy for the main window,
# 762 x 595 pixels of 4 bytes.
PEAK_BEFORE_MIB = 15.9
PEAK_BEFORE_DATE = "2026-12-15"
SECOND_COPY_MIB = 762 * 595 * 4 / 2**20
# The function that draws one button in each program, counted in its callgrind files to check
# that every crossing move was drawn (two buttons per move).
DRAW_BUTTON = {"ours_sdl": "TKivArrayBtn::PaintBtn(", "ours_x11": "TKivArrayBtn::PaintBtn(",
               "ours_x11_s2": "TKivArrayBtn::PaintBtn(",
               "fltk": "ToolButton::draw(", "sdl": "DrawButton(", "xlib": "DrawButton(",
               "floor": "DrawButton("}
# Budgets of the X11 backend against the floor program (peers/floor.cpp), which does only the
# physical work of the scene: its fills and its shared-memory puts.
FLOOR_CLIENT = 20000           # client instructions per crossing move, net
FLOOR_TOTAL = 1.25             # total per crossing move, times the floor's
FLOOR_FIRST_FRAME = 1.0        # first frame, times the floor's
FLTK_FIRST_FRAME = 0.5         # first frame, times FLTK's
FLOOR_MEMORY = 1.2             # peak memory, times the floor's
misses = 0


def verdict(ok):
    global misses
    misses += 0 if ok else 1
    return "PASS" if ok else "MISS"


def row(figure, value, budget, ok):
    status = "" if ok is None else verdict(ok)
    print(f"  {figure:<52} {value:>16}  {budget:<44} {status}".rstrip())


medians = {}
counts = {}


def ns_of(b):
    return b["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]


# 1. Google Benchmark medians.
def bench(name, label, limit_ns=None, zero_allocs=False):
    b = medians[name]
    ns = ns_of(b)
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


def control(path):
    medians.clear()
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = b
    print("Control on the headless backend (Google Benchmark, median of 5 repetitions, CPU time)")
    bench("BM_HitTest", "HitTest")
    bench("BM_MoveWithinCell", "move within one cell", 20, True)
    one = bench("BM_CrossingMove", "crossing move, both cells and captions", 1500, True)
    two = bench("BM_CrossingMoveScale2", "crossing move at scale 2", None, True)
    # Four times the device pixels at scale 2: the move may cost at most four times the unscaled
    # one.
    row("crossing move at scale 2 vs scale 1", f"{ns_of(two) / ns_of(one):.2f}x",
        "<= 4x (same run)", ns_of(two) <= 4 * ns_of(one))
    loop = bench("BM_CrossingMoveThroughLoop", "crossing move through the event loop")
    bench("BM_PressReleasesGroup", "press releasing the rest of its group")
    bench("BM_PaintAllBtns48", "PaintAllBtns, 48 cells")
    full = bench("BM_FullRepaintMainWindow", "full repaint of the main window", 50000, True)
    floor = bench("BM_FillMainWindow", "every pixel of the main window stored once")
    row("full repaint vs every pixel stored once", f"{ns_of(full) / ns_of(floor):.2f}x",
        "(ratio only: the floor of this machine)", None)
    bench("BM_TextOutWarm", "caption TextOut, warm glyph cache")
    presented = loop["presented_bytes_per_op"]
    row("bytes presented per crossing move", f"{presented:.0f} B", "<= 32000 B (two 100x40 cells)",
        presented <= 32000)
    growth()


# Ratios of two medians of the same run.
def ratio_row(label, numerator, denominator, limit, reason):
    r = ns_of(numerator) / ns_of(denominator)
    row(label, f"{r:.2f}x", f"<= {limit:.2f}x ({reason})", r <= limit)


def growth():
    print("\nCost that grows with the work (a grid of its own per row, faces and edges only)")
    move = {}
    for columns, rows, scale in [(2, 1, 1), (8, 6, 1), (8, 6, 2), (8, 6, 3)]:
        b = medians[f"BM_GridCrossingMove/columns:{columns}/rows:{rows}/scale:{scale}"]
        move[(columns * rows, scale)] = b
        allocs = round(b.get("allocs_per_op", 0.0), 2)
        row(f"crossing move, {columns} x {rows} cells of 100x40, scale {scale}",
            f"{ns_of(b) / 1e3:.2f} us", f"{allocs:g} allocations/op (none allowed)", allocs == 0)
    # One hit test and two cells drawn, however many cells the grid has.
    ratio_row("crossing move, 48 cells vs 2 cells", move[(48, 1)], move[(2, 1)], 1.2,
              "the same two cells drawn")
    for scale in (2, 3):
        ratio_row(f"crossing move, scale {scale} vs scale 1", move[(48, scale)], move[(48, 1)],
                  scale * scale, f"{scale * scale} times the pixels")
    full = {}
    print(f"  {'full repaint (PaintAllBtns)':<52} {'time':>16}  {'per cell':>10} {'per pixel':>10}")
    for columns, rows, width, height, scale in [(2, 1, 100, 40, 1), (4, 3, 100, 40, 1),
                                                (8, 6, 100, 40, 1), (8, 6, 40, 30, 1),
                                                (8, 6, 200, 80, 1), (8, 6, 100, 40, 2),
                                                (8, 6, 100, 40, 3)]:
        b = medians[f"BM_GridFullRepaint/columns:{columns}/rows:{rows}/width:{width}"
                    f"/height:{height}/scale:{scale}"]
        full[(columns * rows, width, scale)] = b
        ns = ns_of(b)
        print(f"  {f'{columns} x {rows} cells of {width}x{height}, scale {scale}':<52}"
              f" {ns / 1e3:>13.2f} us  {ns / b['cells']:>7.0f} ns {ns / b['pixels']:>7.2f} ns")
    for scale in (2, 3):
        ratio_row(f"full repaint, scale {scale} vs scale 1", full[(48, 100, scale)],
                  full[(48, 100, 1)], scale * scale, f"{scale * scale} times the pixels")
    # The same cells' pixels stored once and nothing else: how the machine's own stores grow
    # once the image outgrows the cache, which no drawing code can do better than.
    floor = {s: medians[f"BM_GridFillFloor/scale:{s}"] for s in (1, 2, 3)}
    for scale in (1, 2, 3):
        ns = ns_of(floor[scale])
        row(f"8 x 6 cells of 100x40 stored once, scale {scale}", f"{ns / 1e3:.2f} us",
            f"drawn: {ns_of(full[(48, 100, scale)]) / ns:.2f}x of it (ratio only)", None)
    for scale in (2, 3):
        r = ns_of(floor[scale]) / ns_of(floor[1])
        row(f"cells stored once, scale {scale} vs scale 1", f"{r:.2f}x",
            "(ratio only: the machine's own growth)", None)


# 2. Start-up and peak memory.
# Within this share of the row without a bus, a session with accessibility off costs nothing.
BUS_OFF_LIMIT = 1.05
SESSIONS = {"@off": "session bus, accessibility off", "@on": "session bus, accessibility on"}


def bus_rows(ours, med):
    """The rows of a desktop session: a session bus and the AT-SPI bus, no screen reader, with the
    setting off and on; ours held to the row without a bus when it is off."""
    if not any(name + "@off" in med for name in ours + PEERS):
        return
    print(f"\nThe same programs with a private session bus and the AT-SPI bus running")
    for name in ours + PEERS:
        for tag, label in SESSIONS.items():
            if name + tag in med:
                ms, mib = med[name + tag]
                row(f"{NAMES[name]}: {label}", f"{ms:.1f} ms {mib:.1f} MiB", "", None)
    for name in ours:
        if name + "@off" not in med:
            continue
        ms, mib = med[name]
        off_ms, off_mib = med[name + "@off"]
        row(f"{NAMES[name]}: first frame, accessibility off vs no bus", f"{off_ms / ms:.2f}x",
            f"<= {BUS_OFF_LIMIT:.2f}x (same run)", off_ms <= BUS_OFF_LIMIT * ms)
        row(f"{NAMES[name]}: peak memory, accessibility off vs no bus", f"{off_mib / mib:.2f}x",
            f"<= {BUS_OFF_LIMIT:.2f}x (same run)", off_mib <= BUS_OFF_LIMIT * mib)
        if name + "@on" in med:
            on_ms, on_mib = med[name + "@on"]
            row(f"{NAMES[name]}: first frame, memory, accessibility on vs no bus",
                f"{on_ms / ms:.2f}x {on_mib / mib:.2f}x", "(reported)", None)


def startup_and_memory(path):
    startup = {}
    with open(path) as f:
        for line in f:
            name, *fields = line.split()
            values = dict(field.split("=") for field in fields)
            startup.setdefault(name, []).append(values)
    ours = [name for name in OURS if name in startup]
    print(f"\nWhole programs on Xvfb (-noreset), median of {runs} runs each, run in turns")
    goals = {"fltk": (54, 8.7), "sdl": (70, 12.3), "xlib": (10, 2.5)}
    med = {}
    for name, values in startup.items():
        ms = statistics.median(float(v["first_frame_ms"]) for v in values)
        mib = statistics.median(float(v["peak_rss_kib"]) for v in values) / 1024
        med[name] = (ms, mib)
    for name in ours + PEERS:
        ms, mib = med[name]
        goal = "" if name not in goals else f"(earlier here: {goals[name][0]} ms, {goals[name][1]} MiB)"
        row(f"{NAMES[name]}: first frame, memory", f"{ms:.1f} ms {mib:.1f} MiB", goal, None)
    bus_rows(ours, med)
    fltk_ms, fltk_mib = med["fltk"]
    limit_mib = PEAK_BEFORE_MIB - SECOND_COPY_MIB
    for name in ours:
        ms, mib = med[name]
        # The X11 backend draws straight into its windows, so it is held to more than SDL can reach.
        time_limit, memory_limit = (0.7, 0.8) if name == "ours_x11" else (1.0, 1.0)
        row(f"{NAMES[name]}: start-up to first frame vs FLTK", f"{ms / fltk_ms:.2f}x",
            f"<= {time_limit:.2f}x (same run)", ms <= time_limit * fltk_ms)
        row(f"{NAMES[name]}: peak memory vs FLTK", f"{mib / fltk_mib:.2f}x",
            f"<= {memory_limit:.2f}x (same run)", mib <= memory_limit * fltk_mib)
        row(f"{NAMES[name]}: peak memory without a 2nd copy", f"{mib:.2f} MiB",
            f"<= {limit_mib:.2f} MiB ({PEAK_BEFORE_MIB} on {PEAK_BEFORE_DATE} - {SECOND_COPY_MIB:.2f})",
            mib <= limit_mib)
        if name == "ours_x11":
            floor_ms, floor_mib = med["floor"]
            row(f"{NAMES[name]}: first frame vs the floor", f"{ms / floor_ms:.2f}x",
                f"<= {FLOOR_FIRST_FRAME:.2f}x (same run)", ms <= FLOOR_FIRST_FRAME * floor_ms)
            row(f"{NAMES[name]}: first frame vs FLTK", f"{ms / fltk_ms:.2f}x",
                f"<= {FLTK_FIRST_FRAME:.2f}x (same run)", ms <= FLTK_FIRST_FRAME * fltk_ms)
            row(f"{NAMES[name]}: peak memory vs the floor", f"{mib / floor_mib:.2f}x",
                f"<= {FLOOR_MEMORY:.2f}x (same run)", mib <= FLOOR_MEMORY * floor_mib)
        for peer in ["sdl", "xlib", "floor"]:
            row(f"{NAMES[name]}: start-up, memory vs {NAMES[peer]}",
                f"{ms / med[peer][0]:.2f}x {mib / med[peer][1]:.2f}x", "(ratio only)", None)


# 3. Hover under callgrind, on both sides of the X connection.
def calls_into(path, function):
    """The calls into functions whose name contains `function`, from a callgrind file."""
    names, target, total = {}, None, 0
    with open(path) as f:
        for line in f:
            m = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?", line)
            if m:
                if m.group(3):
                    names[m.group(2)] = m.group(3)
                target = names.get(m.group(2), "") if m.group(1) == "cfn" else None
                continue
            m = re.match(r"calls=(\d+)", line)
            if m:
                if target is not None and function in target:
                    total += int(m.group(1))
                target = None
    return total


def drawn_per_move(name):
    calls = [calls_into(f"{out}/callgrind.{name}.{kind}", DRAW_BUTTON[name])
             for kind in ("sweep", "idle")]
    return (calls[0] - calls[1]) / moves


def per_move(name):
    (client_sweep, server_sweep), (client_idle, server_idle) = (counts[(name, "sweep")],
                                                                 counts[(name, "idle")])
    return (client_sweep - client_idle) / moves, (server_sweep - server_idle) / moves


def hover(path):
    counts.clear()
    with open(path) as f:
        for line in f:
            name, kind, client, server = line.split()
            counts[(name, kind)] = (int(client), int(server))
    ours = [name for name in OURS if (name, "sweep") in counts]
    print(f"\nHover: instructions per crossing move, callgrind on the program and on Xvfb"
          f"\n((sweep - idle) / {moves} moves; net: less the inert window's figure)")
    print(f"  {'':<30} {'client':>10} {'server':>10} {'client net':>11} {'server net':>11}"
          f" {'total net':>10} {'drawn':>6}")
    base_client, base_server = per_move("inert")
    print(f"  {NAMES['inert'] + ' (baseline)':<30} {base_client:>10,.0f} {base_server:>10,.0f}")
    total, client_net, merged = {}, {}, []
    # Our program at scale 2, where bench/run measured it (only with the X11 backend).
    scaled = ["ours_x11_s2"] if ("ours_x11_s2", "sweep") in counts else []
    for name in ours + PEERS:
        client, server = per_move(name)
        client_net[name] = client - base_client
        total[name] = client_net[name] + server - base_server
        drawn = drawn_per_move(name)
        if drawn < 1.99:
            merged.append(NAMES[name])
        print(f"  {NAMES[name]:<30} {client:>10,.0f} {server:>10,.0f} {client_net[name]:>11,.0f}"
              f" {server - base_server:>11,.0f} {total[name]:>10,.0f} {drawn:>6.3f}")
    if scaled:
        # The scale 2 rows come from another server with a larger screen: their baseline is the
        # inert window at scale 2 swept on that server, never the one above.
        if ("inert_s2", "sweep") not in counts:
            sys.exit("report: the scale 2 row has no baseline of its own (inert_s2) in hover.txt")
        s2_client, s2_server = per_move("inert_s2")
        print(f"  {NAMES['inert_s2'] + ' (baseline)':<30} {s2_client:>10,.0f} {s2_server:>10,.0f}")
        for name in scaled:
            client, server = per_move(name)
            client_net[name] = client - s2_client
            total[name] = client_net[name] + server - s2_server
            drawn = drawn_per_move(name)
            if drawn < 1.99:
                merged.append(NAMES[name])
            print(f"  {NAMES[name]:<30} {client:>10,.0f} {server:>10,.0f} {client_net[name]:>11,.0f}"
                  f" {server - s2_server:>11,.0f} {total[name]:>10,.0f} {drawn:>6.3f}")
    print("  (drawn: buttons drawn per move, 2 when no move was merged with the next)")
    if merged:
        print(f"  warning: {', '.join(merged)} merged moves; a larger PACE spaces them further")
    for name in ours:
        # What bare Xlib spends on the same scene; the X11 backend is to be well below it.
        factor, client_limit = (0.7, 40000) if name == "ours_x11" else (1.0, 60000)
        limit = factor * total["xlib"]
        shown = "bare Xlib's" if factor == 1.0 else f"{factor}x bare Xlib's"
        row(f"{NAMES[name]}: total net per move", f"{total[name]:,.0f}",
            f"<= {limit:,.0f} ({shown})", total[name] <= limit)
        row(f"{NAMES[name]}: client net per move", f"{client_net[name]:,.0f}",
            f"<= {client_limit:,}", client_net[name] <= client_limit)
        if name == "ours_x11":
            row(f"{NAMES[name]}: client net per move, floor budget", f"{client_net[name]:,.0f}",
                f"<= {FLOOR_CLIENT:,}", client_net[name] <= FLOOR_CLIENT)
            limit = FLOOR_TOTAL * total["floor"]
            row(f"{NAMES[name]}: total net per move, floor budget", f"{total[name]:,.0f}",
                f"<= {limit:,.0f} ({FLOOR_TOTAL}x the floor's)", total[name] <= limit)
        for peer in PEERS:
            row(f"{NAMES[name]}: total vs {NAMES[peer]}", f"{total[name] / total[peer]:.2f}x",
                "(ratio only)", None)
    for name in scaled:
        # Four times the pixels per cell at most four times the work: nothing may cost more per
        # pixel than at scale 1.
        row(f"{NAMES[name]}: client net per move", f"{client_net[name]:,.0f}", "(no budget)", None)
        ratio = client_net[name] / client_net["ours_x11"]
        row("S=2 crossing move <= 4x S=1 (client, same run)", f"{ratio:.2f}x", "<= 4.00x",
            ratio <= 4)


for part, path in [(control, "control.json"), (startup_and_memory, "startup.txt"),
                   (hover, "hover.txt")]:
    if os.path.exists(f"{out}/{path}"):
        part(f"{out}/{path}")

try:
    with open(f"{out}/notes.txt") as f:
        notes = f.read().strip()
except FileNotFoundError:
    notes = ""
if notes:
    print("\n" + notes)
print(f"\n{misses} MISS" if misses else "\nall PASS")
