#!/usr/bin/env python3
"""Check the built-in language tables against the English one.

For every res/lang/<CODE>.ini: UTF-16LE with the BOM, CR LF line ends (the last line too),
"[language]" first, one key=text per line, the English key set, the same placeholders and
markers per key as English, no empty text, no text left in English by mistake, and every
character drawable by the fonts the program relies on. With --code, also every key that the
program's sources ask for by UiText("key", ...) or GetText("key", ...) must be in the tables, so
no user meets the English fallback.

Usage: check_lang_tables.py [--require-all] [--fonts FILE ...] [--code SOURCE_ROOT] LANG_DIR
Exit 0 when every table passes; the problems are listed otherwise.
"""

import argparse
import re
import subprocess
import sys
from collections import Counter
from pathlib import Path

CODES = ["EN", "PT", "RU", "ES", "TW", "CN", "DE", "FR", "IT", "NL_BE", "PL", "CZ", "HU", "NO",
         "DK", "FI", "SE", "GR", "HR", "RO", "SL", "JP"]
# Keys the English table leaves to the program's own default wording; every translation has them.
ENGLISH_FROM_PROGRAM = {"nvrpwd_06"}
EXTRA_KEYS = {code: set(ENGLISH_FROM_PROGRAM) for code in CODES if code != "EN"}
MARKERS = re.compile(r"@@|\{[0-3]\}|</?br>|\[Camera Name\]")
BRANDS = ("Quenor", "myquenor")
# Texts that are the same in every language: brand and model names, version numbers, "OK".
NEUTRAL = re.compile(r"^(?:[\W\d_]|OK|RAID|JBOD|KVR|NVR|HD|IP|MAC|Quenor|myquenor|@@|V\b|"
                     r"\{[0-3]\}|</?br>|[xX]\b)*$")
FONT_FAMILIES = ["DejaVu Sans", "Noto Sans CJK JP"]
# Texts a language genuinely shares with English, one "CODE key  # why" per line.
ALLOW_FILE = Path(__file__).with_name("lang_same_as_english.txt")
# Where the program asks for texts, and the shape of a lookup whose key and fallback are literals
# (adjacent literals join, as the compiler joins them; calls may span lines).
CODE_FOLDERS = ("ui", "core", "tools")
LITERAL = r'"(?:[^"\\\n]|\\.)*"'
LOOKUP = re.compile(r"\b(?:UiText|GetText)\s*\(\s*((?:" + LITERAL + r"\s*)+),\s*" + LITERAL)


def read_allowed(path):
    allowed = set()
    if path and path.exists():
        for line in path.read_text(encoding="utf-8").splitlines():
            line = line.split("#", 1)[0].strip()
            if line:
                code, key = line.split(None, 1)
                allowed.add((code, key.strip().lower()))
    return allowed


def read_table(path):
    """Returns (entries as list of (key, text)) and a list of format problems."""
    problems = []
    raw = path.read_bytes()
    if not raw.startswith(b"\xff\xfe"):
        return [], ["does not start with the UTF-16LE byte-order mark FF FE"]
    try:
        text = raw[2:].decode("utf-16-le")
    except UnicodeDecodeError as err:
        return [], [f"is not valid UTF-16LE: {err}"]
    if not text.endswith("\r\n"):
        problems.append("the last line does not end in CR LF")
    if re.search(r"(?<!\r)\n", text) or re.search(r"\r(?!\n)", text):
        problems.append("has a line end other than CR LF")
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0] != "[language]":
        problems.append('the first line is not "[language]"')
    entries = []
    for number, line in enumerate(lines[1:], start=2):
        if "=" not in line:
            problems.append(f"line {number} has no '=': {line[:40]!r}")
            continue
        key, value = line.split("=", 1)
        entries.append((key.strip(), value.strip()))
    return entries, problems


def keys_used_by_code(root):
    """The literal keys of the lookups in the sources under root: {lowercased key: first use}."""
    used = {}
    for folder in CODE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            source = path.read_text(encoding="utf-8")
            for match in LOOKUP.finditer(source):
                key = "".join(re.sub(r'\\(["\\])', r"\1", part[1:-1])
                              for part in re.findall(LITERAL, match.group(1)))
                line = source.count("\n", 0, match.start()) + 1
                used.setdefault(key.strip().lower(),
                                (key, f"{path.relative_to(root)}:{line}"))
    return used


def first_by_key(entries):
    """The reader matches keys without case and takes the first one."""
    out = {}
    for key, value in entries:
        out.setdefault(key.lower(), (key, value))
    return out


def font_coverage(files):
    covered = set()
    for f in files:
        out = subprocess.run(["fc-query", "--format=%{charset}\n", f], capture_output=True,
                             text=True, check=False).stdout
        for part in out.split():
            if "-" in part:
                lo, hi = part.split("-")
                covered.update(range(int(lo, 16), int(hi, 16) + 1))
            elif part:
                covered.add(int(part, 16))
    return covered


def default_font_files():
    files = []
    for family in FONT_FAMILIES:
        out = subprocess.run(["fc-match", "--format=%{file}", family], capture_output=True,
                             text=True, check=False).stdout.strip()
        if out:
            files.append(out)
    return files


def check(lang_dir, require_all, font_files, allowed=frozenset(), code_root=None):
    problems = []
    english_path = lang_dir / "EN.ini"
    english_entries, english_problems = read_table(english_path)
    problems += [f"EN.ini {p}" for p in english_problems]
    english = first_by_key(english_entries)
    if code_root is not None:
        # Each translation must hold the English keys, so a key in English is in every table.
        for low, (key, where) in sorted(keys_used_by_code(code_root).items()):
            if low not in english and low not in ENGLISH_FROM_PROGRAM:
                problems.append(f"{where} asks for {key!r}, which is in no table")
    covered = font_coverage(font_files) if font_files else None
    checked = 0
    for code in CODES:
        path = lang_dir / f"{code}.ini"
        if not path.exists():
            if require_all:
                problems.append(f"{code}.ini is missing")
            continue
        checked += 1
        entries, format_problems = read_table(path)
        problems += [f"{code}.ini {p}" for p in format_problems]
        table = first_by_key(entries)
        keys = set(table)
        expected = set(english) | EXTRA_KEYS.get(code, set())
        for missing in sorted(expected - keys):
            problems.append(f"{code}.ini lacks key {english.get(missing, (missing,))[0]!r}")
        for extra in sorted(keys - expected):
            problems.append(f"{code}.ini has an unknown key {table[extra][0]!r}")
        for low, (key, value) in table.items():
            if value == "":
                problems.append(f"{code}.ini {key!r} is empty")
                continue
            if covered is not None:
                bad = sorted({c for c in value if ord(c) not in covered})
                if bad:
                    problems.append(f"{code}.ini {key!r} has characters no font draws: "
                                    + " ".join(f"U+{ord(c):04X}" for c in bad))
            if low not in english:
                continue
            reference = english[low][1]
            if Counter(MARKERS.findall(value)) != Counter(MARKERS.findall(reference)):
                problems.append(f"{code}.ini {key!r} markers differ from English: "
                                f"{sorted(MARKERS.findall(value))} vs "
                                f"{sorted(MARKERS.findall(reference))}")
            for brand in BRANDS:
                if reference.count(brand) and not value.count(brand):
                    problems.append(f"{code}.ini {key!r} lost the name {brand!r}")
            if (code != "EN" and value == reference and not NEUTRAL.match(value)
                    and (code, low) not in allowed):
                problems.append(f"{code}.ini {key!r} is still the English text {value[:50]!r}")
    return checked, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lang_dir", type=Path)
    parser.add_argument("--require-all", action="store_true")
    parser.add_argument("--fonts", nargs="*", help="font files to check coverage against")
    parser.add_argument("--code", type=Path, help="source root whose lookups must all be found")
    args = parser.parse_args()
    fonts = args.fonts if args.fonts is not None else default_font_files()
    checked, problems = check(args.lang_dir, args.require_all, fonts, read_allowed(ALLOW_FILE),
                              args.code)
    for p in problems:
        print(p)
    print(f"{checked} tables checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
