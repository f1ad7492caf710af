# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Leads a program on a session bus of its own to another bus's accessibility bus.

    /usr/bin/python3 a11y_bus_relay.py ADDRESS FOLDER

Owns org.a11y.Bus on the session bus of the environment, as the accessibility bus launcher does
on a desktop's bus, and gives ADDRESS as the accessibility bus, with accessibility switched on.
FOLDER/ready appears once the name is owned."""

import sys
from pathlib import Path

from gi.repository import Gio, GLib

NAME = "org.a11y.Bus"
PATH = "/org/a11y/bus"
INTERFACES = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>
"""


def main():
    address, folder = sys.argv[1], Path(sys.argv[2])
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)

    def call(connection, sender, path, interface, method, parameters, invocation):
        invocation.return_value(GLib.Variant("(s)", (address,)))

    def get_property(connection, sender, path, interface, name):
        return GLib.Variant("b", name == "IsEnabled")

    def bus_acquired(connection, name):
        connection.register_object(PATH, node.interfaces[0], call, None, None)
        connection.register_object(PATH, node.interfaces[1], None, get_property, None)

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, bus_acquired,
                     lambda *args: (folder / "ready").touch(), lambda *args: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
