#!/usr/bin/env python3
"""Checks the shape of the source tree under src/: no circle of includes between units (a
header and its source file count as one unit, so a.cpp including b.h while b.cpp includes a.h
is a circle), and no file longer than 600 lines. Prints every circle and every long file, and
exits 1 when there is any."""
import os
import re
import sys

MAX_LINES = 600
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = ('.h', '.cpp', '.hpp', '.cc')


def units_of(root):
    """Maps each unit (path without extension) to its files, and each header's bare name to
    the units that provide it."""
    units, by_name = {}, {}
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith(SOURCES):
                path = os.path.join(folder, name)
                unit = os.path.splitext(path)[0]
                units.setdefault(unit, []).append(path)
                by_name.setdefault(name, set()).add(unit)
    return units, by_name


def edges_of(units, by_name):
    edges = {unit: set() for unit in units}
    for unit, files in units.items():
        for path in files:
            with open(path, encoding='utf-8', errors='replace') as source:
                text = source.read()
            for included in INCLUDE.findall(text):
                name = os.path.basename(included)
                for target in by_name.get(name, ()):
                    if target != unit:
                        edges[unit].add(target)
    return edges


def circles_of(edges):
    """Strongly connected components of more than one unit (Tarjan, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'src')
    root = os.path.normpath(root)
    units, by_name = units_of(root)
    failed = False
    for circle in circles_of(edges_of(units, by_name)):
        failed = True
        names = ', '.join(os.path.relpath(unit, root) for unit in circle)
        print(f'Circle of includes: {names}')
    for files in units.values():
        for path in files:
            with open(path, encoding='utf-8', errors='replace') as source:
                count = sum(1 for _ in source)
            if count > MAX_LINES:
                failed = True
                print(f'{os.path.relpath(path, root)}: {count} lines (at most {MAX_LINES})')
    if failed:
        return 1
    print(f'{len(units)} units under {root}: no circle of includes, no file over {MAX_LINES} lines')
    return 0


if __name__ == '__main__':
    sys.exit(main())
