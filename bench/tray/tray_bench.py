#!/usr/bin/env python3
"""Tray benchmark: the built client started hidden in the tray against the
stand-in service, and its CPU use over a stretch of time while it sits there.

It starts an X display of its own with a tray host (Debian's trayer), a
private session bus, the stand-in service on loopback and the client with
--hidden. With --signed-in (the default when gnome-keyring is installed) a
keyring runs on the bus and the stand-in's demo account is saved as the
client's session first, so the client restores it and runs its signed-in
polls. After --settle seconds it reads every thread's CPU time of the client
and its web engine helpers, waits --seconds, reads them again and prints the
share of one core per process and per thread name (with wake-ups per second),
the whole client's share and the verdict (goal: under 0.5 % of one core).

Usage: bench/tray/tray_bench.py [--build build] [--seconds 300] [--settle 30]
       [--signed-out] [--top 15]
A person runs it: it is not a test.
"""

import argparse
import collections
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from bench_processes import start_xvfb, stop, tree_pids  # noqa: E402

GOAL_PERCENT = 0.5
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")



def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return None



def sample(root):
    """{(pid, tid): (process name, thread name, cpu seconds, context switches)}"""
    threads = {}
    for pid in tree_pids(root):
        process = (read(f"/proc/{pid}/comm") or "?").strip()
        try:
            tids = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for tid in tids:
            stat = read(f"/proc/{pid}/task/{tid}/stat")
            status = read(f"/proc/{pid}/task/{tid}/status")
            if not stat or not status:
                continue
            # The scheduler's own count (nanoseconds on a CPU): utime and
            # stime are sampled at the clock tick and miss short wake-ups.
            schedstat = read(f"/proc/{pid}/task/{tid}/schedstat")
            if schedstat:
                cpu = int(schedstat.split()[0]) / 1e9
            else:
                fields = stat.rsplit(")", 1)[1].split()
                cpu = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
            switches = sum(int(line.split()[1]) for line in status.splitlines()
                           if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
            name = (read(f"/proc/{pid}/task/{tid}/comm") or "?").strip()
            threads[(pid, int(tid))] = (process, name, cpu, switches)
    return threads


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]



def start_session_bus(env):
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = daemon.stdout.readline().strip()
    if not address:
        stop(daemon)
        raise RuntimeError("no session bus")
    return daemon, address


def wait_for_log(path, text, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        log = read(path)
        if log and text in log:
            return True
        time.sleep(0.2)
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="build folder (default: build)")
    parser.add_argument("--seconds", type=float, default=300, help="seconds measured in the tray (default: 300)")
    parser.add_argument("--settle", type=float, default=30,
                        help="seconds after start before the measurement (start-up and warm-up; default: 30)")
    parser.add_argument("--signed-out", action="store_true", help="do not save a session first")
    parser.add_argument("--top", type=int, default=15, help="thread names listed (default: 15)")
    args = parser.parse_args()

    bin_dir = os.path.abspath(os.path.join(args.build, "bin"))
    client = os.path.join(bin_dir, "Quorvinel")
    stand_in = os.path.join(bin_dir, "quorvinel-stand-in")
    seed = os.path.join(bin_dir, "quorvinel-tray-session-seed")
    for program in (client, stand_in):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build it first")
    for tool in ("Xvfb", "trayer", "dbus-daemon"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (apt-get install xvfb trayer dbus)")
    signed_in = not args.signed_out
    if signed_in and not (shutil.which("gnome-keyring-daemon") and os.access(seed, os.X_OK)):
        print("no gnome-keyring-daemon or session seed: measuring signed out")
        signed_in = False

    home = tempfile.mkdtemp(prefix="quorvinel-tray-")
    env = dict(os.environ)
    for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
        env[name] = os.path.join(home, name.lower())
    env["HOME"] = home
    env["QT_QPA_PLATFORM"] = "xcb"
    if os.geteuid() == 0:
        # The web engine refuses to run as root with its sandbox on.
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    key = "tray-bench-key"
    port = free_port()
    base = f"http://127.0.0.1:{port}"
    env.update({
        "QUORVINEL_SIGNING_KEY": key,
        "QUORVINEL_API_MIRRORS": base,
        "QUORVINEL_PLAYER_MIRRORS": f"{base},{base},{base}",
        "QUORVINEL_KODIK_HOST_FRAGMENTS": "kodik-standin.localhost",
    })

    started = []
    try:
        xvfb, env["DISPLAY"] = start_xvfb(201)
        started.append(xvfb)
        bus, env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(env)
        started.append(bus)
        started.append(subprocess.Popen(["trayer", "--edge", "top", "--align", "right"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        # One line per request: what the client asks for while hidden.
        requests_path = os.path.join(home, "stand-in.log")
        requests_log = open(requests_path, "w")
        started.append(subprocess.Popen([stand_in, "--port", str(port), "--player-port", str(free_port()),
                                         "--key", key], env=env,
                                        stdout=requests_log, stderr=subprocess.DEVNULL))
        if signed_in:
            # In the foreground, so it ends with the run; unlocked by the password on its input.
            keyring = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                                       env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL, text=True)
            started.append(keyring)
            keyring.stdin.write("tray-bench")
            keyring.stdin.close()
            if not keyring.stdout.readline():
                sys.exit("the keyring did not start")
            seeded = subprocess.run([seed], env=env, capture_output=True, text=True, timeout=60)
            if seeded.returncode != 0:
                sys.exit(f"the session was not saved: {seeded.stdout}{seeded.stderr}")
        time.sleep(1)  # the tray host and the stand-in are listening

        log_path = os.path.join(bin_dir, "logs", "quorvinel.log")
        log_offset = os.path.getsize(log_path) if os.path.exists(log_path) else 0
        app = subprocess.Popen([client, "--hidden", "--quorvinel-test-allow-parallel-instance"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(app)
        if not wait_for_log(log_path, "Tray initialized", 60):
            print("warning: no \"Tray initialized\" in the log within 60 s")
        log = (read(log_path) or "")[log_offset:]
        print(f"display {env['DISPLAY']}, {'signed in as demo' if signed_in else 'signed out'}, "
              f"tray host: trayer; settling {args.settle:g} s")
        time.sleep(args.settle)
        if app.poll() is not None:
            sys.exit(f"the client ended with code {app.returncode}")

        before = sample(app.pid)
        requests_before = len((read(requests_path) or "").splitlines())
        t0 = time.monotonic()
        time.sleep(args.seconds)
        after = sample(app.pid)
        elapsed = time.monotonic() - t0
        requests = collections.Counter(
            " ".join(line.split()[1:3]) for line in (read(requests_path) or "").splitlines()[requests_before:]
            if len(line.split()) >= 3)
        log = (read(log_path) or "")[log_offset:]

        by_process = collections.defaultdict(float)
        by_thread = collections.defaultdict(lambda: [0.0, 0, 0])
        for tid, (process, name, cpu, switches) in after.items():
            cpu0, switches0 = (before[tid][2], before[tid][3]) if tid in before else (0.0, 0)
            label = "client" if tid[0] == app.pid else process
            by_process[label] += cpu - cpu0
            # The UI thread apart from the unnamed threads that share its name.
            entry = by_thread[(label, "(UI thread)" if tid[1] == app.pid else name)]
            entry[0] += cpu - cpu0
            entry[1] += switches - switches0
            entry[2] += 1
        total = sum(by_process.values())
        share = 100 * total / elapsed

        print(f"measured {elapsed:.0f} s hidden; threads: client {sum(1 for t in after if t[0] == app.pid)}, "
              f"helpers {sum(1 for t in after if t[0] != app.pid)}")
        print(f"{'process':<18} {'% of a core':>11}")
        for label, cpu in sorted(by_process.items(), key=lambda item: -item[1]):
            print(f"{label:<18} {100 * cpu / elapsed:>11.3f}")
        print(f"\n{'process':<18} {'thread':<18} {'n':>3} {'% of a core':>11} {'wake-ups/s':>10}")
        rows = sorted(by_thread.items(), key=lambda item: (-item[1][0], -item[1][1]))
        for (label, name), (cpu, switches, count) in rows[:args.top]:
            print(f"{label:<18} {name:<18} {count:>3} {100 * cpu / elapsed:>11.3f} {switches / elapsed:>10.1f}")
        print(f"\nrequests to the stand-in while hidden: {sum(requests.values())}")
        for request, count in requests.most_common():
            print(f"  {count:>4} {request}")
        if "Uncaught" in log or "signed out" in log.lower():
            print("\nnote: the log has errors or a sign-out; see " + log_path)
        ok = share < GOAL_PERCENT
        print(f"\nclient in the tray: {share:.3f} % of one core over {elapsed:.0f} s "
              f"(goal under {GOAL_PERCENT} %): {'PASS' if ok else 'FAIL'}")
        return 0 if ok else 1
    finally:
        for process in reversed(started):
            stop(process)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
