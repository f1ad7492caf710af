# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The info window, opened from the main window and from the calculator, driven from outside."""

import json
import re
import subprocess
import time
from pathlib import Path

from harness import (SCREEN_SIZE, WAIT_SECONDS, Form, HarnessError, ProgramTestCase,
                     controls_named)
from test_calculator import BERECHNG, SETTINGS, CalculatorTest, single_window
from test_startup import MAIN, MAIN_TITLE

INFO_TITLE = "Info"
INFO = Form.named("Info")
# Client-area positions: "Info" in the main window and in the calculator, "OK" in the info
# window, and the two places of the faces (two pictures on each, one shown at a time).
INFO_IN_MAIN = MAIN.centre("BitBtn3")
INFO_IN_CALCULATOR = BERECHNG.centre("BitBtn1")
OK = INFO.centre("OKButton")
FACE_PLACES = {"left": INFO.top_left("Image1"), "right": INFO.top_left("Image3")}
PLACE_SIZE = INFO.box("Image1")[2]

# The info text as the tests expect it, line by line, from the file the in-process test reads too.
INFO_TEXT = json.loads(
    (Path(__file__).parent.parent / "support" / "info_text.json").read_text(encoding="utf-8"))


def program_version(program):
    """The version the program states on --version ("dorun 1.5.8" on the first line)."""
    stated = subprocess.run([program, "--version"], capture_output=True, text=True, check=True,
                            timeout=WAIT_SECONDS).stdout
    return stated.partition("\n")[0].removeprefix("dorun ")


def window_pixels(desktop, wid):
    """(width, rgb bytes) of what the window shows on the screen."""
    ppm = subprocess.run(["import", "-window", str(wid), "-depth", "8", "ppm:-"], env=desktop.env,
                         capture_output=True, check=True, timeout=WAIT_SECONDS).stdout
    # P6, width, height, maximum, then one byte per colour and pixel.
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
    if not header or header.group(3) != b"255":
        raise HarnessError(f"unexpected picture from import: {ppm[:20]!r}")
    return int(header.group(1)), ppm[header.end():]


def face_in(pixels, left, top):
    """"laughing" (an open red mouth), "smiling" (yellow, no red) or None, told from the
    colours in the 49 x 49 place whose top left corner is at (left, top)."""
    width, rgb = pixels
    red = yellow = 0
    for y in range(top, top + PLACE_SIZE):
        for x in range(left, left + PLACE_SIZE):
            r, g, b = rgb[3 * (y * width + x):3 * (y * width + x) + 3]
            red += r > 180 and g < 60 and b < 60
            yellow += r > 200 and g > 180 and b < 80
    if yellow < 300:
        return None
    return "laughing" if red >= 30 else "smiling" if red == 0 else None


class InfoTest(ProgramTestCase):
    def test_info_from_the_main_window_and_ok(self):
        with self.run_program(SETTINGS) as run:
            before = run.settings_snapshot()
            main = run.wait_for_window(MAIN_TITLE)
            run.click(main, *INFO_IN_MAIN)
            info = run.wait_for_window(INFO_TITLE)
            run.wait_for_window_gone(main)
            self.assertEqual(run.visible_windows(), {info: INFO_TITLE})
            self.assertIn("_NET_WM_STATE_ABOVE", run.window_state(info), "stays on top")
            left, top, width, height = run.client_geometry(info)
            self.assertEqual((width, height), INFO.size())
            self.assertLessEqual(abs(left + width // 2 - SCREEN_SIZE[0] // 2), 10, "centred")
            self.assertLessEqual(abs(top + height // 2 - SCREEN_SIZE[1] // 2), 30, "centred")

            controls = run.window_controls(info, INFO_TITLE)
            texts = [c for c in controls if c.role == "text"]
            self.assertEqual(len(texts), 1, controls)
            self.assertEqual(texts[0].text, "\n".join(INFO_TEXT))
            self.assertTrue(texts[0].focused, "the text has the focus")
            for label in ("Dorun", f"Version {program_version(self.program)}"):
                self.assertEqual(len(controls_named(controls, label, "label")), 1, label)
            self.assertEqual([c.name for c in controls if c.role == "push button"], ["OK"])

            self.desktop.screenshot(self.artifacts / "e2e-info-window.png", info)
            self.check_faces_change_sides(run, info)

            run.click(info, *OK)
            run.wait_for_window_gone(info)
            main = run.wait_for_window(MAIN_TITLE)
            self.assertEqual(run.visible_windows(), {main: MAIN_TITLE})
            run.key(main, "Escape")
            self.assertEqual(run.wait_for_exit(), 0, run.output())
            self.assertEqual(run.settings_snapshot(), before, "the settings folder changed")

    def check_faces_change_sides(self, run, info):
        """Screenshots a fraction of a second apart for a few seconds: each shows one face on
        each side, the two different, and the faces change sides."""
        both_ways = {("smiling", "laughing"), ("laughing", "smiling")}
        seen = []
        deadline = time.monotonic() + 6
        while time.monotonic() < deadline and not both_ways <= set(seen):
            pixels = window_pixels(self.desktop, info)
            seen.append(tuple(face_in(pixels, *FACE_PLACES[side]) for side in ("left", "right")))
            time.sleep(0.25)
        # A shot may fall between the repaints of the two places: never two in a row.
        odd = [i for i, faces in enumerate(seen) if set(faces) != {"smiling", "laughing"}]
        self.assertFalse([i for i in odd if i + 1 in odd], f"one face on each side: {seen}")
        self.assertEqual(set(seen) - {seen[i] for i in odd}, both_ways,
                         f"the faces change sides: {seen}")

    def click_close_box(self, run, wid):
        """Clicks the close box at the right end of openbox's title bar."""
        left, top, width, _ = run.client_geometry(wid)
        extents = self.desktop.run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"])
        _, right, title_bar, _ = (int(n) for n in re.findall(r"\d+", extents.partition("=")[2]))
        run.activate(wid)
        run.click_screen(left + width + right - title_bar // 2, top - title_bar // 2)

    def test_info_from_the_calculator_and_close_box(self):
        with self.run_program(SETTINGS) as run:
            before = run.settings_snapshot()
            main = run.wait_for_window(MAIN_TITLE)
            calculator = CalculatorTest.open_calculator(self, run, main)
            run.click(calculator, *INFO_IN_CALCULATOR)
            info = run.wait_for_window(INFO_TITLE)
            run.wait_for_window_gone(calculator)
            self.assertEqual(run.visible_windows(), {info: INFO_TITLE})

            self.click_close_box(run, info)
            run.wait_for_window_gone(info)
            main = run.wait_for_window(MAIN_TITLE)
            self.assertEqual(single_window(run), main, "the calculator is closed")
            self.assertNotIn("_NET_WM_STATE_ABOVE", run.window_state(main))
            run.key(main, "Escape")
            self.assertEqual(run.wait_for_exit(), 0, run.output())
            self.assertEqual(run.settings_snapshot(), before, "the settings folder changed")
