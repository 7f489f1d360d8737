#!/usr/bin/env python3
"""Runs every row of the fault matrix, each in namespaces of its own, a few at a time, and
writes the table (scenario, expected, seen, seconds) as Markdown.

  run_fault_matrix.py --runner PATH --sim PATH --netns PATH --out FILE [--jobs N] [--only NAME]

Each row's world is world.json with the row's faults added to the device it names (and the
row's "recorder" / "cloud" values laid over theirs). Exit status: 0 when every row passed, 77
when no namespace could be made here, 1 otherwise."""
import argparse
import concurrent.futures
import copy
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER_KEYS = {"name", "page", "step", "expect", "bound", "state", "buttons", "bays", "camera",
               "password", "email", "then", "untick", "remove", "twice",
               "details", "retry", "close"}
WORLD_KEYS = {"device", "faults", "recorder", "cameras", "cloud"}


def load(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    # The files carry // comments, as the simulator's scenarios do.
    return json.loads(re.sub(r'^\s*//.*$', '', text, flags=re.M))


def world_for(world, row):
    w = copy.deepcopy(world)
    w["name"] = "fault-" + row["name"]
    w["recorders"][0].update(row.get("recorder", {}))
    for camera in w["cameras"]:
        camera.update(row.get("cameras", {}).get(camera["id"], {}))
    w["cloud"].update(row.get("cloud", {}))
    device = row.get("device")
    if device == "cloud":
        w["cloud"]["faults"] = row.get("faults", [])
    elif device:
        for d in w["recorders"] + w["cameras"]:
            if d["id"] == device:
                d["faults"] = row.get("faults", [])
                break
        else:
            raise SystemExit(f"{row['name']}: no device {device}")
    return w


def run_row(args, world, row, folder):
    unknown = set(row) - RUNNER_KEYS - WORLD_KEYS
    if unknown:
        return {"name": row["name"], "expected": row["expect"], "seen": "",
                "seconds": 0, "failures": [f"unknown keys {sorted(unknown)}"]}
    scenario = os.path.join(folder, row["name"] + ".scenario.json")
    row_file = os.path.join(folder, row["name"] + ".row.json")
    result_file = os.path.join(folder, row["name"] + ".result.json")
    with open(scenario, "w", encoding="utf-8") as f:
        json.dump(world_for(world, row), f)
    with open(row_file, "w", encoding="utf-8") as f:
        json.dump({k: v for k, v in row.items() if k in RUNNER_KEYS}, f)
    cmd = [args.netns, "run", "--sim", args.sim, "--scenario", scenario, "--",
           args.runner, row_file, result_file]
    started = time.monotonic()
    # A session of its own, so a run that overstays is ended with SIGTERM as a whole and
    # scripts/netns still removes its namespaces.
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            start_new_session=True)
    try:
        out, _ = proc.communicate(timeout=row["bound"] + 120)
        status, output = proc.returncode, out.decode(errors="replace")
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            out, _ = proc.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out, _ = proc.communicate()
        status, output = -1, out.decode(errors="replace") + "\n(timed out)"
    result = {"name": row["name"], "expected": row["expect"], "seen": "", "seconds": 0,
              "failures": []}
    if os.path.exists(result_file):
        with open(result_file, encoding="utf-8") as f:
            result = json.load(f)
    result["status"] = status
    result["wall"] = time.monotonic() - started
    if status == 77:
        result["skipped"] = True
    elif status != 0 and not result["failures"]:
        # No result of its own: a crash, a sanitizer report or the simulator failing.
        result["failures"].append(f"exit status {status}")
    if status not in (0, 77):
        result["output"] = output[-4000:]
    return result


def table(rows, results):
    lines = ["| scenario | page | fault | expected | seen | seconds | bound | result |",
             "|---|---|---|---|---|---|---|---|"]
    for row in rows:
        r = results[row["name"]]
        faults = ", ".join(f"{f.get('request', '*')} {f['kind']}" for f in row.get("faults", []))
        if "cloud" in row and "certificate" in row["cloud"]:
            faults = faults or f"certificate {row['cloud']['certificate']}"
        verdict = "skipped" if r.get("skipped") else ("pass" if not r["failures"] else
                                                       "FAIL: " + "; ".join(r["failures"]))
        cell = lambda s: str(s).replace("|", "\\|").replace("\n", "<br>")
        lines.append(f"| {row['name']} | {row['page']} | {cell(faults)} | {cell(row['expect'])} | "
                     f"{cell(r['seen'])} | {r['seconds']:.1f} | {row['bound']} | "
                     f"{cell(verdict)} |")
    return "\n".join(lines) + "\n"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--runner", required=True)
    p.add_argument("--sim", required=True)
    p.add_argument("--netns", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--jobs", type=int, default=3)
    p.add_argument("--only", action="append")
    args = p.parse_args()

    world = load(os.path.join(HERE, "world.json"))
    rows = load(os.path.join(HERE, "matrix.json"))["scenarios"]
    if args.only:
        rows = [r for r in rows if r["name"] in args.only]
    names = [r["name"] for r in rows]
    if len(set(names)) != len(names):
        raise SystemExit("scenario names repeat")

    results = {}
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="skarvel-faults-") as folder, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(run_row, args, world, row, folder): row for row in rows}
        for future in concurrent.futures.as_completed(futures):
            r = future.result()
            results[r["name"]] = r
            verdict = "skip" if r.get("skipped") else ("ok" if not r["failures"] else "FAIL")
            print(f"{verdict:4} {r['name']}: saw \"{r['seen']}\" after {r['seconds']:.1f} s",
                  flush=True)
            for f in r["failures"]:
                print(f"     {f}")
            if r["failures"] and "output" in r:
                print(r["output"])
    total = time.monotonic() - started

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(f"# Fault matrix\n\n{len(rows)} scenarios, {args.jobs} at a time, "
                f"{total:.0f} s in all.\n\n")
        f.write(table(rows, results))
    print(f"table: {args.out} ({total:.0f} s)")
    if results and all(r.get("skipped") for r in results.values()):
        return 77
    return 1 if any(r["failures"] for r in results.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
