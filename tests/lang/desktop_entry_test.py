#!/usr/bin/env python3
"""The desktop entry's names come from the language tables: a small fixture for the rules, and
the real tables through desktop-file-validate where it is installed."""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import make_desktop_entry  # noqa: E402

TEMPLATE = ROOT / "pkg" / "desktop-entry.in"


class DesktopEntry(unittest.TestCase):
    def build(self, tables):
        with tempfile.TemporaryDirectory() as d:
            for code, text in tables.items():
                Path(d, f"{code}.txt").write_text(text, encoding="utf-8")
            return make_desktop_entry.build("org.example.Id", TEMPLATE, Path(d))

    def test_names_follow_the_tables(self):
        text = self.build({
            "EN": "[language]\nfooter_02=Quenor Setup Wizard\n",
            "JP": "\ufeff[language]\r\nFOOTER_02 = Quenorセットアップウィザード\r\n",  # BOM, CRLF, case
            "DE": "[language]\nfooter_02=Quenor Setup Wizard\n",  # untranslated: left out
            "FR": "[language]\nother=x\n",                      # no such key: left out
            "RU": "[language]\nfooter_02=a\\b\n",               # backslash escaped
        })
        lines = text.splitlines()
        self.assertIn("Name=Quenor Setup Wizard", lines)
        self.assertIn("Name[ja]=Quenorセットアップウィザード", lines)
        self.assertIn("Name[ru]=a\\\\b", lines)
        self.assertFalse([l for l in lines if l.startswith(("Name[de]", "Name[fr]"))])
        self.assertIn("Icon=org.example.Id", lines)
        # The translations sit right after Name=, before the other keys.
        self.assertEqual(lines.index("Name[ja]=Quenorセットアップウィザード"),
                         lines.index("Name=Quenor Setup Wizard") + 1)

    def test_real_tables_give_a_valid_entry(self):
        text = make_desktop_entry.build("com.skarvel.Wizard", TEMPLATE,
                                        ROOT / "res" / "lang" / "src")
        self.assertIn("Name[zh_TW]=", text)
        self.assertIn("Name[el]=", text)
        if not shutil.which("desktop-file-validate"):
            self.skipTest("desktop-file-validate is not installed")
        with tempfile.TemporaryDirectory() as d:
            entry = Path(d, "com.skarvel.Wizard.desktop")
            entry.write_text(text, encoding="utf-8")
            run = subprocess.run(["desktop-file-validate", str(entry)],
                                 capture_output=True, text=True)
            self.assertEqual(run.stdout + run.stderr, "")


if __name__ == "__main__":
    unittest.main()
