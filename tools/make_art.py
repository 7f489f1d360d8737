#!/usr/bin/env python3
"""Write the wizard's artwork: res/art/*.svg and res/art/resources.csv.

The drawings live in tools/art/ (palette.py, parts.py for shared parts, pictures.py for every
picture and the table of resource numbers). This script renders them to SVG files and writes
the table.

Usage: tools/make_art.py                    write res/art/
       tools/make_art.py --out DIR          write somewhere else (to try a change)
       tools/make_art.py --preview DIR      also render PNGs at 1x and 2x and contact sheets
                                            into DIR (needs rsvg-convert and ImageMagick)
"""

import argparse
import csv
import shutil
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep tools/art free of __pycache__
sys.path.insert(0, str(Path(__file__).resolve().parent))
from art.pictures import CATALOGUE, build  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
ART = ROOT / "res" / "art"


def write(out: Path):
    out.mkdir(parents=True, exist_ok=True)
    ids = [r["id"] for r in CATALOGUE]
    if len(ids) != len(set(ids)):
        raise SystemExit("a resource number is listed twice")
    written = {}
    for row in CATALOGUE:
        if row["draw"] is None:  # drawn by hand: keep the file, only list it
            if not (out / row["file"]).is_file():
                raise SystemExit(f"{row['file']}: listed as hand-drawn but missing in {out}")
            written.setdefault(row["file"], None)
            continue
        text = build(row)
        if written.get(row["file"], text) != text:
            raise SystemExit(f"{row['file']}: two different drawings for one file")
        written[row["file"]] = text
        (out / row["file"]).write_text(text, encoding="utf-8")
    with open(out / "resources.csv", "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["id", "name", "file", "width", "height", "description"])
        for row in sorted(CATALOGUE, key=lambda r: r["id"]):
            w.writerow([row["id"], row["name"], row["file"], row["w"], row["h"], row["desc"]])
    return written


def preview(out: Path, files, dest: Path):
    """PNGs at 1x and 2x plus three contact sheets per scale (backgrounds, pictures, controls)."""
    if not shutil.which("rsvg-convert") or not shutil.which("montage"):
        raise SystemExit("--preview needs rsvg-convert (librsvg2-bin) and montage (imagemagick)")
    sizes = {r["file"]: (r["w"], r["h"]) for r in CATALOGUE}
    groups = {"backgrounds": [], "pictures": [], "controls": []}
    for name in files:
        w, h = sizes[name]
        kind = ("backgrounds" if w >= 800 else
                "pictures" if w >= 100 and h >= 100 else
                "controls")
        groups[kind].append(Path(name).stem)
    for scale in (1, 2):
        d = dest / f"{scale}x"
        d.mkdir(parents=True, exist_ok=True)
        for name in files:
            subprocess.run(["rsvg-convert", "-z", str(scale), "-b", "none", str(out / name),
                            "-o", str(d / (Path(name).stem + ".png"))], check=True)
        for kind, stems in groups.items():
            tile = {"backgrounds": "2x", "pictures": "3x", "controls": "6x"}[kind]
            cell = f"{180 * scale}x{50 * scale}>+10+10" if kind == "controls" else "+10+10"
            subprocess.run(["montage", "-background", "#E4E8EA", "-label", "%t",
                            *[str(d / f"{st}.png") for st in stems], "-tile", tile,
                            "-geometry", cell, str(dest / f"sheet_{kind}_{scale}x.png")],
                           check=True)
    print(f"PNG files in {dest}/1x and {dest}/2x, contact sheets {dest}/sheet_*.png")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", type=Path, default=ART)
    ap.add_argument("--preview", type=Path)
    a = ap.parse_args()
    files = write(a.out)
    print(f"{len(CATALOGUE)} resources, {len(files)} files in {a.out}")
    if a.preview:
        preview(a.out, sorted(files), a.preview)


if __name__ == "__main__":
    main()
