# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The installed files and the Debian package, as a distribution and a desktop take them.

    /usr/bin/python3 test_deb.py --root ROOT VERSION [unittest arguments]
        the files that `cmake --install` put into ROOT with the prefix /usr (make test)
    /usr/bin/python3 test_deb.py --changes CHANGES [unittest arguments]
        the packages that dpkg-buildpackage listed in CHANGES (make deb)
"""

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

PROJECT = Path(__file__).resolve().parents[2]
ROOT = None
VERSION = None
CHANGES = None


def run(*argv, **options):
    return subprocess.run(argv, capture_output=True, text=True, check=True, **options).stdout


def png_chunks(path):
    """The chunk types of a PNG file, in order."""
    data = path.read_bytes()
    chunks, offset = [], 8
    while offset < len(data):
        length = int.from_bytes(data[offset:offset + 4], "big")
        chunks.append(data[offset + 4:offset + 8].decode("ascii"))
        offset += 12 + length
    return chunks


class ContentsTest(unittest.TestCase):
    """What `cmake --install` puts where the desktop expects it."""

    def file(self, path):
        full = ROOT / path
        self.assertTrue(full.is_file(), f"{path} is not installed")
        return full

    def desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.file("usr/share/applications/org.example.dorun.desktop"),
                   encoding="utf-8")
        return entry["Desktop Entry"]

    def test_the_launcher_entry_finds_program_and_icon(self):
        entry = self.desktop_entry()
        # Valid without a hint: a hint on the categories puts the program in the wrong menu.
        validation = run("desktop-file-validate",
                         str(ROOT / "usr/share/applications/org.example.dorun.desktop"))
        self.assertEqual(validation, "")
        self.assertIn("Calendar", entry["Categories"].split(";"))
        self.assertLessEqual({"Geburtstag", "Hochzeitstag", "Kalender", "Datum", "Tage"},
                             set(entry["Keywords[de]"].split(";")))
        program = self.file(f"usr/bin/{entry['Exec'].split()[0]}")
        self.assertTrue(os.access(program, os.X_OK))
        icon = entry["Icon"]
        self.file(f"usr/share/icons/hicolor/scalable/apps/{icon}.svg")
        for size in (16, 22, 24, 32, 48, 64, 128, 256):
            png = self.file(f"usr/share/icons/hicolor/{size}x{size}/apps/{icon}.png")
            self.assertEqual(run("identify", "-format", "%wx%h", str(png)), f"{size}x{size}")
            # No ground behind the heart: a corner is fully transparent.
            self.assertEqual(run("convert", str(png), "-format", "%[fx:p{0,0}.a]", "info:"), "0")
            # No time of drawing, so that two builds give the same bytes.
            self.assertNotIn("tIME", png_chunks(png))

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

    def test_bash_completes_the_options(self):
        completion = self.file("usr/share/bash-completion/completions/dorun")
        script = (f'source "{completion}"; COMP_WORDS=(dorun --ka); COMP_CWORD=1; _dorun; '
                  'echo "${COMPREPLY[@]}"')
        self.assertEqual(run("bash", "-c", script).strip(), "--kalender")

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

    def render(self, page):
        """The page as man shows it, with groff's warnings on, as plain words."""
        rendered = subprocess.run(
            ["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", str(page)],
            capture_output=True, text=True, env={**os.environ, "LC_ALL": "C.UTF-8",
                                                 "MANWIDTH": "80", "MAN_KEEP_FORMATTING": ""})
        self.assertEqual(rendered.returncode, 0, rendered.stderr)
        self.assertEqual(rendered.stderr, "")
        plain = re.sub(r".\x08", "", rendered.stdout)
        # No line of the text is stretched to the margin around a word too long for the next
        # one (the header and footer are spread by design).
        for line in plain.splitlines()[1:-1]:
            gaps = re.findall(r"(?<=\S) +(?=\S)", line.strip())
            self.assertFalse(len(gaps) > 1 and sum(map(len, gaps)) >= 3 * len(gaps),
                             f"stretched line in {page.name}:\n{line}")
        return plain, " ".join(plain.split())

    def test_the_manual_pages_are_dated_and_complete(self):
        release = ElementTree.parse(
            self.file("usr/share/metainfo/org.example.dorun.metainfo.xml")).find(
                f"releases/release[@version='{VERSION}']")
        common = ("Escape", "--erinnern", "DORUN.INI.lock",
                  "/etc/xdg/autostart/org.example.dorun-erinnerung.desktop",
                  "$XDG_STATE_HOME/dorun/", "--heute", "--am", "--wann", "--kalender",
                  "$XDG_DATA_HOME/dorun/dorun.ics")
        pages = {
            "de/man1": (("BEDIENUNG MIT DER TASTATUR", "DATUMSFORMAT", "ERINNERUNG",
                         "ERINNERUNG BEI DER ANMELDUNG", "KALENDER", "EXIT-STATUS", "DATEIEN",
                         "FEHLER MELDEN"),
                        ("Eingabetaste in einem Zählfeld", "Eingabetaste im Datumsfeld",
                         "TT.MM.JJJJ")),
            "man1": (("KEYBOARD", "DATE FORMAT", "REMINDER", "REMINDER AT LOGIN",
                      "CALENDAR", "EXIT STATUS", "FILES", "REPORTING BUGS"),
                     ("Enter in a count field", "Enter in the date field", "DD.MM.YYYY")),
        }
        for folder, (headings, mentions) in pages.items():
            with self.subTest(folder):
                page = self.file(f"usr/share/man/{folder}/dorun.1.gz")
                with gzip.open(page, "rt", encoding="utf-8") as source:
                    text = source.read()
                self.assertIn(f'.TH DORUN 1 "{release.get("date")}" "dorun {VERSION}"', text)
                plain, words = self.render(page)
                for heading in headings:
                    self.assertRegex(plain, f"(?m)^{heading}$")
                for mention in mentions + common:
                    self.assertIn(mention, words)

    def test_programs_are_hardened_and_run(self):
        for path in ("usr/bin/dorun", "usr/libexec/dorun/dorun-fenster"):
            with self.subTest(path):
                program = self.file(path)
                dynamic = run("readelf", "--dynamic", "-W", str(program))
                self.assertIn("BIND_NOW", dynamic)
                self.assertNotRegex(dynamic, "RPATH|RUNPATH")
                self.assertIn("GNU_RELRO", run("readelf", "--program-headers", "-W", str(program)))
                self.assertIn("__stack_chk_fail", run("readelf", "--dyn-syms", "-W", str(program)))
                self.assertTrue(run(str(program), "--version").startswith(f"dorun {VERSION}\n"))

    def test_dorun_needs_no_qt_and_finds_the_window_program(self):
        """The terminal's answers come from dorun, which is not linked to Qt; the windows from
        the program it hands over to, installed beside it (an empty settings folder: the login
        reminder ends at once)."""
        def needed(path):
            dynamic = run("readelf", "--dynamic", "-W", str(self.file(path)))
            return re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", dynamic)

        self.assertNotIn("libQt6", " ".join(needed("usr/bin/dorun")))
        self.assertIn("libQt6Widgets.so.6", needed("usr/libexec/dorun/dorun-fenster"))
        with tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_STATE_HOME=home,
                       XDG_DATA_HOME=home)
            result = subprocess.run([str(self.file("usr/bin/dorun")), "--erinnern"], env=env,
                                    capture_output=True, text=True)
        self.assertEqual((result.returncode, result.stderr), (0, ""))


class PackageTest(unittest.TestCase):
    """The packages of a dpkg-buildpackage run, as lintian and dpkg see them."""

    @classmethod
    def setUpClass(cls):
        fields = run("dpkg-parsechangelog", "-l", str(PROJECT / "debian/changelog"))
        cls.version = re.search(r"^Version: (.+)$", fields, re.M).group(1)
        folder = CHANGES.parent
        listed = re.findall(r"^ [0-9a-f]{32} \d+ \S+ \S+ (\S+\.deb)$", CHANGES.read_text(), re.M)
        cls.debs = {name.split("_")[0]: folder / name for name in listed}
        cls.scratch = tempfile.TemporaryDirectory()
        cls.root = Path(cls.scratch.name)
        for deb in cls.debs.values():
            run("dpkg-deb", "-x", str(deb), str(cls.root))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_lintian_finds_nothing_beyond_the_overrides(self):
        result = subprocess.run(["lintian", "-I", "-E", "--pedantic", "--tag-display-limit", "0",
                                 "--fail-on", "error,warning,info,pedantic", str(CHANGES)],
                                capture_output=True, text=True)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_the_source_is_the_release_tarball_and_debian(self):
        listed = re.findall(r"^ [0-9a-f]{32} \d+ \S+ \S+ (\S+)$", CHANGES.read_text(), re.M)
        dsc = [name for name in listed if name.endswith(".dsc")]
        if not dsc:
            self.skipTest("the .changes lists the packages alone")
        self.assertRegex((CHANGES.parent / dsc[0]).read_text(), r"(?m)^Format: 3\.0 \(quilt\)$")
        upstream = self.version.rsplit("-", 1)[0]

        def members(name):
            return run("tar", "-tf", str(CHANGES.parent / name)).splitlines()

        release = members(f"dorun_{upstream}.orig.tar.xz")
        self.assertIn(f"dorun-{upstream}/CMakeLists.txt", release)
        self.assertEqual([m for m in release if not m.startswith(f"dorun-{upstream}/")], [])
        self.assertEqual([m for m in release if m.startswith(f"dorun-{upstream}/debian")], [])
        packaging = members(f"dorun_{self.version}.debian.tar.xz")
        self.assertIn("debian/rules", packaging)
        self.assertEqual([m for m in packaging if not m.startswith("debian/")], [])

    def test_each_lintian_override_gives_its_reason(self):
        # A block of overrides (up to a blank line) begins with the comment that gives its reason.
        for overrides in ("debian/dorun.lintian-overrides", "debian/source/lintian-overrides"):
            text = (PROJECT / overrides).read_text()
            for block in text.strip().split("\n\n"):
                self.assertTrue(block.startswith("# "), f"no reason given in {overrides}:\n{block}")

    def test_the_programs_their_debug_symbols_and_the_documents(self):
        self.assertEqual(set(self.debs), {"dorun", "dorun-dbgsym"})
        upstream = self.version.rsplit("-", 1)[0]
        for path in ("usr/bin/dorun", "usr/libexec/dorun/dorun-fenster"):
            with self.subTest(path):
                program = self.root / path
                sections = run("readelf", "--section-headers", "-W", str(program))
                self.assertNotIn(".symtab", sections)
                self.assertNotIn(".debug_info", sections)
                build_id = re.search(r"Build ID: ([0-9a-f]+)",
                                     run("readelf", "-n", str(program)))[1]
                self.assertTrue((self.root / f"usr/lib/debug/.build-id/{build_id[:2]}/"
                                 f"{build_id[2:]}.debug").is_file())
                self.assertTrue(run(str(program), "--version").startswith(f"dorun {upstream}\n"))
        doc = self.root / "usr/share/doc/dorun"
        self.assertEqual((doc / "copyright").read_text(),
                         (PROJECT / "debian/copyright").read_text())
        with gzip.open(doc / "changelog.Debian.gz", "rt") as changelog:
            self.assertEqual(changelog.readline(),
                             f"dorun ({self.version}) unstable; urgency=medium\n")
        self.assertTrue((self.root / "usr/share/man/de/man1/dorun.1.gz").is_file())

    def test_no_file_names_the_folder_it_was_built_in(self):
        # The package was built in a folder below the one that holds the .changes.
        needle = str(CHANGES.parent).encode()
        for path in self.root.rglob("*"):
            if path.is_file() and not path.is_symlink():
                self.assertNotIn(needle, path.read_bytes(), path)

    def test_the_login_reminders_entry_is_the_administrators(self):
        # dpkg keeps what the administrator changed in it, or a deletion, over an update.
        with tempfile.TemporaryDirectory() as control:
            run("dpkg-deb", "--control", str(self.debs["dorun"]), control)
            self.assertEqual(Path(control, "conffiles").read_text().split(),
                             ["/etc/xdg/autostart/org.example.dorun-erinnerung.desktop"])

    def test_depends_on_the_libraries_fonts_and_svg_plugin(self):
        """Recommended: Qt's German texts, and its Wayland plugin for a desktop without X."""
        def names(field):
            text = run("dpkg-deb", "--field", str(self.debs["dorun"]), field)
            return {re.split(r"[ (]", item.strip())[0] for item in text.split(",") if item.strip()}

        self.assertLessEqual({"fonts-liberation2", "libqt6svg6", "libqt6widgets6", "libc6"},
                             names("Depends"))
        self.assertEqual(names("Recommends"), {"qt6-translations-l10n", "qt6-wayland"})


if __name__ == "__main__":
    mode, arguments = sys.argv[1], sys.argv[2:]
    if mode == "--root":
        ROOT, VERSION = Path(arguments[0]), arguments[1]
        suite, rest = "ContentsTest", arguments[2:]
    elif mode == "--changes":
        CHANGES = Path(arguments[0]).resolve()
        suite, rest = "PackageTest", arguments[1:]
    else:
        sys.exit(f"test_deb.py: unknown mode {mode}")
    unittest.main(argv=sys.argv[:1] + rest, defaultTest=suite)
