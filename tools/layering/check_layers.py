#!/usr/bin/env python3
"""The include rules between the game's layers, checked on every build.

Layers, lowest first: the engine (src/platform/), the game's shared vocabulary (src/core/), the
subsystems (every other folder of src/), and the composition root (src/game/) that wires them
together. A file may include its own layer and the layers below it, never one above; the JSON
library's header behind the engine's JSON views (platform/content/json_internal.hpp) is for the
engine's own .cpp files. Game folders (all but the engine's) may not include one another in a
circle, however long: the folders form one order, each including only folders before it. A broken
rule is printed as "file:line: includes X (rule)", a circle as the folders it runs through with
one include for each step, and either fails the build. With --graph the folder-to-folder include
graph is printed instead, with any folders that include each other in a circle.
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
INTERNAL_JSON = "platform/content/json_internal.hpp"


def folder_of(path):
    parts = path.split("/")
    if len(parts) < 2:
        return None
    return "/".join(parts[:2]) if parts[0] == "platform" else parts[0]


def layer_of(folder):
    if folder.startswith("platform/"):
        return 0
    if folder == "core":
        return 1
    if folder == "game":
        return 3
    return 2


LAYER_NAMES = ["the engine", "the game's vocabulary", "a subsystem", "the composition root"]


def includes(src):
    for directory, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".hpp", ".cpp", ".h")):
                continue
            path = os.path.join(directory, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        yield rel, number, m.group(1)


def faults(src):
    yield from layer_faults(src)
    yield from circle_faults(src)


def layer_faults(src):
    for rel, number, target in includes(src):
        own, other = folder_of(rel), folder_of(target)
        if own is None or other is None:
            continue
        if target == INTERNAL_JSON and not (rel.startswith("platform/") and rel.endswith(".cpp")):
            yield f"{rel}:{number}: includes {target} (only the engine's .cpp files may)"
        elif layer_of(other) > layer_of(own):
            yield (f"{rel}:{number}: includes {target} ({LAYER_NAMES[layer_of(own)]} may not include "
                   f"{LAYER_NAMES[layer_of(other)]})")


def graph(src):
    edges = collections.defaultdict(collections.Counter)
    for rel, _, target in includes(src):
        own, other = folder_of(rel), folder_of(target)
        if own and other and own != other:
            edges[own][other] += 1
    return edges


def circle_faults(src):
    """One fault for each group of game folders that include each other in a circle: a shortest
    circle through the group's first folder, each step shown by its first include."""
    first_include = {}
    for rel, number, target in includes(src):
        own, other = folder_of(rel), folder_of(target)
        if own and other and own != other and layer_of(own) > 0 and layer_of(other) > 0:
            first_include.setdefault((own, other), f"{rel}:{number} includes {target}")
    edges = collections.defaultdict(dict)
    for own, other in first_include:
        edges[own][other] = 1
    for group in circles(edges):
        path = shortest_circle(edges, group[0], set(group))
        steps = [first_include[(a, b)] for a, b in zip(path, path[1:])]
        yield (f"the game folders {' -> '.join(path)} include each other in a circle: " + "; ".join(steps) +
               " (a folder may include only folders that do not include it back, however far round)")


def shortest_circle(edges, start, within):
    """The folders of a shortest circle from start back to it, start at both ends."""
    came_from, queue = {start: None}, collections.deque([start])
    while queue:
        v = queue.popleft()
        for w in sorted(edges.get(v, {})):
            if w == start:
                path = []
                while v is not None:
                    path.append(v)
                    v = came_from[v]
                return path[::-1] + [start]
            if w in within and w not in came_from:
                came_from[w] = v
                queue.append(w)
    return [start]


def circles(edges):
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for v in sorted(set(edges) | {w for e in edges.values() for w in e}):
        if v not in index:
            visit(v)
    return found


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    if "--graph" in argv:
        edges = graph(src)
        for folder in sorted(edges):
            print(folder, "->", ", ".join(f"{o}({n})" for o, n in sorted(edges[folder].items())))
        print("circles:", circles(edges) or "none")
        return 0
    broken = list(faults(src))
    for fault in broken:
        print(fault, file=sys.stderr)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
