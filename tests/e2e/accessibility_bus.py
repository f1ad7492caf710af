# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""A stand-in for the launcher of the accessibility bus, on the session bus of the environment.

    /usr/bin/python3 accessibility_bus.py ADDRESS READY

Owns org.a11y.Bus and gives ADDRESS, the address of an accessibility bus that runs elsewhere,
to whoever asks, with accessibility switched on: a program on a session bus of its own is so
heard on the desktop's accessibility bus. (A Qt 6.4 program given the address in
AT_SPI_BUS_ADDRESS instead does not come onto that bus.) The file READY appears once the name
is owned."""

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
    address, ready = sys.argv[1], Path(sys.argv[2])
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)

    def call(connection, sender, path, interface, method, parameters, invocation):
        invocation.return_value(GLib.Variant("(s)", (address,)))

    def get_property(connection, sender, path, interface, name):
        return GLib.Variant("b", True)

    def bus_acquired(connection, name):
        connection.register_object(PATH, node.interfaces[0], call, None, None)
        connection.register_object(PATH, node.interfaces[1], None, get_property, None)

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, bus_acquired,
                     lambda *args: ready.touch(), lambda *args: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
