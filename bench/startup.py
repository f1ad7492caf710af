# SPDX-FileCopyrightText: 2026 Dorun-Projekt
# SPDX-License-Identifier: GPL-3.0-or-later

"""Start-up of dorun side by side with a minimal Qt Widgets program.

Each run starts the program on a private X screen (Xvfb and openbox, from the e2e harness),
waits until its first window is mapped, presses Escape and waits for the end. Reported per
program: launch-to-window wall time (median of the runs), peak memory (/usr/bin/time), and
instructions of one whole run under callgrind; then the ratios dorun / minimal.

    /usr/bin/python3 bench/startup.py --build build [--runs 20] [--no-callgrind]
"""

import argparse
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
import harness  # noqa: E402

# A household with a wedding date, so that dorun starts without a warning box.
SETTINGS = """[Namen]
Name1=Anna
Datum1=01.02.1960
[Hochzeit]
Datum=01.01.2000
Warnen=0
"""


def first_window(desktop, pid, timeout):
    """The first mapped window of the process or of a child (under /usr/bin/time)."""
    def find():
        for candidate in [pid, *harness.descendants(pid)]:
            out = desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(candidate)],
                              check=False).split()
            if out:
                return out[0]
        return None
    return harness.wait_until(find, f"a window of process {pid}", timeout=timeout)


def one_run(desktop, argv, env, timeout=harness.WAIT_SECONDS):
    """Seconds from launch to the first mapped window; the program is then ended."""
    started = time.monotonic()
    process = desktop.spawn(argv, env=env)
    try:
        wid = first_window(desktop, process.pid, timeout)
        mapped = time.monotonic() - started
        desktop.run(["xdotool", "windowactivate", "--sync", wid, "key", "Escape"], check=False)
        process.wait(timeout=timeout)
        return mapped
    finally:
        harness.stop_process(process)


def measure(desktop, name, program, env, runs, callgrind):
    folder = Path(tempfile.mkdtemp(dir=desktop.folder))
    one_run(desktop, [program], env)  # warm the caches
    times = [one_run(desktop, [program], env) for _ in range(runs)]

    rss_file = folder / "rss"
    one_run(desktop, ["/usr/bin/time", "-f", "%M", "-o", str(rss_file), program], env)
    peak_kib = int(rss_file.read_text().split()[-1])

    instructions = None
    if callgrind:
        out = folder / "callgrind.out"
        one_run(desktop, ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                          program], env, timeout=300)
        for line in out.read_text().splitlines():
            if line.startswith(("summary:", "totals:")):
                instructions = int(line.split()[1])
    result = {"name": name, "ms": 1000 * statistics.median(times), "peak_mib": peak_kib / 1024,
              "instructions": instructions}
    print(f"{name:8} launch to window {result['ms']:7.1f} ms (median of {runs}), "
          f"peak {result['peak_mib']:5.1f} MiB"
          + (f", {instructions / 1e6:7.1f} M instructions" if instructions else ""))
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build", type=Path)
    parser.add_argument("--runs", default=20, type=int)
    parser.add_argument("--no-callgrind", action="store_true")
    args = parser.parse_args()

    desktop = harness.Desktop().start()
    try:
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb")
        config = desktop.folder / "config"
        (config / "dorun").mkdir(parents=True)
        (config / "dorun" / "DORUN.INI").write_text(SETTINGS)
        env["XDG_CONFIG_HOME"] = str(config)

        floor = measure(desktop, "minimal", str(args.build / "bench" / "bench_minimal_qt"),
                        env, args.runs, not args.no_callgrind)
        dorun = measure(desktop, "dorun", str(args.build / "src" / "dorun"), env, args.runs,
                        not args.no_callgrind)
        print(f"ratio    time {dorun['ms'] / floor['ms']:.2f}, "
              f"memory {dorun['peak_mib'] / floor['peak_mib']:.2f}"
              + (f", instructions {dorun['instructions'] / floor['instructions']:.2f}"
                 if floor["instructions"] and dorun["instructions"] else ""))
    finally:
        desktop.close()


if __name__ == "__main__":
    main()
