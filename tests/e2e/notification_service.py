# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""A stand-in for the desktop's notification service, on the session bus of the environment.

    /usr/bin/python3 notification_service.py FOLDER

Owns org.freedesktop.Notifications and writes each Notify call, as one JSON line, to
FOLDER/notify.jsonl. It answers the last notification when the test writes FOLDER/answer:
"default" (the user clicked it: ActionInvoked "default", then the close as dismissed), or the
close alone with its reason: "expired", "dismissed" (by the user), "closed" (by a
CloseNotification call), "undefined". FOLDER/ready appears once the name is owned."""

import json
import sys
from pathlib import Path

from gi.repository import Gio, GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""
# The reasons of NotificationClosed.
REASONS = {"expired": 1, "dismissed": 2, "closed": 3, "undefined": 4}


class Service:
    def __init__(self, folder):
        self.folder = folder
        self.connection = None
        self.last_id = 0

    def call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["actions", "body", "body-markup"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "dorun", "1", "1.2")))
        elif method == "Notify":
            self.last_id += 1
            (app_name, replaces_id, app_icon, summary, body, actions, hints,
             expire_timeout) = parameters.unpack()
            record = dict(app_name=app_name, replaces_id=replaces_id, app_icon=app_icon,
                          summary=summary, body=body, actions=actions, hints=hints,
                          expire_timeout=expire_timeout, id=self.last_id)
            with open(self.folder / "notify.jsonl", "a", encoding="utf-8") as out:
                out.write(json.dumps(record, ensure_ascii=False) + "\n")
            invocation.return_value(GLib.Variant("(u)", (self.last_id,)))
        else:
            invocation.return_value(None)

    def emit(self, signal, signature, values):
        self.connection.emit_signal(None, PATH, NAME, signal, GLib.Variant(signature, values))

    def poll_answer(self):
        answer_file = self.folder / "answer"
        if answer_file.exists() and self.last_id:
            answer = answer_file.read_text().strip()
            answer_file.unlink()
            if answer == "default":
                self.emit("ActionInvoked", "(us)", (self.last_id, "default"))
                answer = "dismissed"
            self.emit("NotificationClosed", "(uu)", (self.last_id, REASONS[answer]))
        return True


def main():
    folder = Path(sys.argv[1])
    service = Service(folder)
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)

    def bus_acquired(connection, name):
        service.connection = connection
        connection.register_object(PATH, node.interfaces[0], service.call, None, None)

    def name_acquired(connection, name):
        (folder / "ready").touch()

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, bus_acquired,
                     name_acquired, lambda *args: loop.quit())
    GLib.timeout_add(50, service.poll_answer)
    loop.run()


if __name__ == "__main__":
    main()
