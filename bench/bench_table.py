#!/usr/bin/env python3
"""Reads the raw outputs scripts/bench collected and prints the one table (Markdown)."""
import json
import os
import re
import statistics
import sys

raw = sys.argv[1]
rows = []  # (what, ours, peer, ratio, goal, met)


def read(name):
    path = os.path.join(raw, name)
    return open(path, encoding="utf-8").read() if os.path.exists(path) else None


def met(ok):
    return "—" if ok is None else ("yes" if ok else "**no**")


def spread(values, unit, fmt="{:.0f}"):
    return (fmt + " {} (min " + fmt + ", max " + fmt + ")").format(
        statistics.median(values), unit, min(values), max(values))


def startup(name, label):
    text = read(name)
    if not text:
        rows.append((f"start-up to first frame, {label}", "not run", "", "", "", "—"))
        return None
    progs = {}
    for line in text.splitlines():
        p = line.split()
        if p and p[0] == "startup":
            progs[p[1]] = [float(x) for x in p[2:5]] + [int(p[5]), float(p[6])]
    ours, floor = progs["skarvel"], progs["floor"]
    ratio = ours[0] / floor[0]
    rows.append((f"start-up to first frame, {label}",
                 f"{ours[0]:.0f} ms (min {ours[1]:.0f}, max {ours[2]:.0f}); CPU {ours[4]:.0f} ms",
                 f"floor {floor[0]:.0f} ms (min {floor[1]:.0f}, max {floor[2]:.0f}); "
                 f"CPU {floor[4]:.0f} ms",
                 f"{ratio:.2f}×", "≤ 1.3× and ≤ 150 ms", met(ratio <= 1.3 and ours[0] <= 150)))
    return floor[3]


floor_rss = startup("startup-offscreen.txt", "offscreen")
x11_rss = startup("startup-x11.txt", "X server (Xvfb)")

text = read("pages.txt")
if text:
    slow = [l.split() for l in text.splitlines() if l.startswith("slowest")][0]
    # slowest page N lang L median min max
    what = f"{slow[1]} {slow[2]}, language {slow[4]}"
    med, lo, hi, cpu = (float(x) for x in slow[5:9])
    combos = [l.split() for l in text.splitlines() if l.startswith("combo")]
    top_cpu = max(combos, key=lambda c: float(c[8]))
    rows.append(("slowest page or pop-up × language: build + layout + paint",
                 f"{med:.1f} ms (min {lo:.1f}, max {hi:.1f}), CPU {cpu:.1f} ms; {what}",
                 f"most CPU: {top_cpu[1]} {top_cpu[2]}, language {top_cpu[4]}: "
                 f"{float(top_cpu[8]):.1f} ms", "", "≤ 16 ms", met(med <= 16)))

text = read("flow.txt")
if text:
    flows = [l.split() for l in text.splitlines() if l.startswith("flow ")]
    totals = [float(f[1]) / 1000 for f in flows]
    design = [float(f[2]) / 1000 for f in flows]
    peaks = [int(f[3]) for f in flows]
    ratio = statistics.median(totals) / statistics.median(design)
    rows.append((f"whole flow against the simulator ({len(flows)} runs)",
                 spread(totals, "s", "{:.1f}"),
                 f"design's own waits {statistics.median(design):.1f} s", f"{ratio:.2f}×",
                 "≤ 1.1×", met(ratio <= 1.1)))
    peak = statistics.median(peaks) / 1024
    peer = f"floor {floor_rss / 1024:.0f} MB" if floor_rss else ""
    ratio = peak * 1024 / floor_rss if floor_rss else None
    rows.append(("peak resident set over the flow", spread([p / 1024 for p in peaks], "MB"),
                 peer, f"{ratio:.2f}×" if ratio else "", "≤ 80 MB and ≤ 2× floor",
                 met(peak <= 80 and (ratio is None or ratio <= 2))))

text = read("leaks.txt")
if text is not None:
    err = read("leaks-stderr.txt") or ""
    leaks = re.findall(r"^(Direct|Indirect) leak of (\d+) byte", err, re.M)
    supp = re.findall(r"^\s*(\d+)\s+(\d+)\s+(\S+)$", err.split("Suppressions used:")[-1], re.M) \
        if "Suppressions used:" in err else []
    status = re.search(r"status (\d+)", text)
    finished = "flow " in text
    ok = finished and not leaks and status and status.group(1) == "0"
    ours = (f"{len(leaks)} leaks ({sum(int(b) for _, b in leaks)} bytes)" if leaks
            else ("none" if finished else "flow did not finish"))
    rows.append(("leaks over the flow (LeakSanitizer, asan)", ours,
                 f"{len(supp)} suppressions of Qt's one-time allocations used", "", "0",
                 met(ok)))

text = read("gettext.json")
if text:
    data = json.loads(text)
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            label = b.get("label", b["name"])
            rows.append((f"GetText, {label}", f"{b['real_time']:.0f} {b['time_unit']} per lookup",
                         "", "", "", "—"))

text = read("http.txt")
if text:
    def num(key):
        m = re.search(key + r"\s+([\d.]+)", text)
        return float(m.group(1)) if m else None
    ours, marginal, whole = num("HttpGet"), num("curl marginal"), num("curl whole")
    rows.append(("HttpGet per GET, kept-alive, loopback", f"{ours:.0f} µs",
                 f"curl tool {marginal:.0f} µs (start left out), {whole:.0f} µs (whole)",
                 f"{ours / marginal:.2f}×", "", "—"))

text = read("discovery.txt")
if text:
    for line in text.splitlines():
        m = re.match(r"recorders (\d+): listed (\d+) lost (\d+).*search (\d+) ms, peak RSS (\d+)",
                     line)
        if m:
            n, listed, lost, ms, rss = (int(x) for x in m.groups())
            rows.append((f"discovery burst, {n} recorders", f"listed {listed}, lost {lost}",
                         f"{n} answered", f"{listed / n:.2f}", "lost 0", met(lost == 0)))

text = read("preview.txt")
if text:
    m = re.search(r"total ([\d.]+) ms", text)
    cpu = re.search(r"one core at the refresh cadence: ([\d.]+) %", text)
    if m:
        rows.append(("camera preview per frame (fetch + decode + hand-over)",
                     f"{float(m.group(1)):.1f} ms", f"CPU {cpu.group(1)} % of one core" if cpu
                     else "", "", "", "—"))

load = read("load.txt")
if load:
    avgs = re.findall(r"load average: ([\d.]+)", load)
    print(f"Machine load (1-minute average) at the start and end of the run: {', '.join(avgs)} "
          f"on {os.cpu_count()} cores.\n")
head = ("what", "ours", "floor or peer", "ratio", "goal", "met")
print("| " + " | ".join(head) + " |")
print("|" + "---|" * len(head))
for r in rows:
    print("| " + " | ".join(str(c) for c in r) + " |")
