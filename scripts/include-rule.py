#!/usr/bin/env python3
"""The include rule of the product code, checked.

usage: scripts/include-rule.py [ROOT]   (ROOT defaults to the repository)

Two things must hold, and each fault is printed on a line of its own:
- the layers include downwards only: window/ may include controls/, engine/
  and platform/; controls/ may include engine/ and platform/; engine/ only
  platform/; platform/ nothing of the game;
- no include cycle between units anywhere in them, a unit being a header and
  its source together (platform/Forms.h and platform/Forms.cpp are one unit),
  so that no lower unit of a folder reaches back into a higher one;
- no file meets both <windows.h> and the toolkit: <windows.h> defines macros
  and types under the toolkit's own names (RGB, HWND, HRGN, RGN_OR,
  HTCAPTION, CreateRoundRectRgn), so a file that includes it, directly or
  through a header of ours, includes no header of the core (platform/*.h)
  nor one of ours that does (the Win32 backend's Peer.h), and the other way
  round;
- only the browser backend (platform/web/) includes emscripten's headers, and
  the core (platform/ itself) includes nothing of any backend's folder.

A quoted include is looked for beside the including file first, then in the
layer folders the build puts on the include path. Angle-bracket includes are
the system's and are not followed. Exit status 1 when a fault is found, 0
otherwise.
"""
import os
import re
import sys

# Lowest first; a layer may include its own folder and those before it.
LAYERS = ["platform", "engine", "controls", "window"]
SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
WINDOWS = re.compile(r'^[ \t]*#[ \t]*include[ \t]*<windows(x)?\.h>', re.M | re.I)
EMSCRIPTEN = re.compile(r'^[ \t]*#[ \t]*include[ \t]*<emscripten[/.>]', re.M)


def layer_of(path):
    return LAYERS.index(path.split("/", 1)[0])


def is_toolkit(path):
    return os.path.dirname(path) == "platform" and path.endswith(".h")


def meetings(files, includes, windows):
    """Each file that reaches both <windows.h> and a header of the toolkit."""

    def first(f, found, seen):
        # The first file at or below f for which found holds, or None.
        if f in seen:
            return None
        seen.add(f)
        if found(f):
            return f
        for target in includes.get(f, ()):
            hit = first(target, found, seen)
            if hit:
                return hit
        return None

    faults = []
    for f in files:
        system = first(f, windows.__contains__, set())
        toolkit = first(f, is_toolkit, set())
        if system and toolkit:
            through = "" if system == f else f" (through {system})"
            faults.append(
                f"{f} includes both <windows.h>{through} and the toolkit ({toolkit}), which define the same names"
            )
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    files = []
    for top in LAYERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            files += [os.path.relpath(os.path.join(folder, n), root) for n in names if n.endswith(SUFFIXES)]
    files.sort()
    known = set(files)

    def resolve(including, name):
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if beside in known:
            return beside
        found = [f for f in (os.path.normpath(os.path.join(top, name)) for top in LAYERS) if f in known]
        return found[0] if len(found) == 1 else None

    faults = []
    edges = {}
    includes = {}
    windows = set()
    for f in files:
        unit = os.path.splitext(f)[0]
        edges.setdefault(unit, set())
        includes[f] = []
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as text:
            source = text.read()
            if WINDOWS.search(source):
                windows.add(f)
            if EMSCRIPTEN.search(source) and not f.startswith("platform/web/"):
                faults.append(f"{f} includes emscripten's headers: only platform/web/ may")
            for name in INCLUDE.findall(source):
                target = resolve(f, name)
                if target is None:
                    continue
                includes[f].append(target)
                if layer_of(target) > layer_of(f):
                    faults.append(f"{f} includes {target}: {LAYERS[layer_of(f)]}/ is below {LAYERS[layer_of(target)]}/")
                if os.path.dirname(f) == "platform" and os.path.dirname(target) != "platform":
                    faults.append(f"{f} includes {target}: the core names no backend")
                other = os.path.splitext(target)[0]
                if other != unit:
                    edges[unit].add(other)

    # Depth-first search; a unit met again while still on the path closes a cycle.
    state = {}
    path = []

    def visit(unit):
        state[unit] = "open"
        path.append(unit)
        for nxt in sorted(edges.get(unit, ())):
            if state.get(nxt) == "open":
                faults.append("include cycle: " + " -> ".join(path[path.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt)
        path.pop()
        state[unit] = "done"

    sys.setrecursionlimit(10000)
    for unit in sorted(edges):
        if unit not in state:
            visit(unit)

    faults += meetings(files, includes, windows)

    for fault in faults:
        print(f"include-rule: {fault}", file=sys.stderr)
    if faults:
        return 1
    print(
        f"include-rule: {len(edges)} units in {', '.join(l + '/' for l in LAYERS)} include downwards, no cycle,"
        " none with both <windows.h> and the toolkit, emscripten's headers in platform/web/ alone"
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
