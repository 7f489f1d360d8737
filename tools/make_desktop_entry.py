#!/usr/bin/env python3
"""Write the wizard's desktop entry with its name in every language the tables carry.

The fixed keys come from the template (pkg/desktop-entry.in, "@APP_ID@" replaced); after its
"Name=" line come "Name[LOCALE]=" lines taken from footer_02 of each table source in
res/lang/src, skipping tables whose text is the English one.

Usage: tools/make_desktop_entry.py --app-id ID --template FILE --out FILE [--lang-dir DIR]
"""

import argparse
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
NAME_KEY = "footer_02"

# The tables are named by the product's own codes; desktop entries want POSIX locales.
LOCALES = {
    "CN": "zh_CN", "CZ": "cs", "DE": "de", "DK": "da", "ES": "es", "FI": "fi", "FR": "fr",
    "GR": "el", "HR": "hr", "HU": "hu", "IT": "it", "JP": "ja", "NL_BE": "nl", "NO": "nb",
    "PL": "pl", "PT": "pt", "RO": "ro", "RU": "ru", "SE": "sv", "SL": "sl", "TW": "zh_TW",
}


def read_table(path: Path) -> dict:
    values = {}
    for line in path.read_text(encoding="utf-8-sig").splitlines():
        key, sep, value = line.partition("=")
        if sep and not line.startswith("["):
            # Keys are matched without regard to case, as the wizard's reader does.
            values.setdefault(key.strip().lower(), value.strip())
    return values


def entry_value(text: str) -> str:
    # A desktop entry value is one line; a backslash starts an escape.
    return (text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")
            .replace("\t", "\\t"))


def build(app_id: str, template: Path, lang_dir: Path) -> str:
    english = read_table(lang_dir / "EN.txt").get(NAME_KEY.lower())
    names = []
    for code, locale in sorted(LOCALES.items(), key=lambda kv: kv[1]):
        source = lang_dir / f"{code}.txt"
        if not source.exists():
            continue
        name = read_table(source).get(NAME_KEY.lower())
        if name and name != english:
            names.append(f"Name[{locale}]={entry_value(name)}")
    out = []
    for line in template.read_text(encoding="utf-8").replace("@APP_ID@", app_id).splitlines():
        if line.startswith("Name="):
            if english:
                line = "Name=" + entry_value(english)
            out.append(line)
            out.extend(names)
        else:
            out.append(line)
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--app-id", required=True)
    ap.add_argument("--template", type=Path, required=True)
    ap.add_argument("--out", type=Path, required=True)
    ap.add_argument("--lang-dir", type=Path, default=ROOT / "res" / "lang" / "src")
    args = ap.parse_args()
    text = build(args.app_id, args.template, args.lang_dir)
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
