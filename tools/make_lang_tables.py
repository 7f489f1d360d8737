#!/usr/bin/env python3
"""Build the language tables the program carries from their UTF-8 sources.

res/lang/src/<CODE>.txt (UTF-8, LF or CRLF, "[language]" first, then key=text lines) becomes
res/lang/<CODE>.ini: UTF-16 little-endian with the byte-order mark FF FE, every line ending in
CR LF, the last one included.

Usage: tools/make_lang_tables.py [CODE ...]     (all sources when no code is given)
       tools/make_lang_tables.py --out DIR ...   (write somewhere else, e.g. to try a draft)
"""

import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SRC = ROOT / "res" / "lang" / "src"


def build(source: Path, out_dir: Path) -> Path:
    text = source.read_text(encoding="utf-8")
    if text.startswith("\ufeff"):
        text = text[1:]
    lines = text.replace("\r\n", "\n").split("\n")
    while lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0] != "[language]":
        raise SystemExit(f"{source}: the first line must be [language]")
    target = out_dir / (source.stem + ".ini")
    target.write_bytes(b"\xff\xfe" + "".join(line + "\r\n" for line in lines).encode("utf-16-le"))
    return target


def main(argv):
    out_dir = ROOT / "res" / "lang"
    if len(argv) >= 2 and argv[0] == "--out":
        out_dir = Path(argv[1])
        argv = argv[2:]
    out_dir.mkdir(parents=True, exist_ok=True)
    sources = [SRC / f"{code}.txt" for code in argv] if argv else sorted(SRC.glob("*.txt"))
    for source in sources:
        print("wrote", build(source, out_dir))


if __name__ == "__main__":
    main(sys.argv[1:])
