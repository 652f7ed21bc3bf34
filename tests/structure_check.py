#!/usr/bin/python3
"""The product's rooms stay as the README draws them: no file in forms/ over 250 lines, no include
circle inside forms/ (a header and its source counting as one unit), and no xcb call or header in
product code outside x11/.

    python3 structure_check.py SOURCE_DIR
"""

import os
import re
import sys

PRODUCT = ["app", "Unit1", "forms", "exercise", "assets"]
LONGEST = 250
INCLUDE = re.compile(r'^\s*#\s*include\s+"forms/([A-Za-z0-9_]+)\.h"', re.M)
XCB = re.compile(r"\bxcb_\w+|#\s*include\s*<xcb/")


def sources(folder):
    for name in sorted(os.listdir(folder)):
        if name.endswith((".h", ".cpp")):
            yield name, os.path.join(folder, name)


def circles(graph):
    """Each include circle once, as the units along it."""
    found, state = [], {}

    def visit(unit, path):
        state[unit] = "open"
        path.append(unit)
        for other in sorted(graph.get(unit, ())):
            if state.get(other) == "open":
                found.append(path[path.index(other):] + [other])
            elif other not in state:
                visit(other, path)
        path.pop()
        state[unit] = "done"

    for unit in sorted(graph):
        if unit not in state:
            visit(unit, [])
    return found


def main():
    root = sys.argv[1]
    failures = []
    forms = os.path.join(root, "forms")
    graph = {}
    for name, path in sources(forms):
        text = open(path, encoding="utf-8").read()
        lines = text.count("\n")
        if lines > LONGEST:
            failures.append(f"forms/{name} has {lines} lines, more than {LONGEST}")
        unit = os.path.splitext(name)[0]
        graph.setdefault(unit, set()).update(u for u in INCLUDE.findall(text) if u != unit)
    for circle in circles(graph):
        failures.append("an include circle in forms/: " + " -> ".join(circle))
    for folder in PRODUCT:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                for number, line in enumerate(open(path, encoding="utf-8"), 1):
                    if XCB.search(line):
                        failures.append(f"{os.path.relpath(path, root)}:{number} speaks xcb outside x11/")
    for failure in failures:
        print(f"structure_check: {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
