#!/usr/bin/env python3
"""The table check must catch each fault it exists for: feed it broken tables."""

import importlib.util
import sys
import tempfile
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "check_lang_tables.py"
module_spec = importlib.util.spec_from_file_location("check_lang_tables", TOOL)
check_lang_tables = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(check_lang_tables)

EN = ["[language]", "Next=Next", "home_01=Welcome to the Quenor NVR (@@) Setup Wizard.",
      "Args={0} of {1}", "Bold=<br>Note</br> text", "OK=OK"]


def write(path, lines, bom=True, newline="\r\n"):
    body = "".join(line + newline for line in lines).encode("utf-16-le")
    path.write_bytes((b"\xff\xfe" if bom else b"") + body)


CASES = [
    ("clean", ["[language]", "Next=Weiter", "home_01=Willkommen beim Quenor NVR (@@).",
               "Args={0} von {1}", "Bold=<br>Hinweis</br> Text", "OK=OK",
               "nvrpwd_06=Das Passwort konnte nicht festgelegt werden."], {}, None),
    ("no BOM", None, {"bom": False}, "byte-order mark"),
    ("LF ends", None, {"newline": "\n"}, "CR LF"),
    ("missing key", ["[language]", "Next=Weiter", "home_01=Quenor (@@)", "Args={0} {1}",
                     "Bold=<br>x</br>"], {}, "lacks key 'OK'"),
    ("empty text", ["[language]", "Next=", "home_01=Quenor (@@)", "Args={0} {1}",
                    "Bold=<br>x</br>", "OK=OK"], {}, "'Next' is empty"),
    ("lost placeholder", ["[language]", "Next=Weiter", "home_01=Quenor (@@)", "Args={0}",
                          "Bold=<br>x</br>", "OK=OK"], {}, "markers differ"),
    ("lost brand", ["[language]", "Next=Weiter", "home_01=Willkommen (@@)", "Args={0} {1}",
                    "Bold=<br>x</br>", "OK=OK"], {}, "lost the name 'Quenor'"),
    ("left in English", ["[language]", "Next=Next", "home_01=Quenor (@@)", "Args={0} {1}",
                         "Bold=<br>x</br>", "OK=OK"], {}, "still the English text"),
    ("undrawable", ["[language]", "Next=Weiter\U000F0001", "home_01=Quenor (@@)",
                    "Args={0} {1}", "Bold=<br>x</br>", "OK=OK"], {}, "no font draws"),
]

# Sources that ask for texts, and what the check must say about them (None: nothing).
CODE_CASES = [
    ("key in the tables, call over lines",
     'l->SetText(UiText(\n    "Args",\n    "{0} of {1}"));', None),
    ("key matched without case", 'b->SetText(UiText("NEXT", "Next"));', None),
    ("English left to the program", 'return UiText("nvrpwd_06", "Failed to set account password");',
     None),
    ("key in no table", 'ShowError(UiText("camsearch_09", "The password must be "\n'
                        '                                   "6-30 characters."));',
     "Page.cpp:1 asks for 'camsearch_09'"),
    ("GetText lookup, key in no table", 'auto t = GetText("Cameras", "Cameras");',
     "asks for 'Cameras'"),
]


def check_code_cases():
    failures = 0
    for name, source, expected in CODE_CASES:
        with tempfile.TemporaryDirectory() as tmp:
            d = Path(tmp)
            write(d / "EN.ini", EN)
            write(d / "DE.ini", CASES[0][1])
            (d / "ui" / "pages").mkdir(parents=True)
            (d / "ui" / "pages" / "Page.cpp").write_text(source, encoding="utf-8")
            _, problems = check_lang_tables.check(d, False, [], code_root=d)
            found = any(expected in p for p in problems) if expected else not problems
            if not found:
                failures += 1
                print(f"FAIL {name}: expected {expected!r}, got {problems}")
    return failures


def main():
    failures = 0
    default_de = CASES[0][1]
    for name, lines, options, expected in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            d = Path(tmp)
            write(d / "EN.ini", EN)
            write(d / "DE.ini", lines or default_de, **options)
            _, problems = check_lang_tables.check(d, False, check_lang_tables.default_font_files())
            found = any(expected in p for p in problems) if expected else not problems
            if not found:
                failures += 1
                print(f"FAIL {name}: expected {expected!r}, got {problems}")
    failures += check_code_cases()
    print(f"{len(CASES) + len(CODE_CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
