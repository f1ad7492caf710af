# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Debian package as a distribution and a desktop take it.

    /usr/bin/python3 test_deb.py FOLDER VERSION [unittest arguments]

FOLDER holds the one dorun_VERSION_*.deb that cpack made; the package is unpacked into a
scratch root (dpkg-deb -x), as dpkg would install it."""

import configparser
import gzip
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

FOLDER = None
VERSION = None


def run(*argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True).stdout


class DebTestCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        packages = sorted(Path(FOLDER).glob(f"dorun_{VERSION}_*.deb"))
        if len(packages) != 1:
            raise AssertionError(f"expected one dorun_{VERSION}_*.deb in {FOLDER}: {packages}")
        cls.deb = packages[0]


class LintianTest(DebTestCase):
    def test_no_error_and_no_warning(self):
        result = subprocess.run(["lintian", "--tag-display-limit", "0", "--fail-on",
                                 "error,warning", str(self.deb)], capture_output=True, text=True)
        tags = [line for line in result.stdout.splitlines() if re.match(r"[EW]: ", line)]
        self.assertEqual(tags, [])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


class ContentsTest(DebTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.scratch = tempfile.TemporaryDirectory()
        cls.root = Path(cls.scratch.name)
        run("dpkg-deb", "-x", str(cls.deb), str(cls.root))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def file(self, path):
        full = self.root / path
        self.assertTrue(full.is_file(), f"{path} is not in the package")
        return full

    def desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.file("usr/share/applications/org.example.dorun.desktop"),
                   encoding="utf-8")
        return entry["Desktop Entry"]

    def test_the_launcher_entry_finds_program_and_icon(self):
        entry = self.desktop_entry()
        run("desktop-file-validate", str(self.root / "usr/share/applications"
                                         / "org.example.dorun.desktop"))
        program = self.file(f"usr/bin/{entry['Exec'].split()[0]}")
        self.assertTrue(os.access(program, os.X_OK))
        icon = entry["Icon"]
        self.file(f"usr/share/icons/hicolor/scalable/apps/{icon}.svg")
        for size in (16, 22, 24, 32, 48, 64, 128, 256):
            png = self.file(f"usr/share/icons/hicolor/{size}x{size}/apps/{icon}.png")
            self.assertEqual(run("identify", "-format", "%wx%h", str(png)), f"{size}x{size}")
            # No ground behind the heart: a corner is fully transparent.
            self.assertEqual(run("convert", str(png), "-format", "%[fx:p{0,0}.a]", "info:"), "0")

    def test_the_login_reminder_starts_with_the_session(self):
        path = "etc/xdg/autostart/org.example.dorun-erinnerung.desktop"
        run("desktop-file-validate", str(self.file(path)))
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.file(path), encoding="utf-8")
        entry = entry["Desktop Entry"]
        self.assertEqual(entry["Exec"], "dorun --erinnern")
        self.assertEqual(entry["NoDisplay"], "true")
        self.assertEqual(entry["Name"], "Dorun-Erinnerung")
        self.assertIn("Erinnert", entry["Comment"])
        # dpkg keeps what the administrator changed in it, or a deletion, over an update.
        with tempfile.TemporaryDirectory() as control:
            run("dpkg-deb", "--control", str(self.deb), control)
            self.assertEqual(Path(control, "conffiles").read_text().split(), [f"/{path}"])

    def test_the_session_bus_starts_the_program_of_the_launcher_entry(self):
        self.assertEqual(self.desktop_entry()["DBusActivatable"], "true")
        service = configparser.ConfigParser(interpolation=None)
        service.optionxform = str
        # Found by the launcher entry's name, which is the bus name.
        service.read(self.file("usr/share/dbus-1/services/org.example.dorun.service"),
                     encoding="utf-8")
        self.assertEqual(service["D-BUS Service"]["Name"], "org.example.dorun")
        self.assertEqual(service["D-BUS Service"]["Exec"], "/usr/bin/dorun")

    def test_the_metainfo_names_the_launcher_entry(self):
        metainfo = self.file("usr/share/metainfo/org.example.dorun.metainfo.xml")
        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), "org.example.dorun")
        launchable = component.findtext("launchable")
        self.file(f"usr/share/applications/{launchable}")

    def test_documents_of_a_debian_package(self):
        copyright_text = self.file("usr/share/doc/dorun/copyright").read_text()
        self.assertIn("/usr/share/common-licenses/GPL-3", copyright_text)
        with gzip.open(self.file("usr/share/doc/dorun/changelog.gz"), "rt") as changelog:
            self.assertTrue(changelog.readline().startswith(f"dorun ({VERSION})"))
        with gzip.open(self.file("usr/share/man/man1/dorun.1.gz"), "rt") as man_page:
            text = man_page.read()
        self.assertIn(f'"dorun {VERSION}"', text)
        self.assertIn(r"\-\-version", text)

    def test_program_is_stripped_hardened_and_runs(self):
        program = self.file("usr/bin/dorun")
        sections = run("readelf", "--section-headers", "-W", str(program))
        self.assertNotIn(".symtab", sections)
        self.assertNotIn(".debug_info", sections)
        dynamic = run("readelf", "--dynamic", "-W", str(program))
        self.assertIn("BIND_NOW", dynamic)
        self.assertNotRegex(dynamic, "RPATH|RUNPATH")
        self.assertIn("GNU_RELRO", run("readelf", "--program-headers", "-W", str(program)))
        self.assertIn("__stack_chk_fail", run("readelf", "--dyn-syms", "-W", str(program)))
        self.assertTrue(run(str(program), "--version").startswith(f"dorun {VERSION}\n"))

    def test_depends_on_the_libraries_fonts_and_qt_translations(self):
        depends = {re.split(r"[ (]", item.strip())[0]
                   for item in run("dpkg-deb", "--field", str(self.deb), "Depends").split(",")}
        for package in ("fonts-liberation2", "qt6-translations-l10n", "libqt6widgets6",
                        "libqt6svg6", "libc6"):
            self.assertIn(package, depends)


if __name__ == "__main__":
    FOLDER, VERSION = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
