#!/usr/bin/env python3
"""Reads clang's -ftime-trace files and says where the compile time went.

    python3 bench/time_trace_summary.py [--top N] trace.json...

Prints, summed over the given traces: the compiler's phases, the headers
whose parsing took longest (each counted where it is first entered, so a
header's time holds the headers it includes), and the templates whose
instantiation and code generation took longest, grouped by the template's
name without its arguments.
"""
import json
import re
import sys
from collections import defaultdict


def strip_args(name):
    # "ns::tmpl<int, std::vector<x>>::fn" -> "ns::tmpl<>::fn"
    out, depth = [], 0
    for ch in name:
        if ch == '<':
            if depth == 0:
                out.append('<>')
            depth += 1
        elif ch == '>':
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(ch)
    return re.sub(r'\s+', ' ', ''.join(out)).strip()


def main():
    args = sys.argv[1:]
    top = 15
    if '--top' in args:
        i = args.index('--top')
        top = int(args[i + 1])
        del args[i:i + 2]
    phases = defaultdict(float)
    headers = defaultdict(float)
    templates = defaultdict(lambda: [0.0, 0])
    codegen = defaultdict(lambda: [0.0, 0])
    for path in args:
        events = json.load(open(path))['traceEvents']
        complete = [e for e in events if e.get('ph') == 'X']
        for e in complete:
            name, dur = e['name'], e.get('dur', 0) / 1e6
            if name.startswith('Total '):
                phases[name[6:]] += dur
        # Outermost "Source" events per thread: a header's time includes the
        # headers below it, counted once where it is first entered.
        sources = sorted((e for e in complete if e['name'] == 'Source'), key=lambda e: (e['ts'], -e['dur']))
        stack = []
        for e in sources:
            while stack and stack[-1][0] + stack[-1][1] <= e['ts']:
                stack.pop()
            detail = e.get('args', {}).get('detail', '?')
            if not any(d == detail for _, _, d in stack):
                headers[detail] += e['dur'] / 1e6
            stack.append((e['ts'], e['dur'], detail))
        for e in complete:
            if e['name'] in ('InstantiateFunction', 'InstantiateClass'):
                key = strip_args(e.get('args', {}).get('detail', '?'))
                templates[key][0] += e['dur'] / 1e6
                templates[key][1] += 1
            elif e['name'] in ('CodeGen Function', 'OptFunction'):
                key = strip_args(e.get('args', {}).get('detail', '?'))
                codegen[key][0] += e['dur'] / 1e6
                codegen[key][1] += 1
    print(f'{len(args)} trace(s)\n\nphases (s):')
    for name in ('ExecuteCompiler', 'Frontend', 'Source', 'ParseClass', 'InstantiateClass', 'InstantiateFunction',
                 'PerformPendingInstantiations', 'CodeGen Function', 'Backend', 'Optimizer', 'CodeGenPasses'):
        if name in phases:
            print(f'  {name:32} {phases[name]:8.1f}')
    print(f'\nheaders, parse time including what they include (s), top {top}:')
    for name, t in sorted(headers.items(), key=lambda kv: -kv[1])[:top]:
        print(f'  {t:8.1f}  {name}')
    print(f'\ntemplate instantiations by template (s, count; nested ones counted in their parents too), top {top}:')
    for name, (t, n) in sorted(templates.items(), key=lambda kv: -kv[1][0])[:top]:
        print(f'  {t:8.1f} {n:6}  {name[:150]}')
    print(f'\ncode generation by function template (s, count), top {top}:')
    for name, (t, n) in sorted(codegen.items(), key=lambda kv: -kv[1][0])[:top]:
        print(f'  {t:8.1f} {n:6}  {name[:150]}')


if __name__ == '__main__':
    main()
