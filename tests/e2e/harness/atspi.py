# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's controls as assistive tools see them, through AT-SPI: its windows, a
snapshot of each control, and the focus as it moves."""

from .waiting import HarnessError, wait_until


class AccessibleProgram:
    """The AT-SPI side of a program run: needs desktop, pid, client_geometry and check_alive
    from the class it is mixed into."""

    app = None

    def application(self):
        """The program's accessible application, found by its process id."""
        if self.app is None:
            pyatspi = self.desktop.pyatspi()

            def find():
                desktop = pyatspi.Registry.getDesktop(0)
                desktop.clear_cache()
                for app in desktop:
                    if app is not None and app.get_process_id() == self.pid:
                        return app
                return None

            self.app = wait_until(find, "the program on the accessibility bus",
                                  alive=self.check_alive)
        return self.app

    def accessible_window(self, title, wid=None):
        """The program's showing accessible top-level window with this name. Hidden windows
        may carry the same name; with wid, the one that covers that X window's client area."""
        pyatspi = self.desktop.pyatspi()
        origin = self.client_geometry(wid)[:2] if wid is not None else None

        def covers(window):
            x, y, w, h = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return x <= origin[0] < x + w and y <= origin[1] < y + h

        def find():
            app = self.application()
            app.clear_cache()
            showing = [w for w in app if w is not None and w.name == title
                       and w.getState().contains(pyatspi.STATE_SHOWING)]
            if origin is not None:
                showing = [w for w in showing if covers(w)]
            return showing[0] if len(showing) == 1 else None

        return wait_until(find, f'one showing "{title}" on the accessibility bus',
                          alive=self.check_alive)

    def window_controls(self, wid, title):
        """Every control of the window, read fresh, each with .pos: its top left corner
        relative to the window's client area, or None when the control is not showing."""
        pyatspi = self.desktop.pyatspi()
        left, top, _, _ = self.client_geometry(wid)
        found = []

        def walk(node):
            for child in node:
                if child is None:
                    continue
                child.clear_cache()
                control = Control(child, pyatspi)
                control.pos = None
                if control.showing and control.screen_box is not None:
                    control.pos = (control.screen_box[0] - left, control.screen_box[1] - top)
                found.append(control)
                walk(child)

        window = self.accessible_window(title, wid)
        window.clear_cache()
        walk(window)
        return found



class FocusEvents:
    """The accessible objects that gain the keyboard focus, in order, as a screen reader hears
    of them."""

    EVENT = "object:state-changed:focused"

    def __init__(self, desktop):
        self.pyatspi = desktop.pyatspi()
        from gi.repository import GLib

        self._context = GLib.MainContext.default()
        self._focused = []
        self.pyatspi.Registry.registerEventListener(self._record, self.EVENT)

    def _record(self, event):
        if event.detail1 == 1 and event.source is not None:
            self._focused.append(event.source)

    def wait_for(self, role, name=None, alive=None):
        """The latest object of this role (and name) to have gained the focus, or the first
        one to gain it from now on. The events arrive while this waits."""

        def found():
            while self._context.iteration(False):
                pass
            hits = [a for a in self._focused
                    if a.getRoleName() == role and (name is None or a.name == name)]
            return hits[-1] if hits else None

        return wait_until(found, f"a {role} {name or ''} to gain the focus", alive=alive)

    def close(self):
        self.pyatspi.Registry.deregisterEventListener(self._record, self.EVENT)


class Control:
    """A snapshot of one accessible control: role, name, text, states, place on the screen."""

    def __init__(self, accessible, pyatspi):
        self.accessible = accessible
        self.role = accessible.getRoleName()
        self.name = accessible.name
        states = accessible.getState()
        self.showing = states.contains(pyatspi.STATE_SHOWING)
        self.enabled = states.contains(pyatspi.STATE_ENABLED)
        self.focused = states.contains(pyatspi.STATE_FOCUSED)
        try:
            text = accessible.queryText()
            self.text = text.getText(0, text.characterCount)
        except NotImplementedError:
            self.text = None
        try:
            # Screen coordinates: Qt reports window coordinates as screen ones too.
            extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            self.screen_box = (extents.x, extents.y, extents.width, extents.height)
        except NotImplementedError:
            self.screen_box = None

    def centre_on_screen(self):
        x, y, w, h = self.screen_box
        return x + w // 2, y + h // 2

    def __repr__(self):
        return (f"Control({self.role!r}, {self.name!r}, text={self.text!r}, "
                f"showing={self.showing}, pos={getattr(self, 'pos', None)})")


def control_at(controls, role, left, top, tolerance=2):
    """The one showing control of this role whose top left corner lies at (left, top)."""
    hits = controls_at(controls, role, left, top, tolerance)
    if len(hits) != 1:
        raise HarnessError(f"expected one {role} at ({left}, {top}), found {hits}; "
                           f"all controls: {controls}")
    return hits[0]


def controls_at(controls, role, left, top, tolerance=2):
    return [c for c in controls if c.role == role and c.pos is not None
            and abs(c.pos[0] - left) <= tolerance and abs(c.pos[1] - top) <= tolerance]


def controls_named(controls, name, role=None):
    return [c for c in controls if c.name == name and (role is None or c.role == role)]


