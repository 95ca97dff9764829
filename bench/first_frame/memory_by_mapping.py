#!/usr/bin/env python3
"""Where a running client's resident memory goes: its /proc/<pid>/smaps
(and its helpers') summed by kind of mapping, in Pss so shared pages count
once.

Usage: bench/first_frame/memory_by_mapping.py PID [--tree]
       bench/first_frame/memory_by_mapping.py --file saved-smaps
"""

import argparse
import collections
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from bench_processes import tree_pids  # noqa: E402

HEADER = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$")

# First match wins; the name is the mapping's path or bracketed name.
KINDS = [
    ("web engine (code and data)", re.compile(r"libQt6WebEngine|QtWebEngineProcess|qtwebengine|icudtl|\.pak$")),
    ("libmpv, FFmpeg and codecs", re.compile(r"libmpv|libav(codec|format|util|filter|device)|libsw(scale|resample)|"
                                             r"libpostproc|libx26|libvpx|libdav1d|libaom|libplacebo|libass")),
    ("OpenGL (Mesa, llvmpipe)", re.compile(r"dri/|libGL|libEGL|libgbm|libLLVM|libglapi|libdrm|/dev/dri")),
    ("fonts", re.compile(r"\.(ttf|otf|ttc|pcf)(\.gz)?$|fontconfig|/fonts/")),
    ("QML engine and Qt Quick code", re.compile(r"libQt6(Qml|Quick)")),
    ("other Qt code", re.compile(r"libQt6")),
    ("our code", re.compile(r"Quorvinel|libquorvinel|bare_quick_window")),
    ("other libraries", re.compile(r"\.so(\.[0-9.]+)?$")),
    ("heap (brk)", re.compile(r"^\[heap\]$")),
    ("stacks", re.compile(r"^\[stack")),
    ("anonymous (malloc arenas, large blocks, JIT, GPU buffers)", re.compile(r"^$")),
]


def kind_of(name):
    for kind, pattern in KINDS:
        if pattern.search(name):
            return kind
    return "other files" if name.startswith("/") else "other (" + name + ")"


def read_smaps(text, totals):
    kind = None
    for line in text.splitlines():
        match = HEADER.match(line)
        if match:
            kind = kind_of(match.group(4).strip())
            continue
        if kind and line.startswith("Pss:"):
            totals[kind] += int(line.split()[1])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("pid", nargs="?", type=int)
    parser.add_argument("--tree", action="store_true", help="the helpers below PID too, each apart and summed")
    parser.add_argument("--file", help="a saved smaps file instead of a live process")
    args = parser.parse_args()

    sources = []
    if args.file:
        with open(args.file) as saved:
            sources.append((args.file, saved.read()))
    else:
        for pid in tree_pids(args.pid) if args.tree else [args.pid]:
            try:
                with open(f"/proc/{pid}/comm") as comm, open(f"/proc/{pid}/smaps") as smaps:
                    sources.append((f"{pid} {comm.read().strip()}", smaps.read()))
            except OSError:
                pass

    grand = collections.Counter()
    for label, text in sources:
        totals = collections.Counter()
        read_smaps(text, totals)
        grand.update(totals)
        print(f"{label}: {sum(totals.values()) / 1024:.1f} MiB")
        for kind, kib in totals.most_common():
            if kib >= 512:
                print(f"  {kib / 1024:8.1f} MiB  {kind}")
    if len(sources) > 1:
        print(f"all: {sum(grand.values()) / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
