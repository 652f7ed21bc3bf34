#!/usr/bin/python3
"""The built trainer as a screen reader meets it: over AT-SPI, with python3-pyatspi as the client.

On a private Xvfb and the private D-Bus session bus it is started in (run it under
dbus-run-session), it starts at-spi2-core's bus launcher, then the program with Qt's accessibility
on, and checks the tree the program offers, presses buttons through their Press action, and
listens for the events a screen reader would speak.

    dbus-run-session -- /usr/bin/python3 atspi_check.py PROGRAM
"""

import decimal
import os
import subprocess
import sys
import tempfile
import time

PATIENCE = 10.0  # seconds any one wait may take; it bounds the wait, it measures nothing


def fail(message):
    print(f"atspi_check: {message}", file=sys.stderr)
    sys.exit(1)


try:
    import pyatspi
    from gi.repository import GLib
except ImportError as error:
    fail(f"python3-pyatspi is not installed ({error})")


def start_xvfb():
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except FileNotFoundError:
        fail("Xvfb is not installed")
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                fail("Xvfb did not start")
            number += chunk
    return server, ":" + number.decode().strip()


def start_bus():
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not os.path.exists(launcher):
        fail(f"the AT-SPI bus cannot start: {launcher} is missing (Debian: at-spi2-core)")
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        fail("no D-Bus session bus: run this under dbus-run-session")
    bus = subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    time.sleep(0.3)
    if bus.poll() is not None:
        fail(f"the AT-SPI bus cannot start: its launcher exited with status {bus.returncode}")
    return bus


events = []


def record(event):
    try:
        name = event.source.name
    except Exception:  # the object may be gone already
        name = None
    events.append((event.type, event.detail1, name))


def pump(seconds):
    """Lets events arrive for that long."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_until(condition, what):
    end = time.monotonic() + PATIENCE
    while time.monotonic() < end:
        pump(0.05)
        value = condition()
        if value:
            return value
    fail(f"gave up waiting for {what}")


def find_app(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def describe(node):
    return (node.getRoleName(), node.name)


def button(window, name):
    for child in children(window):
        if child.getRoleName() == "push button" and child.name == name:
            return child
    fail(f"no push button named {name!r}")


def press(window, name):
    action = button(window, name).queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    # Focusable while a screen reader is there, so Qt adds its own SetFocus.
    if names != ["Press", "SetFocus"]:
        fail(f"{name!r} has the actions {names}, not Press and SetFocus")
    action.doAction(0)
    pump(0.4)


def product_text(line):
    """The product of the problem line in words, written as the trainer writes numbers."""
    words = line.split()
    first, second = words[0], words[3]
    value = decimal.Decimal(first.replace(",", ".")) * decimal.Decimal(second.replace(",", "."))
    text = format(value.normalize(), "f")
    return text.replace(".", ",")


EXPECTED_TREE = [
    ("label", "Умножение десятичных дробей"),
    ("label", "на натуральное число"),
    ("notification", None),  # the problem line, checked on its own
    ("push button", "Проверка"),
    ("notification", ""),
    ("push button", "Далее"),
    ("label", "выбор ответа"),
] + [("push button", name) for name in "7 8 9 4 5 6 1 2 3 0 , BSpase Выход".split()]


def check_tree(window):
    seen = [describe(child) for child in children(window)]
    for at, (want, got) in enumerate(zip(EXPECTED_TREE, seen)):
        if want[0] != got[0] or (want[1] is not None and want[1] != got[1]):
            fail(f"child {at} is {got}, not {want}; the tree is {seen}")
    if len(seen) != len(EXPECTED_TREE):
        fail(f"the window has {len(seen)} children, not {len(EXPECTED_TREE)}: {seen}")
    for child in children(window):
        if child.getIndexInParent() != children(window).index(child):
            fail(f"{describe(child)} does not know its place")
    verdict = children(window)[4]
    if verdict.getState().contains(pyatspi.STATE_SHOWING):
        fail("the empty verdict reports showing")
    descriptions = {child.name: child.description for child in children(window)}
    for name, description in [("Проверка", "Проверить ответ"), ("Далее", "Новый пример"),
                              ("BSpase", "Стереть последний знак ответа")]:
        if descriptions.get(name) != description:
            fail(f"{name!r} is described as {descriptions.get(name)!r}")


def line_of(window):
    return children(window)[2].name


def shown():
    return [name for kind, on, name in events if kind == "object:state-changed:showing" and on]


def main():
    if len(sys.argv) != 2:
        fail("usage: atspi_check.py PROGRAM")
    program = sys.argv[1]
    xvfb, display = start_xvfb()
    os.environ["DISPLAY"] = display
    bus = start_bus()
    runtime = tempfile.TemporaryDirectory()
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=runtime.name)
    environment.pop("QT_QPA_PLATFORM", None)
    trainer = None
    try:
        pyatspi.Registry.registerEventListener(record, "object:state-changed:showing", "focus:")
        trainer = subprocess.Popen([program], env=environment)
        app = wait_until(lambda: find_app(trainer.pid), "the program on the AT-SPI bus")
        window = wait_until(lambda: app.childCount and app.getChildAtIndex(0), "its window")
        if window.getRoleName() != "frame" or window.name != "Умножение десятичных дробей на натуральное число":
            fail(f"the window is {describe(window)}")
        wait_until(lambda: len(children(window)) == len(EXPECTED_TREE), "the window's controls")
        check_tree(window)
        line = line_of(window)
        if not (line.endswith(" равно") and " умножить на " in line):
            fail(f"the problem line reads {line!r}")
        problem = line

        # Each row: the buttons pressed, then what the line must read and what must be announced.
        cases = [
            ("digits and a comma", ["7", ",", "1"], problem + " 7,1",
             [problem + " 7", problem + " 7,", problem + " 7,1"]),
            ("delete", ["BSpase"], problem + " 7,", [problem + " 7,"]),
            ("comma twice changes nothing", [","], problem + " 7,", []),
            ("wrong check", ["BSpase", "BSpase", "0", "Проверка"], problem + " 0",
             [problem + " 7", problem, problem + " 0", "ошибка"]),
            ("same check again", ["Проверка"], problem + " 0", ["ошибка"]),
        ]
        right = product_text(problem)
        typed = ["BSpase"] + list(right) + ["Проверка"]
        cases.append(("right check", typed, problem + " " + right,
                      [problem] + [problem + " " + right[:i + 1] for i in range(len(right))] + ["верно"]))
        for name, pressed, want_line, want_shown in cases:
            events.clear()
            for key in pressed:
                press(window, key)
            pump(0.3)
            if line_of(window) != want_line:
                fail(f"{name}: the line reads {line_of(window)!r}, not {want_line!r}")
            if shown() != want_shown:
                fail(f"{name}: announced {shown()}, not {want_shown}")

        events.clear()
        press(window, "Далее")
        wait_until(lambda: line_of(window) != problem + " " + right, "a new problem")
        pump(0.3)
        if line_of(window).endswith(right) or not line_of(window).endswith(" равно"):
            fail(f"after Далее the line reads {line_of(window)!r}")
        if shown() != [line_of(window)]:
            fail(f"after Далее announced {shown()}, not the new line once")
        if children(window)[4].getState().contains(pyatspi.STATE_SHOWING):
            fail("the verdict still reports showing after Далее")

        press(window, "Выход")
        try:
            status = trainer.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            fail("Выход did not end the program")
        if status != 0:
            fail(f"the program ended with status {status}")
        print("atspi_check: tree, presses, announcements and exit as expected")
    finally:
        if trainer is not None and trainer.poll() is None:
            trainer.kill()
        bus.terminate()
        xvfb.terminate()


if __name__ == "__main__":
    main()
