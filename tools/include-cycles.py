#!/usr/bin/env python3
"""The cycles of the include graph under src/, between folders and between classes.

    tools/include-cycles.py [SRC_DIR]

A class is a header and its source file together (match/Spawner.h and match/Spawner.cpp are one node); a folder
is the folder a file sits in (menus/level); headers alone are the headers and their includes of headers (a
cycle there is an include loop that only forward declarations keep building). An edge goes from a file to every file of src/ it includes with
#include "...". Every group of nodes that reach each other (a strongly connected component of more than one
node) is printed with its size, its members and one shortest cycle through its first member; the counts come
last. A layering that is kept has no folder group and few class groups.
"""

import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def read_graph(src):
    """The class graph, and the graph of headers alone (a cycle there is an include loop)."""
    classes = collections.defaultdict(set)
    headers = collections.defaultdict(set)
    for folder, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            node = os.path.splitext(os.path.relpath(path, src))[0]
            classes.setdefault(node, set())
            if name.endswith(".h"):
                headers.setdefault(node, set())
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target in INCLUDE.findall(text):
                resolved = None
                for base in (src, folder):
                    if os.path.isfile(os.path.join(base, target)):
                        resolved = os.path.relpath(os.path.join(base, target), src)
                        break
                if resolved is None:
                    continue  # a system or generated header
                other = os.path.splitext(os.path.normpath(resolved))[0]
                if other != node:
                    classes[node].add(other)
                    if name.endswith(".h") and resolved.endswith(".h"):
                        headers[node].add(other)
    return classes, headers


def folders_of(classes):
    graph = collections.defaultdict(set)
    for node, targets in classes.items():
        here = os.path.dirname(node) or "."
        graph.setdefault(here, set())
        for other in targets:
            there = os.path.dirname(other) or "."
            if there != here:
                graph[here].add(there)
    return graph


def components(graph):
    """Tarjan's strongly connected components, iteratively; only those of two nodes or more."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    found.append(sorted(group))
    return sorted(found, key=lambda g: (-len(g), g))


def shortest_cycle(graph, start, members):
    """A shortest path from start back to start inside the group (breadth first)."""
    allowed = set(members)
    previous = {}
    queue = collections.deque([start])
    seen = {start}
    while queue:
        node = queue.popleft()
        for child in sorted(graph.get(node, ())):
            if child not in allowed:
                continue
            if child == start:
                path = [node]
                while path[-1] != start:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if child not in seen:
                seen.add(child)
                previous[child] = node
                queue.append(child)
    return [start]


def report(title, graph):
    groups = components(graph)
    print(f"{title}: {len(groups)} cycle group(s)")
    for group in groups:
        print(f"  {len(group)} {'nodes' if len(group) > 1 else 'node'}: {', '.join(group)}")
        print(f"    for one: {' -> '.join(shortest_cycle(graph, group[0], group))}")
    return groups


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    if not os.path.isdir(src):
        sys.exit(f"include-cycles: no folder {src}")
    classes, headers = read_graph(os.path.normpath(src))
    folder_groups = report("folders", folders_of(classes))
    class_groups = report("classes", classes)
    report("headers alone", headers)
    edges = sum(len(t) for t in classes.values())
    print(f"{len(classes)} classes, {edges} include edges between them; "
          f"{sum(len(g) for g in folder_groups)} folders in {len(folder_groups)} folder cycle group(s), "
          f"{sum(len(g) for g in class_groups)} classes in {len(class_groups)} class cycle group(s)")


if __name__ == "__main__":
    main()
