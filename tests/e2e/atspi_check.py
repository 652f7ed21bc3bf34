#!/usr/bin/python3
"""The built trainer as a screen reader meets it: over AT-SPI, with python3-pyatspi as the client.

On a private Xvfb and the private D-Bus session bus it is started in (run it under
dbus-run-session), it starts at-spi2-core's bus launcher with accessibility off, as a desktop has it
until a screen reader has been turned on, and checks that the program keeps off the bus and that
no key but Esc changes its window. Then it turns accessibility on (the bus's IsEnabled, which
Orca sets), starts the program again and checks the tree the program offers, presses buttons
through their Press action and with real keys, and listens for the events a screen reader would
speak.

    dbus-run-session -- /usr/bin/python3 atspi_check.py [--bus desktop|activated] [--unheard] [--always-on] PROGRAM

By default the bus is started by hand on an X server that resets as its last client leaves, which
takes with it the bus's address the launcher puts on the root window (AT_SPI_BUS). With
--bus desktop it is started as a desktop's autostart does, and the address stays; with
--bus activated, D-Bus starts it when first asked, apart from the X session, and there is no
address on the root window; run that under env -u DISPLAY, which the bus would inherit. With
--unheard the program, with accessibility on, is to stay off the bus and deaf to every key but Esc,
as without accessibility: what a program does that cannot register on the bus. Whether Qt 5's
bridge can is a race between its start and the bus's answer, which a loaded machine can win: a
program that is on the bus when its keys are tried may take them. With --always-on
the check without accessibility is left out, for a program that takes accessibility to be on
whenever the bus's address is on the root window, as Qt 5 does.
"""

import argparse
import decimal
import os
import subprocess
import sys
import tempfile
import time

from spoken import answer_in_words
from xvfb import start_xvfb

PATIENCE = 10.0  # seconds any one wait may take; it bounds the wait, it measures nothing


def fail(message):
    print(f"atspi_check: {message}", file=sys.stderr)
    sys.exit(1)


try:
    import pyatspi
    from gi.repository import Gio, GLib
except ImportError as error:
    fail(f"python3-pyatspi is not installed ({error})")



def start_bus(how, runtime):
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not os.path.exists(launcher):
        fail(f"the AT-SPI bus cannot start: {launcher} is missing (Debian: at-spi2-core)")
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        fail("no D-Bus session bus: run this under dbus-run-session")
    if how == "activated":
        return activate_bus(runtime)
    # The memory backend: the launcher keeps IsEnabled in the desktop's settings otherwise.
    bus = subprocess.Popen([launcher, "--launch-immediately", "--a11y=0", "--screen-reader=0"],
                           env=dict(os.environ, GSETTINGS_BACKEND="memory"), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    time.sleep(0.3)
    if bus.poll() is not None:
        fail(f"the AT-SPI bus cannot start: its launcher exited with status {bus.returncode}")
    return bus


def activate_bus(runtime):
    """The bus as D-Bus starts it, in this check's own runtime folder and with the memory backend;
    the session bus hands it its own environment, which has no DISPLAY (see main)."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "UpdateActivationEnvironment",
                      GLib.Variant("(a{ss})", ({"XDG_RUNTIME_DIR": runtime, "GSETTINGS_BACKEND": "memory"},)),
                      None, Gio.DBusCallFlags.NONE, int(PATIENCE * 1000), None)
    try:
        session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
                          Gio.DBusCallFlags.NONE, int(PATIENCE * 1000), None)
    except GLib.Error as error:
        fail(f"D-Bus did not start the AT-SPI bus: {error.message}")
    return None


def root_bus_address():
    """The accessibility bus's address on the X root window, as a desktop's bus launcher puts it."""
    try:
        found = subprocess.run(["xprop", "-root", "AT_SPI_BUS"], capture_output=True, text=True,
                               timeout=PATIENCE)
    except FileNotFoundError:
        fail("xprop is not installed (Debian: x11-utils)")
    return found.stdout if found.returncode == 0 and "=" in found.stdout else None


def enable_accessibility():
    """What Orca does when it starts: sets the bus's IsEnabled, which Qt reads when a program starts."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, int(PATIENCE * 1000), None)


def xdotool(*arguments):
    try:
        return subprocess.run(["xdotool", *arguments], check=True, capture_output=True, text=True,
                              timeout=PATIENCE).stdout
    except FileNotFoundError:
        fail("xdotool is not installed")
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        fail(f"xdotool {' '.join(arguments)} failed: {error}")


def focus_window(pid):
    """The program's window given the X input focus, as a window manager would; its id."""
    window = xdotool("search", "--sync", "--onlyvisible", "--pid", str(pid)).split()[0]
    xdotool("windowfocus", "--sync", window)
    return window


def keys(*names):
    """Real key presses, through XTest, to the window with the input focus."""
    for name in names:
        xdotool("key", name)
        pump(0.15)


def picture(window):
    return subprocess.run(["xwd", "-silent", "-id", window], check=True, capture_output=True,
                          timeout=PATIENCE).stdout


def painted(window):
    """The window's picture once it is drawn: not of one colour, and the same at two looks in a row."""
    looks = [None]

    def settled():
        now = picture(window)
        middle = now[len(now) // 2:len(now) // 2 + 40000]
        same = now == looks[0] and len(set(middle)) > 2
        looks[0] = now
        return now if same else None

    return wait_until(settled, "the window drawn")


events = []
renamed = []  # what told of a new name, in order
asking = True  # whether the client comes to what gets the focus, as Orca does


def record(event):
    try:
        name = event.source.name
        # As Orca does each time it presents an object, and so tells the program it came.
        if event.type == "focus:" and asking:
            event.source.getRelationSet()
    except Exception:  # the object may be gone already
        name = None
    if event.type == "object:announcement":
        name = event.any_data  # the text announced
    if event.type == "object:property-change:accessible-name":
        renamed.append(event.source)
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


def role(node):
    """The role by its constant's name in pyatspi ("ROLE_PUSH_BUTTON"), not by libatspi's readable
    one, which at-spi2-core 2.56 (Debian 13) changed from "push button" to "button"."""
    return str(pyatspi.Role(node.getRole()))


def describe(node):
    return (role(node), node.name)


def button(window, name):
    for child in children(window):
        if role(child) == "ROLE_PUSH_BUTTON" and child.name == name:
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
    ("ROLE_LABEL", "Умножение десятичных дробей"),
    ("ROLE_LABEL", "на натуральное число"),
    ("ROLE_LABEL", None),  # the problem line, checked on its own
    ("ROLE_PUSH_BUTTON", "Проверка"),
    ("ROLE_LABEL", ""),
    ("ROLE_PUSH_BUTTON", "Далее"),
    ("ROLE_LABEL", "выбор ответа"),
] + [("ROLE_PUSH_BUTTON", name) for name in "7 8 9 4 5 6 1 2 3 0 , BSpase Выход".split()] + [
    ("ROLE_STATUS_BAR", ""),  # what is said unasked: its notification
]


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
    status = children(window)[-1]
    if [describe(child) for child in children(status)] != [("ROLE_NOTIFICATION", "")]:
        fail(f"the status bar holds {[describe(child) for child in children(status)]}")
    for child in children(window):
        if role(child) == "ROLE_PUSH_BUTTON" and not child.getState().contains(pyatspi.STATE_FOCUSABLE):
            fail(f"{describe(child)} is not focusable")
    descriptions = {child.name: child.description for child in children(window)}
    for name, description in [("Проверка", "Проверить ответ"), ("Далее", "Новый пример"),
                              ("BSpase", "Стереть последний знак ответа")]:
        if descriptions.get(name) != description:
            fail(f"{name!r} is described as {descriptions.get(name)!r}")


def line_of(window):
    return children(window)[2].name


def shown(since=0):
    """What was said unasked: the notifications shown, or with Qt 6.8 the texts announced."""
    return [name for kind, on, name in events[since:]
            if (kind == "object:state-changed:showing" and on) or kind == "object:announcement"]


def focused():
    return [name for kind, _, name in events if kind == "focus:"]


def close_with_esc(trainer, what=""):
    """Esc, which must end the program with status 0."""
    keys("Escape")
    try:
        status = trainer.wait(timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        fail(f"{what}Esc did not end the program")
    if status != 0:
        fail(f"{what}Esc ended the program with status {status}")


def check_inactive(program, environment, how="without accessibility", unless_heard=False):
    """Accessibility off (or unheard): the program stays off the bus, and no key but Esc changes its
    window. unless_heard: a program that did get onto the bus may take keys, since it is heard."""
    trainer = subprocess.Popen([program], env=environment)
    try:
        window = focus_window(trainer.pid)
        before = painted(window)
        keys("5", "comma", "BackSpace", "Tab", "Right", "Down", "space", "Return")
        changed = picture(window) != before
        heard = find_app(trainer.pid) is not None
        if unless_heard and heard:
            print("atspi_check: the program got onto the bus after all, and takes keys heard")
        elif changed:
            fail(f"{how} a key changed the window")
        elif heard:
            fail(f"{how} the program is on the AT-SPI bus")
        close_with_esc(trainer)
    finally:
        if trainer.poll() is None:
            trainer.kill()


def check_active(program, environment):
    # What the program says of the reader's arrival, on a logging category of its own.
    errors = tempfile.TemporaryFile(mode="w+")
    events.clear()
    trainer = subprocess.Popen([program], stderr=errors,
                               env=dict(environment, QT_LOGGING_RULES="umnozhenie.reader.debug=true"))
    try:
        app = wait_until(lambda: find_app(trainer.pid), "the program on the AT-SPI bus")
        window = wait_until(lambda: app.childCount and app.getChildAtIndex(0), "its window")
        if role(window) != "ROLE_FRAME" or window.name != "Умножение десятичных дробей на натуральное число":
            fail(f"the window is {describe(window)}")
        wait_until(lambda: len(children(window)) == len(EXPECTED_TREE), "the window's controls")
        check_tree(window)
        line = line_of(window)
        if not (line.endswith(" равно") and " умножить на " in line):
            fail(f"the problem line reads {line!r}")
        problem = line

        # With no window manager to do it, the window activates itself, and leads the reader to
        # the problem line, then to "7".
        wait_until(lambda: "7" in focused(), "the focus on 7 (the window never became active)")
        if focused()[-2:] != [problem, "7"]:
            fail(f"on activation the focus went to {focused()}, not the problem line, then 7")
        errors.seek(0)
        said = errors.read()
        if "the reader came to the reading focus" not in said:
            fail(f"the focus moved to 7 without the reader's arrival at the problem line: {said!r}")

        # Each row: the buttons pressed, then what the line must read and what must be said.
        cases = [
            ("digits and a comma", ["7", ",", "1"], problem + " 7 запятая 1", ["7", "7 запятая", "7 запятая 1"]),
            ("delete", ["BSpase"], problem + " 7 запятая", ["7 запятая"]),
            ("comma twice changes nothing but is said", [","], problem + " 7 запятая", ["запятая уже есть"]),
            ("wrong check", ["BSpase", "BSpase", "0", "Проверка"], problem + " 0",
             ["7", "ответ стёрт", "0", "ошибка"]),
            ("delete on nothing changes nothing but is said", ["BSpase", "BSpase"], problem,
             ["ответ стёрт", "ответ пуст"]),
            ("comma first changes nothing but is said", [","], problem, ["сначала цифра"]),
            ("typed again, checked again", ["0", "Проверка"], problem + " 0", ["0", "ошибка"]),
            ("same check again", ["Проверка"], problem + " 0", ["ошибка"]),
        ]
        right = product_text(problem)
        typed = ["BSpase"] + list(right) + ["Проверка"]
        cases.append(("right check", typed, problem + " " + answer_in_words(right),
                      ["ответ стёрт"] + [answer_in_words(right[:i + 1]) for i in range(len(right))] + ["верно"]))
        for name, pressed, want_line, want_shown in cases:
            events.clear()
            for key in pressed:
                press(window, key)
            pump(0.3)
            if line_of(window) != want_line:
                fail(f"{name}: the line reads {line_of(window)!r}, not {want_line!r}")
            if shown() != want_shown:
                fail(f"{name}: said {shown()}, not {want_shown}")

        # Real keys: Tab and an arrow move the focus, Space presses the focused button, a digit
        # key and Backspace theirs, Enter checks.
        events.clear()
        keys("BackSpace")
        for _ in right:
            keys("BackSpace")
        keys("Tab", "Right", "space", "5", "comma", "BackSpace", "Return")
        pump(0.3)
        if focused() != ["8", "9"]:
            fail(f"Tab and Right moved the focus to {focused()}, not 8, then 9")
        want = ["ответ стёрт", "ответ пуст", "9", "95", "95 запятая", "95", "ошибка"]
        if shown()[-len(want):] != want:
            fail(f"the keys said {shown()}, ending not in {want}")
        if line_of(window) != problem + " 95":
            fail(f"after the keys the line reads {line_of(window)!r}")

        events.clear()
        renamed.clear()
        press(window, "Далее")
        wait_until(lambda: line_of(window) != problem + " 95", "a new problem")
        pump(0.3)
        if not line_of(window).endswith(" равно"):
            fail(f"after Далее the line reads {line_of(window)!r}")
        if shown() != [line_of(window)]:
            fail(f"after Далее said {shown()}, not the new line once")
        # A reader keeps the name it has read until it is told of a new one; the line's is made of
        # its numbers and the answer, so it tells of it after they have changed.
        if not renamed or renamed[-1] != children(window)[2]:
            fail(f"after Далее the problem line did not tell of its new name last: the names told of were "
                 f"{[describe(node) for node in renamed]}")
        if children(window)[4].getState().contains(pyatspi.STATE_SHOWING):
            fail("the verdict still reports showing after Далее")

        press(window, "Выход")
        status = trainer.wait(timeout=PATIENCE)
        if status != 0:
            fail(f"the program ended with status {status}")
    except subprocess.TimeoutExpired:
        fail("Выход did not end the program")
    finally:
        if trainer.poll() is None:
            trainer.kill()
        errors.seek(0)
        sys.stderr.write(errors.read())


def check_late_reader(program, environment):
    """A reader that has not come to the problem line when the focus moves on to a button, by the
    program's patience or by an arrow key: the program says the line after that focus."""
    global asking
    asking = False
    late = {"patience": "no reader came to the reading focus within the patience",
            "an arrow": "the keyboard focus came to a button before a reader came to the reading focus"}
    for way, news in late.items():
        errors = tempfile.TemporaryFile(mode="w+")
        events.clear()
        trainer = subprocess.Popen([program], stderr=errors,
                                   env=dict(environment, QT_LOGGING_RULES="umnozhenie.reader.debug=true"))
        try:
            app = wait_until(lambda: find_app(trainer.pid), f"{way}: the program on the AT-SPI bus")
            window = wait_until(lambda: app.childCount and app.getChildAtIndex(0), f"{way}: its window")
            wait_until(lambda: len(children(window)) == len(EXPECTED_TREE), f"{way}: the window's controls")
            problem = line_of(window)
            wait_until(lambda: problem in focused(), f"{way}: the focus on the problem line")
            if way == "an arrow":
                keys("Down")
            wait_until(lambda: "7" in focused(), f"{way}: the focus on 7")
            seven = events.index(("focus:", 0, "7"))
            wait_until(lambda: problem in shown(seven), f"{way}: the problem said after the focus on 7")
            errors.seek(0)
            if news not in errors.read():
                errors.seek(0)
                fail(f"{way}: the program did not say {news!r}: {errors.read()!r}")
            close_with_esc(trainer, f"{way}: ")
        finally:
            if trainer.poll() is None:
                trainer.kill()
    asking = True


def main():
    parser = argparse.ArgumentParser(description="The trainer over AT-SPI.")
    parser.add_argument("--bus", choices=("launched", "desktop", "activated"), default="launched")
    parser.add_argument("--unheard", action="store_true")
    parser.add_argument("--always-on", action="store_true")
    parser.add_argument("program")
    options = parser.parse_args()
    program = options.program
    if options.bus == "activated" and "DISPLAY" in os.environ:
        fail("the bus D-Bus starts would be on the display DISPLAY names: run this under env -u DISPLAY")
    # A desktop keeps its X server's clients, so the server never resets.
    xvfb, display = start_xvfb(fail, ["-noreset"] if options.bus == "desktop" else [])
    os.environ["DISPLAY"] = display
    runtime = tempfile.TemporaryDirectory()
    bus = start_bus(options.bus, runtime.name)
    if options.bus == "desktop":
        wait_until(root_bus_address, "the bus's address on the root window (AT_SPI_BUS)")
    elif options.bus == "activated" and root_bus_address() is not None:
        fail(f"the X root window has the bus's address: {root_bus_address()}")
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtime.name)
    for name in ("QT_QPA_PLATFORM", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "AT_SPI_BUS_ADDRESS"):
        environment.pop(name, None)
    try:
        pyatspi.Registry.registerEventListener(record, "object:state-changed:showing", "object:announcement",
                                               "object:property-change:accessible-name", "focus:")
        if not options.always_on:
            check_inactive(program, environment)
        enable_accessibility()
        if options.unheard:
            check_inactive(program, environment, "with accessibility on, unheard,", unless_heard=True)
            print("atspi_check: no key typed unheard, with accessibility off and on")
            return
        check_active(program, environment)
        check_late_reader(program, environment)
        if not options.always_on:
            print("atspi_check: off the bus and deaf to keys without accessibility")
        print("atspi_check: with accessibility the tree, presses, keys, focus, speech, a late reader and exit as "
              "expected")
    finally:
        if bus is not None:
            bus.terminate()
        xvfb.terminate()


if __name__ == "__main__":
    main()
