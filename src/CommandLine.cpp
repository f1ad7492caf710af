// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include "Terminal.h"
#include "ui/LoginReminder.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace dorun {

namespace {

// The exit code of every refused command line. The answers return 0 or 1 and the tasks pass on
// their own codes, so 2 marks a call the program did not understand.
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
    "  -h, --help             diese Hilfe zeigen und beenden\n"
    "      --version          die Version zeigen und beenden\n"
    "      --heute            die Tage von heute zeigen, wie das Hauptfenster\n"
    "      --am TT.MM.JJJJ    die Tage an diesem Datum zeigen, wie der Rechner\n"
    "      --wann N           zeigen, an welchem Tag jeder N Tage alt ist und die\n"
    "                         Ehe N Tage dauert\n"
    "      --kalender DATEI   Geburtstage, Hochzeitstag und runde Tage als\n"
    "                         iCalendar in DATEI schreiben (-: Standardausgabe)\n"
    "      --erinnern         ohne Fenster an Hochzeitstag, Geburtstage und runde\n"
    "                         Tage erinnern, die fällig sind (als Benachrichtigung,\n"
    "                         höchstens einmal am Tag); zum Start bei der Anmeldung\n"
    "      --ohne-erinnerung  beim Start nicht an den Hochzeitstag erinnern; so\n"
    "                         öffnet die Benachrichtigung das Programm, die eben\n"
    "                         daran erinnert hat\n"
    "\n"
    "Dazu gelten die üblichen Optionen von Qt, etwa -platform, -style und -session.\n"
    "\n"
    "Die Einstellungen stehen in $XDG_CONFIG_HOME/dorun/DORUN.INI,\n"
    "ohne XDG_CONFIG_HOME in ~/.config/dorun/DORUN.INI. Den Kalender zum\n"
    "Abonnieren hält Dorun in $XDG_DATA_HOME/dorun/dorun.ics aktuell,\n"
    "ohne XDG_DATA_HOME in ~/.local/share/dorun/dorun.ics.\n"
    "\n"
    "Fehler melden: <https://example.org/dorun/issues>\n"
    "Homepage von Dorun: <https://example.org/dorun>\n";

// DORUN_VERSION must expand to a string literal, because it is joined to its neighbours by literal
// concatenation at compile time.
constexpr std::string_view versionText =
    "dorun " DORUN_VERSION "\n"
    "Copyright 2026 Dorun-Projekt\n"
    "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>\n"
    "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
    "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n";

// The tasks that take the place of the windows; one at a time.
struct TaskOption {
    std::string_view name;
    // Whether the option needs a value, given after "=" or as the next argument. An option without
    // one matches only when it is written bare.
    bool takesValue;
};

// Element type and count are deduced from the initializers. runTask must also know a new entry
// here; any name it does not test falls through to the login reminder.
constexpr std::array taskOptions{
    TaskOption{"--erinnern", false}, TaskOption{"--heute", false},   TaskOption{"--am", true},
    TaskOption{"--wann", true},      TaskOption{"--kalender", true},
};

// Both views point into argv, which outlives the whole command-line check.
struct Task {
    std::string_view name;
    std::string_view value;
};

// The task named by an argument, "--am" as well as "--am=05.03.2024".
const TaskOption *taskOptionOf(std::string_view argument) {
    // Without '=' the name is the whole argument, since substr(0, npos) takes all of it. For
    // "--heute=1" the name is "--heute", but 7 differs from 9 and the option takes no value, so
    // there is no match and the argument is later refused as unknown.
    const std::string_view name = argument.substr(0, argument.find('='));
    for (const TaskOption &option : taskOptions)
        if (option.name == name && (option.takesValue || name.size() == argument.size()))
            return &option;
    return nullptr;
}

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
    // Anything shorter than two characters or without a leading dash names no Qt option; this also
    // lets a lone "-" through to the caller's own check.
    if (argument.size() < 2 || argument[0] != '-')
        return nullptr;
    // "-style" and "--style" both become "style".
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    const auto equals = argument.find('=');
    // Set whether or not a name matches; the caller reads it only on a match.
    valueAttached = equals != std::string_view::npos;
    const std::string_view name = argument.substr(0, equals);
    for (const QtOption &option : qtOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

// Writes exactly the view's bytes, so no terminator is needed and UTF-8 text such as the German
// quotes passes through unchanged.
void write(std::FILE *stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

CommandLineAnswer end(int exitCode) { return {NextStep::End, exitCode}; }

// An answer that did not reach the terminal (a full disk, a closed pipe) is no success.
CommandLineAnswer answer(std::string_view text) {
    write(stdout, text);
    // fflush fails when buffered output could not reach the stream, which turns an otherwise
    // successful answer into exit code 1.
    return end(std::fflush(stdout) == 0 ? 0 : 1);
}

// Prints "dorun: " followed by the reason and the argument in German quotes, then a pointer to
// --help, all on standard error.
CommandLineAnswer refuse(std::string_view what, std::string_view argument) {
    write(stderr, "dorun: ");
    write(stderr, what);
    write(stderr, " „");
    write(stderr, argument);
    write(stderr, "“\nMehr mit „dorun --help“.\n");
    return end(exitUsage);
}

// The exit codes of the print and calendar functions become the process's exit code unchanged;
// only "--erinnern" reaches the last line.
CommandLineAnswer runTask(const Task &task) {
    if (task.name == "--heute")
        return end(PrintTodaysCounts());
    if (task.name == "--am")
        return end(PrintCountsOn(task.value));
    if (task.name == "--wann")
        return end(PrintDatesOfCount(task.value));
    if (task.name == "--kalender")
        return end(WriteCalendarTo(task.value));
    return {NextStep::LoginReminder, 0};
}

} // namespace

CommandLineAnswer AnswerCommandLine(int argc, char *argv[]) {
    std::optional<Task> task;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // "--" ends the options, as with getopt; what follows is an operand, and the program
        // takes none.
        if (argument == "--") {
            // A "--" at the end is accepted; anything after it is refused, naming the first such
            // argument.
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
        if (const TaskOption *option = taskOptionOf(argument)) {
            // A second task is refused even when it repeats the first, as in "--heute --heute".
            if (task)
                return refuse("nur eine Aufgabe auf einmal, nicht auch", option->name);
            task = Task{option->name, {}};
            if (!option->takesValue)
                continue;
            // "--am=05.03.2024" yields "05.03.2024", "--am 05.03.2024" consumes the next argument,
            // and "--am=" passes on an empty value.
            if (const auto equals = argument.find('='); equals != std::string_view::npos)
                task->value = argument.substr(equals + 1);
            else if (i + 1 < argc)
                task->value = argv[++i];
            else
                return refuse("fehlender Wert für", option->name);
            continue;
        }
        // Accepted here without effect; WithoutStartupReminder reads it again in the window
        // program.
        if (argument == ui::WithoutStartupReminderOption)
            continue;
        bool valueAttached = false;
        if (const QtOption *option = qtOptionOf(argument, valueAttached)) {
            // The next argument is skipped unchecked as the option's value, as in "-style fusion".
            // If the option comes last, i passes argc and the loop ends.
            if (option->takesValue && !valueAttached)
                ++i;
            continue;
        }
        // A lone "-" is an operand (standard input, by custom), not an option.
        if (argument.starts_with('-') && argument != "-")
            return refuse("unbekannte Option", argument);
        return refuse("unerwartetes Argument", argument);
    }
    // A task runs only once every argument has been accepted, so a refusal never follows partial
    // output.
    if (task)
        return runTask(*task);
    return {NextStep::Windows, 0};
}

// Only an argument equal to the option's exact text counts; a form with "=value" is not
// recognised.
bool WithoutStartupReminder(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == ui::WithoutStartupReminderOption)
            return true;
    return false;
}

} // namespace dorun
