#!/usr/bin/env python3
"""Sums a build's job times from ninja's log by kind of job.

    python3 bench/ninja_log_by_kind.py build/.ninja_log [--top N]

Only the last run of each output counts (a log holds every rebuild). Jobs
that write several outputs appear once per output with the same times; they
count once.
"""
import re
import sys
from collections import defaultdict


KINDS = ('links', 'unity batches', 'mocs_compilation objects', 'QML type registrations', 'precompiled headers',
         'generated sources (QML cache, resources, plugin init)', 'other objects',
         'generation steps (moc, rcc, qmlcachegen, lint, ...)')


def kind(output):
    if output.endswith('mocs_compilation.cpp.o'):
        return 'mocs_compilation objects'
    if '/Unity/unity_' in output and output.endswith('.o'):
        return 'unity batches'
    if output.endswith('_qmltyperegistrations.cpp.o'):
        return 'QML type registrations'
    if output.endswith('cmake_pch.hxx.pch'):
        return 'precompiled headers'
    if re.search(r'(qmlcache|qmlcachegen|_qmlcache_loader|/\.rcc/|qrc_|_resources_|init\.cpp\.o$)', output) and output.endswith('.o'):
        return 'generated sources (QML cache, resources, plugin init)'
    if output.endswith('.o'):
        return 'other objects'
    if output.endswith(('.a', '.so')) or re.search(r'(^|/)bin/[^/]+$', output) or re.search(r'/(test|bench)_[^/.]+$', output):
        return 'links'
    return 'generation steps (moc, rcc, qmlcachegen, lint, ...)'


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else 'build/.ninja_log'
    top = int(sys.argv[sys.argv.index('--top') + 1]) if '--top' in sys.argv else 0
    last = {}
    with open(path) as log:
        for line in log:
            if line.startswith('#'):
                continue
            parts = line.rstrip('\n').split('\t')
            if len(parts) < 5:
                continue
            start, end, output, command = int(parts[0]), int(parts[1]), parts[3], parts[4]
            last[output] = (start, end, command)
    # One job, several outputs (a link and its test list, a moc and its
    # dependency file): the same times and command hash; the job counts once,
    # under the kind its main output names.
    order = list(KINDS)
    jobs = {}
    for output, (start, end, command) in last.items():
        key = (start, end, command)
        if key not in jobs or order.index(kind(output)) < order.index(kind(jobs[key])):
            jobs[key] = output
    totals = defaultdict(float)
    counts = defaultdict(int)
    for (start, end, _), output in jobs.items():
        totals[kind(output)] += (end - start) / 1000.0
        counts[kind(output)] += 1
    span = (max(e for _, e, _ in last.values()) - min(s for s, _, _ in last.values())) / 1000.0 if last else 0
    print(f'{"kind":58} {"jobs":>6} {"seconds":>9}')
    for k in sorted(totals, key=lambda k: -totals[k]):
        print(f'{k:58} {counts[k]:6} {totals[k]:9.0f}')
    print(f'{"all":58} {sum(counts.values()):6} {sum(totals.values()):9.0f}')
    print(f'wall time of the log: {span:.0f} s')
    if top:
        print(f'\nthe {top} longest jobs:')
        ranked = sorted(jobs.items(), key=lambda item: item[0][0] - item[0][1])[:top]
        for (start, end, _), output in ranked:
            print(f'{(end - start) / 1000.0:8.1f} s  {output}')


if __name__ == '__main__':
    main()
