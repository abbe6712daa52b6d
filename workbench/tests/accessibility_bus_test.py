"""Drives the workbench over the accessibility bus as a screen reader does: finds "Assemble" and
"Step" by name, presses them, and reads AL's register line, the traffic lights' description and
the RAM window's first cell through its table.
Exit status 77 when the bus cannot be reached (the test is then skipped)."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

SKIP = 77


def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    sys.exit(1)


def wait_for(what, find, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        pump(0.1)
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]
    fail("no " + what + " within %d seconds (applications: %r)" % (seconds, apps))


def pump(seconds):
    """Lets events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def app_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == name:
            return a
    return None


def nodes(root):
    """Every node below root, breadth first, the menus left out; a node that goes away while
    walking is passed over."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        try:
            if node.getRole() in (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU):
                continue
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except Exception:
            continue
        for child in children:
            if child is not None:
                yield child
                queue.append(child)


def find(root, pred):
    for node in nodes(root):
        try:
            if pred(node):
                return node
        except Exception:
            pass
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def main():
    ferrule, source = sys.argv[1], sys.argv[2]
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as e:  # no accessibility bus
        print("SKIPPED: the accessibility bus cannot be reached: %s" % e, file=sys.stderr)
        sys.exit(SKIP)

    names = []
    pyatspi.Registry.registerEventListener(
        lambda e: names.append(e.source.name if e.source is not None else ""),
        "object:property-change:accessible-name")

    proc = subprocess.Popen([ferrule, source])
    try:
        app = wait_for("application \"Ferrule\" on the bus", lambda: app_named("Ferrule"))
        # The source is open once the main window's caption names it.
        wait_for("main window with the source", lambda: find(
            app, lambda n: n.getRole() == pyatspi.ROLE_FRAME and (n.name or "").endswith("lights.asm")))
        assemble = wait_for("\"Assemble\" button", lambda: find(
            app, lambda n: n.name == "Assemble" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON))
        step = find(app, lambda n: n.name == "Step" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        if step is None:
            fail("no \"Step\" button")
        press(assemble)
        wait_for("status line with the assembly's success", lambda: find(
            app, lambda n: n.getRole() == pyatspi.ROLE_LABEL and "Success." in (n.name or "")))
        press(step)
        al = wait_for("AL's line after MOV AL,84", lambda: find(
            app, lambda n: n.getRole() == pyatspi.ROLE_LABEL and (n.name or "").startswith("AL 10000100")))
        print("AL's line: " + al.name)
        if al.name != "AL 10000100 84 -124":
            fail("AL reads %r" % al.name)
        pump(0.5)
        if not any(n.startswith("AL 10000100") for n in names):
            fail("no name change reported for AL's line (heard %r)" % names[-10:])
        press(step)
        lights = wait_for("traffic lights window", lambda: find(
            app, lambda n: n.name == "Traffic Lights on Port One"
            and n.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG)))
        text = wait_for("traffic lights' description", lambda: (
            lights.description if lights.description == "Left lights: red. Right lights: green." else None), 5)
        print("Traffic lights: " + text)
        ram = wait_for("RAM window", lambda: find(
            app, lambda n: n.name == "RAM Hexadecimal View"
            and n.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG)))
        table = ram.queryTable()
        if (table.nRows, table.nColumns) != (16, 16):
            fail("RAM table is %d by %d" % (table.nRows, table.nColumns))
        first = ram.description.split()[1]  # "00: D0 ..." reads the cell at 00 after the row's heading
        cell = table.getAccessibleAt(0, 0).name
        print("RAM cell 00: " + cell)
        if cell != first:
            fail("RAM cell 00 reads %r, its row %r" % (cell, ram.description.split("\n")[0]))
        buttons = [n.name for n in nodes(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                   and n.name in ("Traffic Lights", "VDU")]
        if sorted(set(buttons)) != ["Traffic Lights", "VDU"]:
            fail("picture buttons read %r" % buttons)
        print("PASS")
    finally:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()


main()
