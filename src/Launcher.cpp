// SPDX-FileCopyrightText: 2026 Dorun-Projekt
// SPDX-License-Identifier: GPL-3.0-or-later

// dorun as the user starts it: answers on the terminal what needs no window, without loading
// Qt, and hands everything else to the program with the windows.
#include "CommandLine.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Where the program with the windows lies, relative to this program's own folder; fixed when it
// is built (the install's folders, mirrored in the build tree), never taken from outside.
constexpr const char *windowProgram = DORUN_WINDOW_PROGRAM;

int cannotStart(const fs::path &program, int error) {
    // The system's reason in the user's language.
    std::setlocale(LC_MESSAGES, "");
    std::fprintf(stderr, "dorun: Kann %s nicht starten: %s\n", program.c_str(),
                 std::strerror(error));
    return 1;
}

// Replaces this process by the program with the windows, with the same arguments; returns only
// when that cannot be done, with the exit code after saying why.
int handOverToWindowProgram(char *argv[]) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return cannotStart(windowProgram, error.value());
    const fs::path program = (self.parent_path() / windowProgram).lexically_normal();
    ::execv(program.c_str(), argv);
    return cannotStart(program, errno);
}

} // namespace

int main(int argc, char *argv[]) {
    const dorun::CommandLineAnswer answer = dorun::AnswerCommandLine(argc, argv);
    if (answer.next == dorun::NextStep::End)
        return answer.exitCode;
    return handOverToWindowProgram(argv);
}
