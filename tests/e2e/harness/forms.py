# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where a window's form (src/ui/<name>.ui) puts its controls, so that the tests find a
control, or click it, where the window shows it, without a second copy of the geometry."""

import functools
import xml.etree.ElementTree as ElementTree
from pathlib import Path

FORMS = Path(__file__).resolve().parents[3] / "src" / "ui"


def _rect(widget):
    rect = widget.find("./property[@name='geometry']/rect")
    if rect is None:
        return None
    return tuple(int(rect.find(key).text) for key in ("x", "y", "width", "height"))


class Form:
    """One window's form: its size and each control's box in the window's client area."""

    def __init__(self, name):
        self.path = FORMS / f"{name}.ui"
        self.window = ElementTree.parse(self.path).getroot().find("widget")
        self.boxes = {}
        self._collect(self.window, 0, 0)

    @staticmethod
    @functools.cache
    def named(name):
        return Form(name)

    def _collect(self, parent, left, top):
        # A child's geometry counts from its parent's top left corner.
        for widget in parent.findall("./widget"):
            x, y, width, height = _rect(widget)
            name = widget.get("name")
            if name in self.boxes:
                raise ValueError(f"{self.path}: {name} is there twice")
            self.boxes[name] = (left + x, top + y, width, height)
            self._collect(widget, left + x, top + y)

    def size(self):
        """(width, height) of the window's client area."""
        return _rect(self.window)[2:]

    def box(self, control):
        """(left, top, width, height) of the control in the client area."""
        return self.boxes[control]

    def top_left(self, control):
        return self.boxes[control][:2]

    def centre(self, control):
        left, top, width, height = self.boxes[control]
        return left + width // 2, top + height // 2

    def point(self, name):
        """A point property of the window, such as designedPosition."""
        point = self.window.find(f"./property[@name='{name}']/point")
        return int(point.find("x").text), int(point.find("y").text)
