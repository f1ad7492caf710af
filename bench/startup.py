# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Start-up and idle cost of dorun side by side with a minimal Qt Widgets program.

A third program marks what Qt alone costs for dorun's windows: bench_designed_windows builds
the forms of dorun's four windows with Qt's own widget classes and none of dorun's code, in
dorun's order, and shows the first. What dorun costs above it is dorun's own; what it costs
above the minimal program is Qt's for the windows as they are designed.

Both programs run on a private X screen (Xvfb and openbox, from the e2e harness) with the xcb
platform. Measured:

- Wall time from launch to the first mapped window, taken from the X server's MapNotify event
  (no polling), and peak memory (maximum resident set) and CPU time of the whole run from
  wait4(). The two programs are started in turn, minimal, dorun, minimal, dorun, ..., so that a
  machine whose load drifts favours neither (the designed windows in between); reported are
  the medians and the median of the run-by-run ratios.
- Instructions of one whole run (launch, first window, Escape, end) under callgrind, which
  counts the same on a busy machine as on an idle one (give or take the timer ticks of a slower
  run), also for the minimal program showing the four fonts of dorun's main window; and where
  the instructions go, function by function, in the three programs.
- dorun --erinnern, as run at login, with the reminder on and nothing due: CPU time, wall time
  and peak memory of each run, and the windows the X server mapped meanwhile (none).
- The answers on the terminal, dorun --version, --heute, --am and --wann: CPU time, wall time
  and peak memory of each run, and the windows mapped and files made meanwhile (none).
- Idle: CPU time of every thread (/proc/PID/task/*/schedstat, in ns; /proc/PID/stat counts in
  10 ms ticks, too coarse for the goals, and is given alongside) over a window of --idle-seconds
  (60 by default) once the windows have settled, as a share of one core. Measured at the same
  time for the minimal program, for dorun with its main window shown, and for dorun with the
  main window hidden behind the calculator.

The results go to the terminal and, as a small Markdown table together with the Google
Benchmark figures given by --benchmarks, to --results.

    /usr/bin/python3 bench/startup.py --build build [--runs 20] [--idle-seconds 60]
        [--no-callgrind] [--no-idle] [--benchmarks a.json ...] [--results build/bench-results.md]
"""

import argparse
import datetime
import json
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from harness.desktop import Desktop  # noqa: E402
from harness.processes import stop_process  # noqa: E402
from harness.waiting import WAIT_SECONDS, HarnessError, wait_until  # noqa: E402

# A household with a wedding date, so that dorun starts without a warning box.
SETTINGS = """[Namen]
Name1=Anna
Datum1=01.02.1960
[Hochzeit]
Datum=01.01.2000
Warnen=0
"""

# The reminder at login switched on, with nothing ever due (a negative lead): dorun --erinnern
# reads the file, computes what is due and ends.
REMINDER_SETTINGS = SETTINGS.replace("Warnen=0\n", "Warnen=1\nVoraus=-1\n")

# The goals, as ratios dorun / minimal, and as shares of one core for the idle program.
GOAL_TIME = 1.05
GOAL_MEMORY = 1.10
GOAL_INSTRUCTIONS = 1.25
GOAL_IDLE_SHOWN = 0.05  # % of a core
GOAL_IDLE_HIDDEN = 0.02
# dorun --erinnern with nothing due: CPU time of the whole process.
GOAL_REMINDER_CPU_MS = 50
# The answers on the terminal: CPU time of the whole process.
GOAL_TERMINAL_CPU_MS = 20
TERMINAL_TASKS = (("--version",), ("--heute",), ("--am", "05.03.2024"), ("--wann", "20000"))
# In process, CPU time per call.
GOAL_IN_PROCESS_MS = 1.0
# Settings files of 16 MiB: reload and save together, CPU time; and the most heap either takes
# above what the program held before, as a multiple of the file's size (files of 1 MiB and more,
# where the file's size and not the program's own outweighs the rest).
GOAL_BIG_FILE_MS = 1000.0
GOAL_BIG_FILE_HEAP = 4.0

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


# ----- one program run ----------------------------------------------------------------------


def windows_of(desktop, pid):
    """Visible top-level windows of the process, by X window id."""
    out = desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check=False)
    return out.split()


def wait_for_window(desktop, process, timeout):
    def find():
        if process.poll() is not None:
            raise HarnessError(f"{process.args[0]} ended ({process.returncode}) "
                                       "before it showed a window")
        found = windows_of(desktop, process.pid)
        return found[0] if found else None
    return wait_until(find, f"a window of process {process.pid}", timeout=timeout)


def reap(process, timeout):
    """Waits for the end of the process; its resource usage, or None if it had to be killed."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pid, _, usage = os.wait4(process.pid, os.WNOHANG)
        if pid == process.pid:
            process.returncode = 0  # reaped here: Popen must not wait for it again
            return usage
        time.sleep(0.01)
    stop_process(process)
    return None


def end_by_escape(desktop, wid):
    desktop.run(["xdotool", "windowactivate", "--sync", wid, "key", "Escape"], check=False)


def timed_run(desktop, watcher, program, env):
    """Launch to mapped window (s), peak memory (KiB) and CPU time (s) of one whole run."""
    started = time.monotonic()
    process = desktop.spawn([program], env=env)
    try:
        wid = wait_for_window(desktop, process, WAIT_SECONDS)
        mapped = wait_until(lambda: watcher.first_map_after(started),
                                    "the X server's report of the mapped window")
        end_by_escape(desktop, wid)
        usage = reap(process, WAIT_SECONDS)
        if usage is None:
            raise HarnessError(f"{program} did not end on Escape")
        return (mapped - started, usage.ru_maxrss, usage.ru_utime + usage.ru_stime)
    finally:
        if process.returncode is None:
            stop_process(process)


def run_alone(argv, env):
    """(wall time s, peak memory KiB, CPU time s) of one run of a program that ends by itself
    with 0. It is started with nothing of Python's run between fork and exec (no preexec_fn,
    so vfork), so that the CPU time wait4() reports is the program's alone: a fork of this
    interpreter that runs Python code before the exec adds about 8 ms of its own. The peak
    memory is a ceiling: Linux carries the starting process's high-water mark (this
    interpreter's) across the exec."""
    started = time.monotonic()
    process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise HarnessError(f"{' '.join(argv)} ended with {process.returncode}")
    return time.monotonic() - started, usage.ru_maxrss, usage.ru_utime + usage.ru_stime


def reminder_runs(desktop, watcher, dorun, env, runs):
    """dorun --erinnern with nothing due, run after run: (wall time s, peak memory KiB, CPU
    time s) of each, and the number of windows the X server mapped meanwhile (none, if
    sound)."""
    first = time.monotonic()
    figures = [run_alone([dorun, "--erinnern"], env) for _ in range(runs)]
    return figures, len(watcher.top_level_maps(first))


def terminal_runs(desktop, watcher, dorun, env, home, runs):
    """Each answer on the terminal, run after run: {task: [(wall time s, peak memory KiB, CPU
    time s)]}, the windows the X server mapped meanwhile and the files made in the home folder
    (none of either, if sound)."""
    first = time.monotonic()
    before = sorted(home.rglob("*"))
    figures = {task: [run_alone([dorun, *task], env) for _ in range(runs)]
               for task in TERMINAL_TASKS}
    made = len(set(home.rglob("*")) - set(before))
    return figures, len(watcher.top_level_maps(first)), made


def callgrind_terminal(desktop, dorun, env, folder):
    """Instructions of one run of each answer on the terminal."""
    return {task: callgrind_reminder(desktop, dorun, env,
                                     folder / f"callgrind.dorun{task[0]}.out", task)
            for task in TERMINAL_TASKS}


def callgrind_total(out):
    for line in out.read_text().splitlines():
        if line.startswith(("summary:", "totals:")):
            return int(line.split()[1])
    raise HarnessError(f"no instruction count in {out}")


def callgrind_reminder(desktop, dorun, env, out, task=("--erinnern",)):
    """Instructions of one dorun --erinnern with nothing due (or of another task that ends by
    itself)."""
    process = desktop.spawn(["valgrind", "--tool=callgrind", "--trace-children=yes",
                             f"--callgrind-out-file={out}", dorun, *task], env=env)
    try:
        process.wait(timeout=300)
    finally:
        stop_process(process)
    return callgrind_total(out)


def callgrind_run(desktop, argv, env, out):
    process = desktop.spawn(["valgrind", "--tool=callgrind", "--trace-children=yes",
                             f"--callgrind-out-file={out}", *argv], env=env)
    try:
        # Under valgrind the program is the valgrind process itself; dorun's hand-over to the
        # program with the windows replaces it (exec, the same process), which valgrind follows.
        wid = wait_for_window(desktop, process, 300)
        end_by_escape(desktop, wid)
        process.wait(timeout=300)
    finally:
        stop_process(process)
    return callgrind_total(out)


# Where the instructions of a run go: Qt's and the libraries' functions that make the floor of
# a Qt program's first window, and the program's own steps. Inclusive counts (the function and
# everything it calls) and how often it was called; the rows overlap.
PROFILE_ROWS = (
    ("dynamic linking and relocation (ld.so)", "_dl_start"),
    ("QApplication constructor", "QApplication::QApplication(int&, char**, int)"),
    ("fontconfig start: configuration files, font caches", "FcInitLoadConfigAndFonts"),
    ("Qt's font list (with fontconfig's start where Qt makes it)",
     "QFontconfigDatabase::populateFontDatabase()"),
    ("font engines loaded: one per family, size and weight",
     "QFontDatabasePrivate::loadEngine(int, QFontDef const&, QtFontFamily*, QtFontFoundry*, "
     "QtFontStyle*, QtFontSize*)"),
    ("  of that: fontconfig's rendering settings, once per engine",
     "QFontconfigDatabase::setupFontEngine(QFontEngineFT*, QFontDef const&) const"),
    ("fontconfig substitutes for a family not installed",
     "QFontconfigDatabase::fallbacksForFamily(QString const&, QFont::Style, QFont::StyleHint, "
     "QChar::Script) const"),
    ("texts shaped (HarfBuzz)", "hb_shape_full"),
    ("glyphs loaded and hinted (FreeType)", "FT_Load_Glyph"),
    ("dorun: the four windows built", "dorun::ui::Program::Program(dorun::MessageBoxes&, "
     "std::filesystem::__cxx11::path, bool)"),
    ("dorun: the main window shown", "dorun::ui::Program::ShowMainWindow()"),
    ("event loop: first paint, Escape", "QApplication::exec()"),
    ("QApplication destructor", "QApplication::~QApplication()"),
)


def profile_of(path):
    """{function: (inclusive instructions, calls)} from a callgrind output file (one thread of
    a function's recursion counted once per call site)."""
    names = {}
    inclusive, calls = {}, {}
    function = callee = None
    pending_calls = None

    def name(text):
        number, _, given = text.partition(") ")
        if given:
            names[number] = given
            return given
        return names.get(number.rstrip(")"), text)

    for line in Path(path).read_text(errors="replace").splitlines():
        if line.startswith("fn="):
            function = name(line[3:])
            inclusive.setdefault(function, 0)
        elif line.startswith("cfn="):
            callee = name(line[4:])
        elif line.startswith("calls="):
            pending_calls = int(line[6:].split()[0])
        elif line[:1].isdigit() or line[:1] in "+-*":
            fields = line.split()
            if len(fields) < 2 or function is None:
                continue
            cost = int(fields[1])
            if pending_calls is not None:
                if callee != function:
                    inclusive[function] = inclusive.get(function, 0) + cost
                calls[callee] = calls.get(callee, 0) + pending_calls
                pending_calls = None
            else:
                inclusive[function] = inclusive.get(function, 0) + cost
    return {f: (inclusive.get(f, 0), calls.get(f, 0)) for f in set(inclusive) | set(calls)}


def profile_rows(paths):
    """For each row of PROFILE_ROWS, (label, [(instructions, calls) of each profile in paths])."""
    profiles = [profile_of(path) for path in paths]
    return [(label, [profile.get(function, (0, 0)) for profile in profiles])
            for label, function in PROFILE_ROWS]


# ----- idle -------------------------------------------------------------------------------


def cpu_of(pid):
    """(ns on a CPU summed over the live threads, user+system ticks of /proc/PID/stat)."""
    ns = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            ns += int((task / "schedstat").read_text().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    stat = Path(f"/proc/{pid}/stat").read_text()
    fields = stat[stat.rindex(")") + 2:].split()
    return ns, int(fields[11]) + int(fields[12])


def idle_measure(desktop, minimal, designed, dorun, env, seconds):
    """Share of one core each program uses while it sits on the screen, all measured at once."""
    processes = {}
    bus = None
    try:
        # dorun runs once per session bus: the second copy gets a bus of its own.
        bus = desktop.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                            stdout=subprocess.PIPE)
        own_bus = {**env, "DBUS_SESSION_BUS_ADDRESS": bus.stdout.readline().decode().strip()}
        bus.stdout.close()
        for name, program, program_env in (("minimal", minimal, env),
                                           ("designed", designed, env),
                                           ("dorun shown", dorun, env),
                                           ("dorun hidden", dorun, own_bus)):
            processes[name] = desktop.spawn([program], env=program_env)
        windows = {name: wait_for_window(desktop, p, WAIT_SECONDS)
                   for name, p in processes.items()}
        # Side by side rather than stacked in the centre of the screen.
        for left, name in ((0, "minimal"), (300, "dorun shown"), (600, "designed")):
            desktop.run(["xdotool", "windowmove", "--sync", windows[name], str(left), "0"],
                        check=False)
        # "Individuell" (the button after the focused one): the main window hides, the
        # calculator comes in front.
        desktop.run(["xdotool", "windowactivate", "--sync", windows["dorun hidden"], "key",
                     "Tab", "space"])
        wait_until(
            lambda: windows["dorun hidden"] not in windows_of(
                desktop, processes["dorun hidden"].pid)
            and windows_of(desktop, processes["dorun hidden"].pid),
            "the calculator in place of the main window")
        time.sleep(3)  # the first paints and the window manager's replies are over
        before = {name: cpu_of(p.pid) for name, p in processes.items()}
        time.sleep(seconds)
        after = {name: cpu_of(p.pid) for name, p in processes.items()}
        for name, p in processes.items():
            if p.poll() is not None:
                raise HarnessError(f"{name} ended during the idle measurement")
        result = {}
        for name in processes:
            ns = after[name][0] - before[name][0]
            ticks = after[name][1] - before[name][1]
            result[name] = {"cpu_ms": ns / 1e6, "ticks": ticks,
                            "percent": 100 * ns / 1e9 / seconds}
        return result
    finally:
        for p in processes.values():
            stop_process(p)
        if bus is not None:
            stop_process(bus)


# ----- report -----------------------------------------------------------------------------


def ratio_text(value):
    # Three places: a ratio just above a goal must not print as the goal itself.
    return f"{value:.3f}×" if value is not None else "–"


def duration_text(ms):
    if ms >= 1:
        return f"{ms:.2f} ms"
    if ms >= 0.001:
        return f"{ms * 1000:.1f} µs"
    return f"{ms * 1e6:.0f} ns"


def goal_text(met, goal):
    return f"{goal} ({'met' if met else 'not met'})"


def benchmark_rows(paths):
    rows = []
    for path in paths:
        data = json.loads(Path(path).read_text())
        for case in data["benchmarks"]:
            if case.get("run_type", "iteration") != "iteration":
                continue
            unit = case.get("time_unit", "ns")
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[unit]
            rows.append((case["name"], case["cpu_time"] * scale, case["real_time"] * scale,
                         case.get("peak_heap_MiB"), case.get("peak_heap_per_file_size")))
    return rows


def file_size_lines(rows):
    """The table of the reloads and saves of settings files by size (bench_household's
    BM_ReadHaushalt<filling>/<bytes> and BM_WriteSettings<filling>/<bytes>)."""
    lines = ["", "| Settings file (Google Benchmark) | size | CPU time | per MiB | most heap above "
             "the start | × file size | goal |", "|---|---:|---:|---:|---:|---:|---|"]
    by_filling = {}
    for name, cpu_ms, _, heap_mib, per_size in rows:
        operation, size = name.split("/")
        size = int(size)
        filling = operation.replace("BM_ReadHaushalt", "").replace("BM_WriteSettings", "")
        by_filling.setdefault((filling, size), {})[operation.startswith("BM_Write")] = cpu_ms
        goal = ""
        if size >= 1 << 20:
            goal = goal_text(per_size < GOAL_BIG_FILE_HEAP, f"heap < {GOAL_BIG_FILE_HEAP:g}× size")
        size_text = f"{size / (1 << 20):.0f} MiB" if size >= 1 << 20 else f"{size / 1024:.0f} KiB"
        lines.append(f"| {operation} | {size_text} | {duration_text(cpu_ms)} | "
                     f"{duration_text(cpu_ms / (size / (1 << 20)))} | {heap_mib:.2f} MiB | "
                     f"{per_size:.2f}× | {goal} |")
    for (filling, size), cpu in sorted(by_filling.items()):
        if size > 8 << 20 and len(cpu) == 2:
            total = cpu[False] + cpu[True]
            lines.append(f"| reload + save, {filling} | {size / (1 << 20):.0f} MiB | "
                         f"{duration_text(total)} | | | | "
                         f"{goal_text(total < GOAL_BIG_FILE_MS, f'< {GOAL_BIG_FILE_MS:g} ms CPU')} |")
    return lines


def git_commit():
    try:
        return subprocess.run(["git", "-C", str(Path(__file__).resolve().parent), "rev-parse",
                               "--short", "HEAD"], capture_output=True, text=True,
                              check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def round_medians(rounds, measure, scale):
    """Medians of one measure (index into a run's figures) for each program of the rounds, and
    the medians of the round-by-round ratios dorun / minimal and dorun / designed windows."""
    values = [statistics.median(r[k][measure] for r in rounds) * scale for k in range(3)]
    ratios = [statistics.median(r[2][measure] / r[k][measure] for r in rounds) for k in (0, 1)]
    return values, ratios


def report(args, rounds, instructions, idle, benchmarks, profile, reminder=None,
           terminal=None):
    lines = []
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    lines.append("# dorun against a minimal Qt Widgets program")
    lines.append("")
    lines.append(f"{now}, commit {git_commit()}, load average (1 min) at the start "
                 f"{args.load_at_start:.2f} and at the end {os.getloadavg()[0]:.2f}; xcb on Xvfb "
                 "with openbox. \"Four windows in Qt alone\": dorun's four forms built with Qt's "
                 "own widget classes and nothing of dorun's code (bench/designed_windows.cpp).")
    lines.append("")
    lines.append("| Measure | minimal | four windows in Qt alone | dorun | dorun / minimal | goal "
                 "| dorun / four windows in Qt alone |")
    lines.append("|---|---:|---:|---:|---:|---|---:|")
    if rounds:
        n = len(rounds)
        for what, measure, scale, unit, goal in (
                (f"launch to mapped window, median of {n}", 0, 1000, "ms", GOAL_TIME),
                (f"peak memory (max RSS), median of {n}", 1, 1 / 1024, "MiB", GOAL_MEMORY),
                (f"CPU time of a whole run, median of {n}", 2, 1000, "ms", None)):
            values, (to_minimal, to_designed) = round_medians(rounds, measure, scale)
            goal_cell = goal_text(to_minimal <= goal, f"≤ {goal:.2f}×") if goal else ""
            lines.append(f"| {what} | " + " | ".join(f"{v:.1f} {unit}" for v in values) +
                         f" | {ratio_text(to_minimal)} | {goal_cell} | {ratio_text(to_designed)} |")
    if reminder:
        figures, mapped, reminder_instructions = reminder
        n = len(figures)
        cpu_ms = statistics.median(f[2] for f in figures) * 1000
        wall_ms = statistics.median(f[0] for f in figures) * 1000
        memory = statistics.median(f[1] for f in figures) / 1024
        plain = (f" | {cpu_ms / (statistics.median(r[2][2] for r in rounds) * 1000):.3f}× "
                 "of a plain start" if rounds else " | ")
        lines.append(f"| dorun --erinnern, nothing due: CPU time, median of {n} (wall time, peak "
                     f"memory; windows mapped) | | | {cpu_ms:.1f} ms ({wall_ms:.1f} ms, "
                     f"{memory:.1f} MiB; {mapped}){plain} | "
                     f"{goal_text(cpu_ms <= GOAL_REMINDER_CPU_MS and mapped == 0, f'≤ {GOAL_REMINDER_CPU_MS} ms CPU, no window')} | |")
        if reminder_instructions:
            beside = (f"{reminder_instructions / instructions[2]:.3f}× of a plain start"
                      if instructions else "")
            lines.append(f"| the same, instructions (callgrind) | | | "
                         f"{reminder_instructions / 1e6:.1f} M | {beside} | | |")
    if terminal:
        figures, mapped, made, instructions_of = terminal
        for task, runs in figures.items():
            cpu_ms = statistics.median(f[2] for f in runs) * 1000
            wall_ms = statistics.median(f[0] for f in runs) * 1000
            memory = statistics.median(f[1] for f in runs) / 1024
            goal = goal_text(cpu_ms <= GOAL_TERMINAL_CPU_MS and mapped == 0 and made == 0,
                             f"≤ {GOAL_TERMINAL_CPU_MS} ms CPU, no window, no file")
            lines.append(f"| dorun {' '.join(task)}: CPU time, median of {len(runs)} (wall "
                         f"time, peak memory; windows mapped, files made by all of them) | | | "
                         f"{cpu_ms:.1f} ms ({wall_ms:.1f} ms, {memory:.1f} MiB; {mapped}, "
                         f"{made}) | | {goal} | |")
            if instructions_of:
                lines.append(f"| the same, instructions (callgrind) | | | "
                             f"{instructions_of[task] / 1e6:.2f} M | | | |")
    if instructions:
        i_min, i_designed, i_dor, i_fonts = instructions
        i_ratio = i_dor / i_min
        lines.append(f"| instructions of a whole run (callgrind) | {i_min / 1e6:.1f} M | "
                     f"{i_designed / 1e6:.1f} M | {i_dor / 1e6:.1f} M | {ratio_text(i_ratio)} | "
                     f"{goal_text(i_ratio <= GOAL_INSTRUCTIONS, f'≤ {GOAL_INSTRUCTIONS:.2f}×')} | "
                     f"{ratio_text(i_dor / i_designed)} |")
        lines.append(f"| the same, minimal with the main window's four fonts | "
                     f"{i_fonts / 1e6:.1f} M | | | {ratio_text(i_dor / i_fonts)} (minimal: "
                     f"{ratio_text(i_fonts / i_min)}) | | |")
    if idle:
        base = idle["minimal"]
        for name, floor, goal, what in (
                ("dorun shown", idle["designed"], GOAL_IDLE_SHOWN, "main window shown"),
                ("dorun hidden", None, GOAL_IDLE_HIDDEN,
                 "main window hidden behind the calculator")):
            r = idle[name]
            floor_cell = f"{floor['cpu_ms']:.1f} ms ({floor['ticks']})" if floor else ""
            to_floor = ratio_text(r["cpu_ms"] / floor["cpu_ms"]) if floor else ""
            lines.append(
                f"| idle, {what}: CPU in {args.idle_seconds} s (stat ticks) | "
                f"{base['cpu_ms']:.1f} ms ({base['ticks']}) | {floor_cell} | {r['cpu_ms']:.1f} ms "
                f"({r['ticks']}) | {r['percent']:.3f} % of a core | "
                f"{goal_text(r['percent'] <= goal, f'≤ {goal:.2f} %')} | {to_floor} |")
    lines.append("")
    lines.append("Wall times and memory: the programs started in turn (minimal, four windows "
                 "in Qt alone, dorun, minimal, ...) after one warm-up run each; a ratio is the "
                 "median of the round-by-round ratios. Other work on the machine moves wall "
                 "times, not instruction counts. Idle: the programs side by side (the four "
                 "windows in Qt alone with the design's timers), CPU of all threads from "
                 "/proc/PID/task/*/schedstat once they had settled (/proc/PID/stat ticks of 10 "
                 "ms in brackets); the X server's work is not counted. dorun answers on the "
                 "terminal itself, without Qt, and hands the windows and the reminder to "
                 "dorun-fenster in the same process (exec): times and memory are of both, "
                 "callgrind's instructions of dorun-fenster alone (valgrind starts its count "
                 "anew at the exec; dorun's own part is about that of --version). The answers "
                 "on the terminal and --erinnern are started without a step of Python's before "
                 "the exec, which would add its CPU time to theirs; their peak memory is a "
                 "ceiling, the starting interpreter's high-water mark carried across the exec.")
    if profile:
        lines.append("")
        lines.append("| Where the instructions go (callgrind, inclusive; calls) | minimal | "
                     "four windows in Qt alone | dorun | dorun − minimal | dorun − four windows "
                     "in Qt alone |")
        lines.append("|---|---:|---:|---:|---:|---:|")
        for label, figures in profile:
            (m_ir, _), (q_ir, _), (d_ir, _) = figures
            lines.append(f"| {label} | " +
                         " | ".join(f"{ir / 1e6:.1f} M ({calls})" for ir, calls in figures) +
                         f" | {(d_ir - m_ir) / 1e6:+.1f} M | {(d_ir - q_ir) / 1e6:+.1f} M |")
    sized = [row for row in benchmarks if row[3] is not None]
    benchmarks = [row for row in benchmarks if row[3] is None]
    if benchmarks:
        lines.append("")
        lines.append("| In process (Google Benchmark) | CPU time per iteration | "
                     "wall time per iteration | goal |")
        lines.append("|---|---:|---:|---|")
        for name, cpu_ms, real_ms, _, _ in benchmarks:
            goal = ""
            if name.startswith(("BM_CalculatorEnter", "BM_WriteSettings")):
                goal = goal_text(cpu_ms < GOAL_IN_PROCESS_MS, f"< {GOAL_IN_PROCESS_MS:g} ms CPU")
            lines.append(f"| {name} | {duration_text(cpu_ms)} | {duration_text(real_ms)} | "
                         f"{goal} |")
    if sized:
        lines += file_size_lines(sized)
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build", type=Path)
    parser.add_argument("--runs", default=20, type=int)
    parser.add_argument("--idle-seconds", default=60, type=int)
    parser.add_argument("--no-callgrind", action="store_true")
    parser.add_argument("--no-idle", action="store_true")
    parser.add_argument("--benchmarks", nargs="*", default=[], type=Path,
                        help="Google Benchmark JSON results to add to the table")
    parser.add_argument("--results", type=Path, help="where to write the Markdown table")
    args = parser.parse_args()
    args.load_at_start = os.getloadavg()[0]

    minimal = str(args.build / "bench" / "bench_minimal_qt")
    designed = str(args.build / "bench" / "bench_designed_windows")
    dorun = str(args.build / "src" / "dorun")
    programs = (minimal, designed, dorun)
    desktop = Desktop().start()
    try:
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb")
        config = desktop.folder / "config"
        (config / "dorun").mkdir(parents=True)
        (config / "dorun" / "DORUN.INI").write_text(SETTINGS)
        env["XDG_CONFIG_HOME"] = str(config)
        # The calendar file the program keeps goes to the desktop's folder too.
        env["XDG_DATA_HOME"] = str(desktop.folder / "data")
        # The X server's MapNotify events, recorded by the desktop.
        watcher = desktop.events

        # Warm the caches (fontconfig, the page cache) for each before anything counts.
        for program in programs:
            timed_run(desktop, watcher, program, env)
        rounds = []
        for i in range(args.runs):
            runs = tuple(timed_run(desktop, watcher, program, env) for program in programs)
            rounds.append(runs)
            print(f"round {i + 1:2}: " + ", ".join(
                f"{Path(program).name} {run[0] * 1000:6.1f} ms {run[1] / 1024:5.1f} MiB"
                for program, run in zip(programs, runs)), flush=True)

        reminder_env = dict(env)
        reminder_config = desktop.folder / "reminder-config"
        (reminder_config / "dorun").mkdir(parents=True)
        (reminder_config / "dorun" / "DORUN.INI").write_text(REMINDER_SETTINGS)
        reminder_env.update(XDG_CONFIG_HOME=str(reminder_config),
                            XDG_STATE_HOME=str(desktop.folder / "reminder-state"))
        reminder = reminder_runs(desktop, watcher, dorun, reminder_env, args.runs)
        reminder += (None if args.no_callgrind else callgrind_reminder(
            desktop, dorun, reminder_env, args.build / "bench" / "callgrind.dorun-erinnern.out"),)
        print("dorun --erinnern, nothing due: CPU {:.1f} ms (median of {}), {} windows "
              "mapped".format(statistics.median(f[2] for f in reminder[0]) * 1000, args.runs,
                              reminder[1]), flush=True)

        terminal_home = desktop.folder / "terminal-home"
        terminal_home.mkdir()
        terminal_env = dict(env, HOME=str(terminal_home),
                            XDG_DATA_HOME=str(terminal_home / ".local" / "share"),
                            XDG_STATE_HOME=str(terminal_home / ".local" / "state"))
        terminal = terminal_runs(desktop, watcher, dorun, terminal_env, terminal_home, args.runs)
        terminal += (None if args.no_callgrind else callgrind_terminal(
            desktop, dorun, terminal_env, args.build / "bench"),)
        for task, runs in terminal[0].items():
            print("dorun {}: CPU {:.1f} ms (median of {})".format(
                " ".join(task), statistics.median(f[2] for f in runs) * 1000, args.runs),
                flush=True)
        print(f"terminal answers: {terminal[1]} windows mapped, {terminal[2]} files made",
              flush=True)

        instructions = profile = None
        if not args.no_callgrind:
            profiles = args.build / "bench"
            outs = [profiles / f"callgrind.{name}.out" for name in ("minimal", "designed", "dorun")]
            instructions = tuple(callgrind_run(desktop, [program], env, out)
                                 for program, out in zip(programs, outs))
            instructions += (callgrind_run(desktop, [minimal, "--fonts"], env,
                                           profiles / "callgrind.minimal-fonts.out"),)
            profile = profile_rows(outs)
            print("callgrind: minimal {:.1f} M, four windows in Qt alone {:.1f} M, dorun {:.1f} M, "
                  "minimal with four fonts {:.1f} M instructions (profiles in {})".format(
                      *(i / 1e6 for i in instructions), profiles), flush=True)

        idle = None
        if not args.no_idle:
            print(f"idle: {args.idle_seconds} s ...", flush=True)
            idle = idle_measure(desktop, minimal, designed, dorun, env, args.idle_seconds)
    finally:
        desktop.close()

    text = report(args, rounds, instructions, idle, benchmark_rows(args.benchmarks), profile,
                  reminder, terminal)
    print()
    print(text)
    if args.results:
        args.results.write_text(text)
        print(f"written to {args.results}")


if __name__ == "__main__":
    main()
