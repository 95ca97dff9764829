#!/usr/bin/env python3
"""Start-up benchmark: time to the first frame of the built client against a
bare Qt Quick window (bare_quick_window), started alternately for several
rounds on the same display.

Both programs report the time from process start to their first drawn frame
in the same words: the client in its BOOT log line, the bare window on its
standard output. The script prints every round, both medians and their
difference (and the client's to the bare window with the web engine, where
built), each main process's processor time by its first frame, the peak
resident memory (VmHWM) of both main processes, and the largest resident
memory of each process tree (web engine helpers included).
Where bare_web_window is built (the bare window plus the client's web engine
start) it runs in the same rounds, which splits the client's memory into the
web engine's share and the rest.

Usage: bench/first_frame/first_frame_bench.py [--build build] [--rounds 7]
       [--client other/bin/Quorvinel] [--baseline older/bin/Quorvinel]
Runs on $DISPLAY; without one it starts its own Xvfb. Like a desktop session
it gives the programs a session bus, a private one when there is none. A
person runs it: it is not a test.
"""

import argparse
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from bench_processes import start_xvfb, stop, tree_pids  # noqa: E402

FIRST_FRAME = re.compile(r"First frame drawn (\d+) ms after process start")


def peak_rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None



def tree_pss_kib(root):
    """Resident pages of the whole tree, each shared page counted once (Pss)."""
    total = 0
    for pid in tree_pids(root):
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def threads(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("Threads:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None



def cpu_ms(pid):
    """Processor time of the process's live threads so far, from the
    scheduler's nanosecond counts: under a loaded machine a steadier figure
    than the wall clock."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                    total += int(stat.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    except OSError:
        return None
    return total / 1e6


def run_once(command, env, read_first_frame, settle, timeout):
    """Starts one program; returns (first frame ms, peak RSS KiB at the first
    frame, peak RSS KiB after `settle` seconds, the tree's largest Pss KiB
    over that time, threads at its end, processor ms of the main process
    when its first frame was seen)."""
    stdout = subprocess.PIPE if read_first_frame.reads_stdout else subprocess.DEVNULL
    process = subprocess.Popen(command, env=env, stdout=stdout, stderr=subprocess.DEVNULL, text=True)
    try:
        deadline = time.monotonic() + timeout
        first_frame = None
        while first_frame is None:
            if process.poll() is not None:
                raise RuntimeError(f"{command[0]} ended with code {process.returncode} before its first frame")
            if time.monotonic() > deadline:
                raise RuntimeError(f"{command[0]} drew no first frame within {timeout} s")
            first_frame = read_first_frame(process)
            if first_frame is None:
                time.sleep(0.005)
        cpu_at_frame = cpu_ms(process.pid)
        at_frame = peak_rss_kib(process.pid)
        tree_peak = 0
        end = time.monotonic() + settle
        while time.monotonic() < end:
            tree_peak = max(tree_peak, tree_pss_kib(process.pid))
            time.sleep(0.1)
        return first_frame, at_frame, peak_rss_kib(process.pid), tree_peak, threads(process.pid), cpu_at_frame
    finally:
        stop(process)


def bare_reader():
    def read(process):
        if not select.select([process.stdout], [], [], 0.005)[0]:
            return None
        match = FIRST_FRAME.search(process.stdout.readline())
        return int(match.group(1)) if match else None
    read.reads_stdout = True
    return read


def client_reader(log_path):
    offset = os.path.getsize(log_path) if os.path.exists(log_path) else 0

    def read(_process):
        if not os.path.exists(log_path):
            return None
        with open(log_path, encoding="utf-8", errors="replace") as log:
            log.seek(offset)
            match = FIRST_FRAME.search(log.read())
        return int(match.group(1)) if match else None
    read.reads_stdout = False
    return read



def start_session_bus():
    """A private session bus, as a desktop session has: without one libdbus
    starts dbus-launch on demand in every client (the tray asks the bus
    whether a tray host runs), which no desktop user pays."""
    if not shutil.which("dbus-daemon"):
        return None, None
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = daemon.stdout.readline().strip()
    if not address:
        stop(daemon)
        return None, None
    return daemon, address


def mib(kib):
    return "?" if kib is None else f"{kib / 1024:.0f} MiB"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="build folder (default: build)")
    parser.add_argument("--client", help="client program to time (default: <build>/bin/Quorvinel)")
    parser.add_argument("--baseline", help="another build's client, timed in the same rounds (before/after)")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--settle", type=float, default=3.0,
                        help="seconds each program runs after its first frame before its peak memory is read")
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--no-session-bus", action="store_true",
                        help="do not start a private session bus when there is none")
    args = parser.parse_args()

    programs = {"client": os.path.abspath(args.client or os.path.join(args.build, "bin", "Quorvinel"))}
    if args.baseline:
        programs["baseline"] = os.path.abspath(args.baseline)
    # The same window with the client's web engine start, where built: the
    # web engine's share of the start.
    bare_web = os.path.abspath(os.path.join(args.build, "bin", "bare_web_window"))
    if os.access(bare_web, os.X_OK):
        programs["bare+web"] = bare_web
    programs["bare"] = os.path.abspath(os.path.join(args.build, "bin", "bare_quick_window"))
    for program in programs.values():
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build first (bash scripts/build.sh)")

    xvfb = None
    bus = None
    home = tempfile.mkdtemp(prefix="quorvinel-bench-")
    env = dict(os.environ)
    try:
        if not env.get("DISPLAY"):
            xvfb, env["DISPLAY"] = start_xvfb(99)
        if not env.get("DBUS_SESSION_BUS_ADDRESS") and not args.no_session_bus:
            bus, address = start_session_bus()
            if address:
                env["DBUS_SESSION_BUS_ADDRESS"] = address
        print(f"display {env['DISPLAY']}, session bus: {'yes' if env.get('DBUS_SESSION_BUS_ADDRESS') else 'none'}")
        env["QT_QPA_PLATFORM"] = "xcb"
        # The client's settings and web profile go to a folder of the run's
        # own, so every round starts alike and the user's data stays alone.
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            env[name] = os.path.join(home, name.lower())
        if os.geteuid() == 0:
            # The web engine refuses to run as root with its sandbox on.
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"

        runs = {}
        for name, program in programs.items():
            if name.startswith("bare"):
                runs[name] = ([program], bare_reader)
            else:
                # The client logs beside its executable.
                log_path = os.path.join(os.path.dirname(program), "logs", "quorvinel.log")
                runs[name] = ([program, "--quorvinel-test-allow-parallel-instance"],
                              lambda log_path=log_path: client_reader(log_path))
        names = list(runs)
        results = {name: [] for name in names}
        # One untimed start of each first: the page cache then holds them all.
        for name, (command, reader) in runs.items():
            run_once(command, env, reader(), 0.5, args.timeout)
        print("round" + "".join(f"  {name + ' ms':>11}" for name in names))
        for round_number in range(1, args.rounds + 1):
            # Each round starts with another program, so none always goes first.
            shift = (round_number - 1) % len(names)
            for name in names[shift:] + names[:shift]:
                command, reader = runs[name]
                results[name].append(run_once(command, env, reader(), args.settle, args.timeout))
            print(f"{round_number:>5}" + "".join(f"  {results[name][-1][0]:>11}" for name in names), flush=True)

        def median(name, index):
            values = [run[index] for run in results[name] if run[index] is not None]
            return statistics.median(values) if values else None

        bare_ms = median("bare", 0)
        print("median first frame: " + ", ".join(f"{name} {median(name, 0) / 1000:.3f} s" for name in names))
        for name in names[:-1]:
            if not name.startswith("bare"):
                print(f"difference {name} - bare: {(median(name, 0) - bare_ms) / 1000:+.3f} s (budget +0.300 s)")
                if "bare+web" in names:
                    print(f"difference {name} - bare+web: {(median(name, 0) - median('bare+web', 0)) / 1000:+.3f} s"
                          " (budget +0.150 s)")
        # Read a few milliseconds after the frame (the log is polled), the
        # same way for every program.
        print("median processor time of the main process by its first frame: " +
              ", ".join(f"{name} {median(name, 5):.0f} ms" for name in names))
        print("median peak RSS at the first frame: " + ", ".join(f"{name} {mib(median(name, 1))}" for name in names))
        print(f"median peak RSS after {args.settle:g} s: " +
              ", ".join(f"{name} {mib(median(name, 2))}" for name in names))
        for name in names[:-1]:
            budget = " (budget +150 MiB)" if not name.startswith("bare") else " (the web engine's share)"
            print(f"difference {name} - bare peak RSS: {(median(name, 2) - median('bare', 2)) / 1024:+.0f} MiB"
                  + budget)
        if "bare+web" in names:
            for name in names:
                if not name.startswith("bare"):
                    print(f"difference {name} - bare+web peak RSS: "
                          f"{(median(name, 2) - median('bare+web', 2)) / 1024:+.0f} MiB (the rest of the client)")
        print(f"median largest process tree Pss within {args.settle:g} s: " +
              ", ".join(f"{name} {mib(median(name, 3))}" for name in names))
        print("median threads at the end: " + ", ".join(f"{name} {median(name, 4):.0f}" for name in names))
    finally:
        if bus:
            stop(bus)
        if xvfb:
            stop(xvfb)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
