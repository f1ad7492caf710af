// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include "ui/LoginReminder.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace dorun {

namespace {

constexpr int exitUsage = 2;

// GNU's layout: at most 79 columns, two blanks at least between an option and its text (so
// help2man tells them apart), where to report errors and the home page at the end.
constexpr std::string_view helpText =
    "Aufruf: dorun [OPTION]\n"
    "\n"
    "Zählt die Tage eines Haushalts: wie alt jede Person heute ist und wie lange\n"
    "das Paar verheiratet ist; der Rechner gibt dieselben Zahlen für jedes andere\n"
    "Datum.\n"
    "\n"
    "Optionen:\n"
    "  -h, --help      diese Hilfe zeigen und beenden\n"
    "      --version   die Version zeigen und beenden\n"
    "      --erinnern  ohne Fenster an Hochzeitstag und runde Tage erinnern, die\n"
    "                  heute fällig sind (als Benachrichtigung, höchstens einmal\n"
    "                  am Tag); zum Start bei der Anmeldung\n"
    "\n"
    "Dazu gelten die üblichen Optionen von Qt, etwa -platform, -style und -session.\n"
    "\n"
    "Die Einstellungen stehen in $XDG_CONFIG_HOME/dorun/DORUN.INI,\n"
    "ohne XDG_CONFIG_HOME in ~/.config/dorun/DORUN.INI.\n"
    "\n"
    "Fehler melden: <https://example.org/dorun/issues>\n"
    "Homepage von Dorun: <https://example.org/dorun>\n";

constexpr std::string_view versionText =
    "dorun " DORUN_VERSION "\n"
    "Copyright 2026 Dorun-Projekt\n"
    "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>\n"
    "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
    "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n";

struct QtOption {
    std::string_view name;
    bool takesValue;
};

// The options QApplication reads itself (QGuiApplication, QApplication and the X11 platform),
// so that the desktop may still pass them; a session manager restarts with -session.
constexpr std::array qtOptions{
    QtOption{"platform", true},
    QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},
    QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true},
    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},
    QtOption{"reverse", false},
    QtOption{"session", true},
    QtOption{"style", true},
    QtOption{"stylesheet", true},
    QtOption{"widgetcount", false},
    QtOption{"display", true},
    QtOption{"geometry", true},
    QtOption{"name", true},
    QtOption{"title", true},
    QtOption{"visual", true},
    QtOption{"ncols", true},
    QtOption{"cmap", false},
    QtOption{"nograb", false},
    QtOption{"dograb", false},
    QtOption{"sync", false},
};

// The Qt option named by an argument: "-style", "--style" and "-style=fusion" name "style".
const QtOption *qtOptionOf(std::string_view argument, bool &valueAttached) {
    if (argument.size() < 2 || argument[0] != '-')
        return nullptr;
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    const auto equals = argument.find('=');
    valueAttached = equals != std::string_view::npos;
    const std::string_view name = argument.substr(0, equals);
    for (const QtOption &option : qtOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

void write(std::FILE *stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// An answer that did not reach the terminal (a full disk, a closed pipe) is no success.
int answer(std::string_view text) {
    write(stdout, text);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int refuse(std::string_view what, std::string_view argument) {
    write(stderr, "dorun: ");
    write(stderr, what);
    write(stderr, " „");
    write(stderr, argument);
    write(stderr, "“\nMehr mit „dorun --help“.\n");
    return exitUsage;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char *argv[]) {
    bool remind = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // "--" ends the options, as with getopt; what follows is an operand, and the program
        // takes none.
        if (argument == "--") {
            if (i + 1 < argc)
                return refuse("unerwartetes Argument", argv[i + 1]);
            break;
        }
        if (argument == "--help" || argument == "-h") {
            return answer(helpText);
        }
        if (argument == "--version") {
            return answer(versionText);
        }
        if (argument == "--erinnern") {
            remind = true;
            continue;
        }
        bool valueAttached = false;
        if (const QtOption *option = qtOptionOf(argument, valueAttached)) {
            if (option->takesValue && !valueAttached)
                ++i;
            continue;
        }
        // A lone "-" is an operand (standard input, by custom), not an option.
        if (argument.starts_with('-') && argument != "-")
            return refuse("unbekannte Option", argument);
        return refuse("unerwartetes Argument", argument);
    }
    if (remind)
        return ui::RunLoginReminder(argc, argv);
    return std::nullopt;
}

} // namespace dorun
