#!/usr/bin/env python3
"""Reads the program's accessibility tree over AT-SPI.

Every control that can take the keyboard focus and is showing must have a
non-empty name; each name given on the command line must be somewhere in the
tree. Prints what it found; exits 1 on a fault, 2 when the program never shows
up on the bus.

  accessible_names.py APPLICATION-NAME [EXPECTED-NAME...]
"""

import sys
import time

import pyatspi


def find_application(name, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name.lower() == name.lower():
                return app
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    yield node, depth
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    app = find_application(sys.argv[1])
    if app is None:
        print(f"FAIL: {sys.argv[1]} is not on the accessibility bus")
        return 2
    names = set()
    unnamed = []
    focusable = 0
    for node, depth in walk(app):
        states = node.getState()
        role = node.getRoleName()
        names.add(node.name)
        if states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING):
            focusable += 1
            print(f"{'  ' * depth}{role}: {node.name!r}")
            if not node.name.strip():
                unnamed.append(f"{role} at depth {depth}")
    faults = [f"focusable {what} has no name" for what in unnamed]
    faults += [f"no control is named {want!r}" for want in sys.argv[2:] if want not in names]
    for fault in faults:
        print("FAIL:", fault)
    print(f"{focusable} focusable controls showing")
    if focusable == 0:
        print("FAIL: no focusable control found")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
