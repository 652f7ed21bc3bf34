#!/usr/bin/python3
"""The built trainer under the Orca screen reader, driven by the keyboard as a blind pupil would.

On a private Xvfb, window manager, AT-SPI bus and speech-dispatcher (whose sound goes to libao's
null device), in ru_RU.UTF-8, it starts Orca, then the program, presses keys with xdotool and
checks what Orca says, read from Orca's debug output as Orca writes it. Run it under
dbus-run-session, which gives it a private D-Bus session bus:

    dbus-run-session -- /usr/bin/python3 orca_check.py [--clicks | --keypad | --starts N] [--bare]
        [--patience S] [--print] [--orca-log FILE] PROGRAM

Without --clicks it does a whole exercise with the keys alone from the start focus; with --clicks
it clicks "7" twenty times with Orca's flat-review keys and checks, over AT-SPI, that each click
typed exactly one character; with --keypad it turns Num Lock on, holds digit keys 1.5 s under the
server's own auto-repeat, each hold to type one character, and does the whole exercise on the
keypad's digits and decimal key; with --starts it starts the program N times and checks that each
start reads out the problem. --bare leaves out the window manager. Every start must have Orca come
to the problem line before the focus moves on, as the program says on its logging category
umnozhenie.reader. It prints each step's keys and what Orca said after them; --print adds
everything Orca said, in order, and --orca-log keeps Orca's whole debug output.
"""

import argparse
import ctypes
import decimal
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from spoken import answer_in_words
from xvfb import start_xvfb

patience = 20.0  # seconds any one wait may take; it bounds the wait, it measures nothing
orca_log = None  # where a copy of Orca's debug output goes, if anywhere


def fail(message):
    print(f"orca_check: {message}", file=sys.stderr, flush=True)
    if orca_log:
        print(f"orca_check: Orca's debug output is in {orca_log}", file=sys.stderr, flush=True)
    sys.exit(1)


class Speech:
    """What Orca says, read line by line from its debug output on a pseudo-terminal.

    Python line-buffers a file that is a terminal, so each line arrives as Orca writes it."""

    SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\s*[\[{]|\s*$)")
    # What Orca does to a control for a flat-review click: pointer clicks, then its Press action
    # where it takes the clicks for failed; Orca 48 runs the Press action alone, where the control
    # has no Click one. With the time of Orca's clock, in seconds of the day.
    COMMAND = re.compile(r"^(\d+):(\d+):([\d.]+) - (?:EVENT SYNTHESIZER: (?:Generating (b1c) mouse event|(press) on )"
                         r"|AXEventSynthesizer: ' (press) ' on )")

    def __init__(self, copy=None):
        self.copy = open(copy, "wb") if copy else None
        self.master, slave = pty.openpty()
        self.path = os.ttyname(slave)
        self._slave = slave  # held open, so the terminal stays whatever Orca does with it
        self.said = []
        self.commands = []  # (kind, time): "b1c" for a pointer click, "press" for the Press action
        self._changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            if self.copy:
                self.copy.write(chunk)
                self.copy.flush()
            *lines, pending = pending.split(b"\n")
            texts = [line.decode("utf-8", "replace").rstrip("\r") for line in lines]
            spoken = [match.group(1) for match in map(self.SPOKEN.search, texts) if match]
            commands = [(match.group(4) or match.group(5) or match.group(6),
                         int(match.group(1)) * 3600 + int(match.group(2)) * 60 + float(match.group(3)))
                        for match in map(self.COMMAND.search, texts) if match]
            if spoken or commands:
                with self._changed:
                    self.said.extend(spoken)
                    self.commands.extend(commands)
                    self._changed.notify_all()

    def mark(self):
        with self._changed:
            return len(self.said)

    def since(self, mark):
        with self._changed:
            return list(self.said[mark:])

    def wait_for(self, mark, wanted, what, desktop, required=True, within=None):
        """The first utterance from mark on that satisfies wanted, within the patience (or the
        seconds given); if none and it is not required, None."""
        end = time.monotonic() + (patience if within is None else within)
        with self._changed:
            while True:
                for line in self.said[mark:]:
                    if wanted(line):
                        return line
                if not desktop.alive():
                    fail(f"{what}: Orca has exited ({desktop.orca_end()}); it said {self.said[mark:]}")
                left = end - time.monotonic()
                if left <= 0:
                    if not required:
                        return None
                    fail(f"gave up waiting for {what}; Orca said {self.said[mark:]}")
                self._changed.wait(min(left, 0.5))


def wait_until(condition, what):
    end = time.monotonic() + patience
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    fail(f"gave up waiting for {what}")



def russian_locale(work):
    """Variables for ru_RU.UTF-8, compiled into work when the system has not generated it."""
    variables = {"LANG": "ru_RU.UTF-8", "LANGUAGE": "ru", "LC_ALL": "ru_RU.UTF-8"}
    probe = [sys.executable, "-c", "import locale; locale.setlocale(locale.LC_ALL, '')"]
    if subprocess.run(probe, env=dict(os.environ, **variables), capture_output=True).returncode == 0:
        return variables
    locales = os.path.join(work, "locale")
    os.makedirs(locales)
    # localedef exits 1 for mere warnings; whether the locale loads is what counts.
    subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", os.path.join(locales, "ru_RU.UTF-8")],
                   capture_output=True)
    variables["LOCPATH"] = locales
    if subprocess.run(probe, env=dict(os.environ, **variables), capture_output=True).returncode != 0:
        fail("ru_RU.UTF-8 is not generated and localedef could not build it (Debian: locales)")
    return variables


SPEECHD_CONF = """\
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
"""

# Orca will not start beside another Orca of the same user anywhere on the machine, and one started
# with --replace kills every other by the process name "orca"; this one is alone on its display. So
# it finds no other, and keeps the name its interpreter gives it.
PGREP = """\
#!/bin/sh
[ "$*" = "-u $(id -u) -x orca" ] && exit 1
exec /usr/bin/pgrep "$@"
"""
SETPROCTITLE = """\
def setproctitle(title):
    pass
"""


class Desktop:
    """Xvfb, openbox (unless told not to), the AT-SPI bus, speech-dispatcher and Orca, all private
    to one run."""

    def __init__(self, work, orca_log=None, window_manager=True):
        self.work = work
        self.window_manager = window_manager
        self.processes = []
        home = os.path.join(work, "home")
        runtime = os.path.join(work, "runtime")
        config = os.path.join(home, ".config")
        tools = os.path.join(work, "bin")
        os.makedirs(os.path.join(config, "speech-dispatcher"))
        os.makedirs(runtime, mode=0o700)
        os.makedirs(tools)
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as conf:
            conf.write(SPEECHD_CONF)
        with open(os.path.join(home, ".libao"), "w") as conf:
            conf.write("default_driver=null\n")
        with open(os.path.join(tools, "pgrep"), "w") as script:
            script.write(PGREP)
        os.chmod(os.path.join(tools, "pgrep"), 0o755)
        with open(os.path.join(tools, "setproctitle.py"), "w") as module:
            module.write(SETPROCTITLE)
        self.tools = tools
        self.env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config,
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"),
                        PATH=tools + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"), **russian_locale(work))
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "SPEECHD_ADDRESS"):
            self.env.pop(name, None)
        self.speech = Speech(orca_log)
        self.orca = None

    def start(self, command, log=None, **variables):
        output = open(os.path.join(self.work, log), "w") if log else subprocess.DEVNULL
        try:
            process = subprocess.Popen(command, env=dict(self.env, **variables), stdout=output,
                                       stderr=subprocess.STDOUT)
        except FileNotFoundError:
            fail(f"{command[0]} is not installed")
        self.processes.append(process)
        return process

    def last_line(self, log):
        try:
            with open(os.path.join(self.work, log), errors="replace") as text:
                lines = [line.strip() for line in text if line.strip()]
        except OSError:
            return ""
        return lines[-1] if lines else ""

    def up(self):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            fail("no D-Bus session bus: run this under dbus-run-session")
        xvfb, display = start_xvfb(fail)
        self.processes.append(xvfb)
        self.env["DISPLAY"] = display
        if self.window_manager:
            self.start_window_manager()
        self.start_bus()
        self.start_speech()
        self.start_orca()

    def start_orca(self):
        """Orca, once it has said it is there."""
        mark = self.speech.mark()
        self.orca = self.start(["/usr/bin/python3", shutil.which("orca"), f"--debug-file={self.speech.path}"],
                               "orca.log", PYTHONPATH=self.tools)
        end = time.monotonic() + patience
        while not self.speech.since(mark):
            if not self.alive():
                fail(f"Orca cannot start: it exited with status {self.orca.returncode}: {self.last_line('orca.log')}")
            if time.monotonic() > end:
                fail(f"Orca cannot start: it said nothing in {patience:g} s: {self.last_line('orca.log')}")
            time.sleep(0.05)

    def restart_orca(self):
        self.orca.terminate()
        try:
            self.orca.wait(timeout=patience)
        except subprocess.TimeoutExpired:
            self.orca.kill()
            self.orca.wait()
        self.start_orca()

    def start_window_manager(self):
        ready = os.path.join(self.work, "wm-ready")
        os.mkfifo(ready)
        wm = self.start(["openbox", "--startup", f"sh -c 'echo > {ready}'"], "openbox.log")
        fd = os.open(ready, os.O_RDONLY | os.O_NONBLOCK)
        try:
            wait_until(lambda: wm.poll() is not None or read_some(fd), "the window manager")
        finally:
            os.close(fd)
        if wm.poll() is not None:
            fail(f"openbox exited with status {wm.returncode}: {self.last_line('openbox.log')}")

    def start_bus(self):
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.path.exists(launcher):
            fail(f"the AT-SPI bus cannot start: {launcher} is missing (Debian: at-spi2-core)")
        bus = self.start([launcher, "--launch-immediately"], "at-spi.log")
        wait_until(lambda: bus.poll() is not None or session_has(self.env, "org.a11y.Bus"), "the AT-SPI bus")
        if bus.poll() is not None:
            fail(f"the AT-SPI bus cannot start: its launcher exited with status {bus.returncode}: "
                 f"{self.last_line('at-spi.log')}")

    def start_speech(self):
        """speech-dispatcher, asked to speak once: Orca waits on its utterances, and one that never
        ends, for want of a sound device, would leave Orca deaf to every key."""
        try:
            import speechd
        except ImportError:
            fail("the speech service cannot start: python3-speechd is not installed")
        server = self.start(["speech-dispatcher", "--run-single", "--timeout", "0"], "speech-dispatcher.log")
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        wait_until(lambda: server.poll() is not None or os.path.exists(socket), "the speech service")
        if server.poll() is not None:
            fail(f"the speech service cannot start: speech-dispatcher exited with status {server.returncode}: "
                 f"{self.last_line('speech-dispatcher.log')}")
        done = threading.Event()
        try:
            client = speechd.SSIPClient("orca_check", socket_path=socket, autospawn=False)
            client.set_language("ru")
            client.speak("проверка", callback=lambda *_: done.set(), event_types=(speechd.CallbackType.END,))
        except Exception as error:
            fail(f"the speech service does not answer: {error}")
        finished = done.wait(patience)
        client.close()
        if not finished:
            fail("the speech service cannot finish an utterance: it has no sound output it can use")

    def alive(self):
        return self.orca is not None and self.orca.poll() is None

    def orca_end(self):
        return f"status {self.orca.returncode}: {self.last_line('orca.log')}"

    def key(self, name, action="key"):
        subprocess.run(["xdotool", action, name], env=self.env, check=True, timeout=patience)

    def down(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def read_some(fd):
    try:
        return bool(os.read(fd, 64))
    except BlockingIOError:
        return False


def session_has(env, name):
    result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                            env=env, capture_output=True, text=True, timeout=patience)
    return "boolean true" in result.stdout


PROBLEM = re.compile(r"(\d+(?:,\d+)?) умножить на (\d+(?:,\d+)?) равно")


def product_text(problem):
    """The product in words of the problem line, written as the trainer writes numbers."""
    first, second = PROBLEM.search(problem).groups()
    value = decimal.Decimal(first.replace(",", ".")) * decimal.Decimal(second.replace(",", "."))
    return format(value.normalize(), "f").replace(".", ",")


def says_alone(text):
    """Whether an utterance is exactly that short announcement: Orca says one with a full stop;
    its echo of a key ends in a space instead."""
    return lambda line: line in (text, text + ".")


def on_seven(line):
    """Whether an utterance reads the keyboard focus on "7"."""
    return says_word("7")(line) and BUTTON in line


def first_on_seven(said):
    """Where in a list of utterances the first reading of the focus on "7" stands, or its length."""
    return next((at for at, line in enumerate(said) if on_seven(line)), len(said))


def says_answer(problem, answer):
    """Whether an utterance reads exactly that answer: alone, as a short announcement, or after
    the problem line."""
    spoken = answer_in_words(answer)
    in_line = re.compile(re.escape(problem) + (" " + re.escape(spoken) if spoken else "") + r"(?![ \d,])")
    return lambda line: (spoken != "" and says_alone(spoken)(line)) or bool(in_line.search(line))


def says_word(word):
    pattern = re.compile(r"(?<!\w)" + re.escape(word) + r"(?!\w)")
    return lambda line: bool(pattern.search(line))


BUTTON = "кнопка"  # Orca's role name for a push button in Russian
KEY_NAMES = {",": "comma", **{digit: digit for digit in "0123456789"}}


class Exercise:
    """Keys pressed and what Orca said after each, step by step, with keystrokes per character."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.speech = desktop.speech
        self.steps = []
        self.faults = []  # what went wrong where the exercise can still go on
        self.names = KEY_NAMES  # the key that types each character of an answer
        self.type_key = lambda name: desktop.key(name)

    def step(self, name, keys, wanted, what):
        mark = self.speech.mark()
        for key in keys:
            self.desktop.key(key)
        heard = self.speech.wait_for(mark, wanted, what, self.desktop)
        self.steps.append((name, list(keys), 0, self.speech.since(mark)))
        return heard

    def type_answer(self, problem, answer, name):
        mark = self.speech.mark()
        for at, character in enumerate(answer):
            self.type_key(self.names[character])
            self.speech.wait_for(mark, says_answer(problem, answer[:at + 1]),
                                 f"the answer {answer[:at + 1]!r} read out after the key {character!r}",
                                 self.desktop)
        self.steps.append((name, [self.names[c] for c in answer], len(answer), self.speech.since(mark)))

    def focus(self):
        """The last button Orca read out."""
        heard = [said for _, _, _, lines in self.steps for said in lines if BUTTON in said]
        return heard[-1] if heard else ""

    def report(self, out=sys.stdout):
        for name, keys, characters, heard in self.steps:
            per = f", {len(keys) / characters:.2f} keystrokes per character" if characters else ""
            print(f"{name}: keys {' '.join(keys) or '(none)'}{per}", file=out)
            for line in heard:
                print(f"    Orca: {line}", file=out)
        keys = sum(len(keys) for _, keys, _, _ in self.steps)
        characters = sum(characters for _, _, characters, _ in self.steps)
        if characters:
            print(f"in all: {keys} keystrokes for {characters} characters of answers, "
                  f"{keys / characters:.2f} per character", file=out)


def close(desktop, trainer):
    # Qt hands every key to the screen reader and keeps a copy of it until the reader answers; one
    # still waiting when the program ends is a copy Qt never frees. So Esc is let go only once the
    # program has gone.
    desktop.key("Escape", "keydown")
    try:
        status = trainer.wait(timeout=patience)
    except subprocess.TimeoutExpired:
        fail("Esc did not close the program")
    finally:
        desktop.key("Escape", "keyup")
    if status != 0:
        fail(f"the program ended with status {status}: {desktop.last_line('program.log')}")


# What the program says on its logging category umnozhenie.reader when the keyboard focus first
# comes to a button: Orca came to the problem line first, or it had not yet, and the program said
# the line itself after the focus.
READER_RULES = "umnozhenie.reader.debug=true"
READER_CAME = "the reader came to the reading focus"
READER_LATE = {"no reader came to the reading focus within the patience":
               "the program's patience ran out before Orca came to the problem line",
               "the keyboard focus came to a button before a reader came to the reading focus":
               "the focus came to a button before Orca came to the problem line"}


def reader_news(desktop):
    """What the program said of the reader's arrival at its start, or None while it has said nothing."""
    try:
        with open(os.path.join(desktop.work, "program.log"), errors="replace") as log:
            for line in log:
                if READER_CAME in line:
                    return READER_CAME
                for late in READER_LATE:
                    if late in line:
                        return late
    except OSError:
        pass
    return None


def launch(run, program):
    """The program started; once its keyboard focus is on a button, what it said of the reader's
    arrival. No time decides which: the program says it."""
    desktop = run.desktop
    trainer = desktop.start([program], "program.log", QT_LOGGING_RULES=READER_RULES)

    def news():
        if trainer.poll() is not None:
            fail(f"the program ended with status {trainer.returncode}: {desktop.last_line('program.log')}")
        return reader_news(desktop)

    return trainer, wait_until(news, "the focus on a button, which the program tells of on umnozhenie.reader "
                                     "(its window may never have become active)")


def orca_major(run):
    version = re.search(r"(\d+)\.", subprocess.run(["orca", "--version"], env=run.desktop.env, capture_output=True,
                                                  text=True, timeout=patience).stdout)
    if version is None:
        fail("orca --version does not tell Orca's version")
    return int(version.group(1))


def came_first(run, news, said):
    """Whether Orca came to the problem line before the focus moved to "7". The program knows it from
    Orca asking for the line's relations as it presents it. Orca 48 keeps the relations it asked for
    in a cache of its own, which a new object can find another's answer in (its debug output then
    shows the line presented with no "is labelled by"), and asks nothing: there, where the program
    could not tell, what Orca said decides: the problem line before "7"."""
    if news == READER_CAME:
        return True
    if run.orca < 48:
        return False
    return any(PROBLEM.search(text) for text in said[:first_on_seven(said)])


def start_program(run, program):
    """The program started, once Orca has come to its problem line and read out the start focus on
    "7". A start where the program's fallback moved the focus instead fails."""
    desktop, speech = run.desktop, run.speech
    mark = speech.mark()
    trainer, news = launch(run, program)
    speech.wait_for(mark, on_seven, "the focus on \"7\"", desktop)
    if not came_first(run, news, speech.since(mark)):
        fail(f"at the start {READER_LATE[news]} (the program: {news!r}); Orca said {speech.since(mark)}")
    return trainer


def starts(run, program, count):
    """The program started count times, each closed with Esc; each start must have Orca come to the
    problem line and read it out, then the focus on "7"."""
    desktop, speech = run.desktop, run.speech
    came = heard = 0
    for number in range(1, count + 1):
        # Orca 48 keys what it keeps of an object by the object's identity, which an object of the
        # program's next start can take over: under one Orca 48 a next start's "7" was taken for
        # dead and never read out. Each start there meets an Orca of its own.
        if number > 1 and run.orca >= 48:
            desktop.restart_orca()
        mark = speech.mark()
        trainer, news = launch(run, program)
        speech.wait_for(mark, on_seven, f"start {number}: the focus on \"7\"", desktop)
        # Where Orca had not come to the line, the program says it after the focus.
        seven = mark + first_on_seven(speech.since(mark))
        line = speech.wait_for(mark if news == READER_CAME else seven + 1,
                               lambda said: PROBLEM.search(said) is not None,
                               f"start {number}: the problem read out", desktop, required=False)
        first = came_first(run, news, speech.since(mark))
        came += first
        heard += line is not None
        told = ("Orca came to the problem line" if news == READER_CAME
                else f"Orca read the problem line before \"7\", which the program could not tell ({READER_LATE[news]})"
                if first else READER_LATE[news])
        run.steps.append((f"start {number}: {told}", [], 0, speech.since(mark)))
        close(desktop, trainer)
    print(f"{heard} of {count} starts read out the problem; in {came} Orca came to the problem line "
          f"before the focus moved on, in {count - came} the program said it after the focus", flush=True)
    if heard != count or came != count:
        fail(f"of {count} starts {count - heard} did not read out the problem and in {count - came} Orca "
             "did not come to the problem line before the focus moved on")


def exercise(run, program, first=None):
    """A whole exercise from the start focus; first(trainer, problem), if given, runs before it
    and leaves the answer empty."""
    desktop, speech = run.desktop, run.speech
    mark = speech.mark()
    trainer = start_program(run, program)
    line = speech.wait_for(mark, lambda said: PROBLEM.search(said) is not None, "the problem read out", desktop,
                           required=False)
    run.steps.append(("start", [], 0, speech.since(mark)))
    if line is None:
        run.faults.append("Orca did not read out the problem at the start")
        line = review_to(run, LINES.index("умножить на"))
    problem = PROBLEM.search(line).group(0)
    if first:
        first(trainer, problem)

    right = product_text(problem)
    run.type_answer(problem, right, f"the right answer {right}")
    checked = len(run.steps)
    run.step("Enter", ["Return"], says_word("верно"), "\"верно\" after Enter")

    # From wherever the focus is, up to the row of "Проверка" and "Далее", then along it.
    for _ in range(12):
        focus = run.focus()
        if says_word("Далее")(focus):
            break
        key = "Right" if says_word("Проверка")(focus) else "Up"
        run.step(f"arrow {key}", [key], lambda said: BUTTON in said, f"the focus read out after {key}")
    else:
        fail("the arrows did not bring the focus to \"Далее\"")
    verdicts = [said for _, _, _, heard in run.steps[checked:] for said in heard if says_word("верно")(said)]
    if len(verdicts) != 1:
        fail(f"the verdict was read {len(verdicts)} times: {verdicts}")

    line = run.step("Space on Далее", ["space"], lambda said: PROBLEM.search(said) is not None
                    and says_answer(PROBLEM.search(said).group(0), "")(said), "the new problem read out")
    problem = PROBLEM.search(line).group(0)
    right = product_text(problem)
    wrong = right[:-1] + str((int(right[-1]) + 1) % 10)
    run.type_answer(problem, wrong, f"a wrong answer {wrong} (right: {right})")
    run.step("Enter", ["Return"], says_word("ошибка"), "\"ошибка\" after Enter")
    typed_characters_heard(run, problem, wrong)

    close(desktop, trainer)
    run.steps.append(("Esc", ["Escape"], 0, []))
    if run.faults:
        fail("; ".join(run.faults))


def typed_characters_heard(run, problem, typed):
    """A trailing comma and a trailing zero are heard, in words written out here; a press that
    changes nothing says so."""
    erase = ["BackSpace"] * len(typed)
    run.step("Backspace to the empty answer", erase, says_alone("ответ стёрт"), "\"ответ стёрт\"")
    run.step("Backspace on the empty answer", ["BackSpace"], says_alone("ответ пуст"), "\"ответ пуст\"")
    run.step("a comma first", ["comma"], says_alone("сначала цифра"), "\"сначала цифра\"")
    run.type_answer(problem, "12,", "the answer 12,")
    if not any(says_alone("12 запятая")(line) for line in run.steps[-1][3]):
        fail(f"\"12,\" was not read as \"12 запятая\": Orca said {run.steps[-1][3]}")
    run.step("a second comma", ["comma"], says_alone("запятая уже есть"), "\"запятая уже есть\"")
    run.step("Backspace to the empty answer", ["BackSpace"] * 3, says_alone("ответ стёрт"), "\"ответ стёрт\"")
    run.type_answer(problem, "19,80", "the answer 19,80")
    if not any(says_alone("19 запятая 8 0")(line) for line in run.steps[-1][3]):
        fail(f"\"19,80\" was not read as \"19 запятая 8 0\": Orca said {run.steps[-1][3]}")


def line_over_atspi(pid):
    """The problem line, answer and all, as the program offers it over AT-SPI, or None."""
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is None or app.get_process_id() != pid:
                continue
            for window in (app.getChildAtIndex(i) for i in range(app.childCount)):
                for child in (window.getChildAtIndex(i) for i in range(window.childCount)):
                    if child.name and PROBLEM.search(child.name):
                        return child.name
        except Exception:  # an application may leave the bus while it is read
            continue
    return None


def answer_over_atspi(pid, problem):
    line = line_over_atspi(pid) or ""
    return line[len(problem):].strip() if line.startswith(problem) else None


CLICKS = 20
LINES = ["Умножение десятичных дробей", "на натуральное число", "умножить на", "Проверка", "выбор ответа", "7 8 9", "4 5 6", "1 2 3", "Выход"]


def review_line(line):
    for at, start in enumerate(LINES):
        if start in line:
            return at
    return None


def review_to(run, target):
    """Orca's flat review moved line by line to the line LINES[target]; what Orca read there."""
    heard = run.step("flat review: the current line", ["KP_Up"], lambda said: review_line(said) is not None,
                     "the current line read out")
    for _ in range(len(LINES)):
        at = review_line(heard)
        if at == target:
            return heard
        key = "KP_Prior" if at < target else "KP_Home"  # the next line, the previous line
        heard = run.step(f"flat review: {'next' if at < target else 'previous'} line", [key],
                         lambda said: review_line(said) is not None, "a line read out")
    fail(f"flat review did not reach the line {LINES[target]!r}")


DOUBLE_CLICK = 0.4  # seconds: Qt's double-click interval where no desktop settings say otherwise


def characters_for(commands):
    """What Orca's commands should type: one character for each pointer click, none for a Press
    that follows a pointer click (Orca sends it only where it takes that click for failed), and one
    for a Press after none; and, for each Press after a pointer click, the seconds between the two
    in Orca's log."""
    wanted, gaps, last_click = 0, [], None
    for kind, at in commands:
        if kind == "b1c":
            wanted += 1
            last_click = at
            continue
        if last_click is None:
            wanted += 1
        else:
            gaps.append(at - last_click)
        last_click = None
    return wanted, gaps


def clicks(run, program):
    """Orca's flat review onto "7", then its left click there twenty times.

    Orca clicks with the pointer; where its look at the pointer afterwards comes back stale, as it
    may on a loaded machine, it clicks once more, and where it takes that for failed too it runs
    the Press action. Each pointer click types a "7", as any click does; a Press that follows a
    click is that click and types nothing more, where it comes within the double-click interval.
    So the clicks are checked against the commands Orca's debug output shows it sent, and it says
    whether Orca sent a Press after a click at all."""
    desktop, speech = run.desktop, run.speech
    mark = speech.mark()
    # Flat review starts from the focus, so it waits for the focus to settle on the start button.
    trainer = start_program(run, program)
    run.steps.append(("start", [], 0, speech.since(mark)))
    problem = PROBLEM.search(wait_until(lambda: line_over_atspi(trainer.pid), "the problem over AT-SPI")).group(0)

    keypad = LINES.index("7 8 9")
    review_to(run, keypad)
    run.step("flat review: the current item", ["KP_Begin"], lambda said: said.strip(". ") == "7",
             "\"7\" as the current item")

    typed = 0
    answer = ""
    first = len(speech.commands)
    for click in range(1, CLICKS + 1):
        before = answer
        mark = speech.mark()
        desktop.key("KP_Divide")
        # Bounded but not required: a click that typed nothing is counted below. Orca may have
        # clicked more than once for it, each click typing a "7".
        longer = [says_answer(problem, before + "7" * more) for more in (1, 2, 3)]
        speech.wait_for(mark, lambda said: any(says(said) for says in longer),
                        f"the answer read out after click {click}", desktop, required=False)
        run.steps.append((f"flat-review click {click}", ["KP_Divide"], 0, speech.since(mark)))
        answer = answer_over_atspi(trainer.pid, problem) or ""
        if answer == before + "7":
            typed += 1
        else:
            print(f"orca_check: click {click} turned {before!r} into {answer!r}", flush=True)
    # Orca reads this only once it is done with every click before it.
    run.step("flat review: the current line", ["KP_Up"], lambda said: review_line(said) == keypad,
             "the keypad row read out")
    commands = speech.commands[first:]
    wanted, gaps = characters_for(commands)
    pointer = sum(kind == "b1c" for kind, _ in commands)
    presses = len(commands) - pointer
    print(f"flat-review clicks on \"7\": {typed} of {CLICKS} typed exactly one character; Orca sent "
          f"{pointer} pointer clicks and {presses} Press actions, which type {wanted}", flush=True)
    if gaps:
        print(f"orca_check: {len(gaps)} of Orca's Press actions followed a pointer click, "
              + ", ".join(f"{gap:.2f}" for gap in gaps) + " s after it in Orca's log", flush=True)
    else:
        print(f"orca_check: {'no' if presses == 0 else 'none of the'} Press action followed a pointer click, so "
              "the merge of the two was not exercised here (tst_accessible checks it)", flush=True)
    # Each flat-review click is at least one command: Orca before 48 clicks with the pointer, Orca 48
    # runs the Press action.
    if max(pointer, presses) < CLICKS:
        fail(f"Orca's debug output shows {pointer} pointer clicks and {presses} Press actions"
             f" for {CLICKS} flat-review clicks")
    # A Press is drawn down for a moment before it clicks.
    def typed_all():
        now = answer_over_atspi(trainer.pid, problem) or ""
        return now if len(now) >= wanted else None

    answer = wait_until(typed_all, f"the {wanted} characters Orca's commands type")
    if answer != "7" * wanted:
        late = [gap for gap in gaps if gap > DOUBLE_CLICK]
        fail(f"Orca's commands should have typed {wanted} characters, but the answer is {answer!r}"
             + (f"; {len(late)} of Orca's Presses came more than {DOUBLE_CLICK:g} s (the double-click interval) "
                "after their pointer click in Orca's log" if late else ""))
    close(desktop, trainer)


class XTestKeys:
    """Keys pressed and let go by keycode through XTest, as a keyboard does, so the server's own
    auto-repeat runs while one is held. xdotool, asked for a keypad keysym, toggles Num Lock
    around the key to reach the level it looks the keysym up at."""

    NUM_LOCK = 0x10  # Mod2, where Num Lock is in Xvfb's keymap

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            fail(f"cannot open the display {display} for XTest")

    def send(self, name, down):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        if not code:
            fail(f"the keymap has no key {name}")
        self.xtst.XTestFakeKeyEvent(self.display, code, int(down), 0)
        self.x11.XFlush(self.display)

    def tap(self, name):
        self.send(name, True)
        self.send(name, False)

    def modifiers(self):
        """The modifiers and locks now in force, as X reports them with the pointer."""
        window, number, mask = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_uint()
        root = ctypes.c_ulong(self.x11.XDefaultRootWindow(self.display))
        places = [window, window, number, number, number, number, mask]
        self.x11.XQueryPointer(ctypes.c_void_p(self.display), root, *map(ctypes.byref, places))
        return mask.value


KEYPAD_NAMES = {",": "KP_Decimal", **{digit: f"KP_{digit}" for digit in "0123456789"}}
HELD = ["KP_5", "5", "KP_5", "5", "KP_5"]  # keys held, the keypad's and the main keyboard's
HOLD = 1.5  # seconds each is held: past the server's auto-repeat delay, 660 ms in Xvfb


def holds(run, keys, trainer, problem, echo_checked):
    """Each of HELD held down into the empty answer, then "0" typed on the same keyboard, which
    reaches the program after every press of the hold: the answer must be "50", then is erased.
    With echo_checked, Orca must have echoed the held key at most once."""
    desktop, speech = run.desktop, run.speech
    for name in HELD:
        zero = "KP_0" if name.startswith("KP_") else "0"
        mark = speech.mark()
        keys.send(name, True)
        time.sleep(HOLD)
        keys.send(name, False)
        keys.tap(zero)
        speech.wait_for(mark, lambda said: re.fullmatch(r"5+0\.?", said) is not None,
                        f"the answer read out after {name} held and {zero}", desktop)
        answer = answer_over_atspi(trainer.pid, problem)
        heard = speech.since(mark)
        run.steps.append((f"{name} held {HOLD:g} s, then {zero}", [name, zero], 0, heard))
        if answer != "50":
            fail(f"{name} held {HOLD:g} s and then {zero} typed {answer!r}, not \"50\"")
        # Orca echoes a key it hears with a space after it.
        if echo_checked and heard.count("5 ") > 1:
            fail(f"Orca echoed the held {name} {heard.count('5 ')} times for the one \"5\" it typed")
        # One at a time: a key let go and pressed again within the same millisecond, as no hand
        # can, is the server's auto-repeat.
        while answer:
            answer = answer[:-1]
            keys.tap("BackSpace")
            wait_until(lambda: answer_over_atspi(trainer.pid, problem) == answer, "the answer erased by BackSpace")


def keypad(run, program):
    """With Num Lock on: digit keys held five times, then a whole exercise typed on the keypad's
    digits and decimal key (Enter on the main keyboard: the keypad's Enter is Orca's)."""
    keys = XTestKeys(run.desktop.env["DISPLAY"])
    keys.tap("Num_Lock")
    if not keys.modifiers() & XTestKeys.NUM_LOCK:
        fail("Num Lock did not turn on")
    run.names = KEYPAD_NAMES
    run.type_key = keys.tap
    # Orca 43 hears a key only as the program hands it on; Orca 48 takes keys from the X server
    # itself (at-spi2-core's X11 device), whose repeats of a held key are not the program's to keep.
    echo_checked = run.orca < 48
    exercise(run, program, first=lambda trainer, problem: holds(run, keys, trainer, problem, echo_checked))


def main():
    global patience, orca_log
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--clicks", action="store_true", help="twenty flat-review clicks on \"7\"")
    parser.add_argument("--keypad", action="store_true", help="held keys, then the exercise on the keypad")
    parser.add_argument("--starts", type=int, metavar="N",
                        help="N starts, each closed with Esc, each to read out the problem")
    parser.add_argument("--bare", action="store_true", help="no window manager, as a kiosk session has")
    parser.add_argument("--patience", type=float, default=patience, help="seconds any one wait may take")
    parser.add_argument("--print", action="store_true", dest="show", help="everything Orca said")
    parser.add_argument("--orca-log", metavar="FILE", help="a copy of Orca's whole debug output")
    parser.add_argument("program")
    args = parser.parse_args()
    patience = args.patience
    orca_log = args.orca_log
    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        fail(f"no program at {program}")
    for tool, package in (("orca", "orca"), ("openbox", "openbox"), ("xdotool", "xdotool"),
                          ("dbus-send", "dbus-bin"), ("speech-dispatcher", "speech-dispatcher")):
        if shutil.which(tool) is None:
            fail(f"{tool} is not installed (Debian: {package})")

    with tempfile.TemporaryDirectory(prefix="orca-check-") as work:
        desktop = Desktop(work, args.orca_log, window_manager=not args.bare)
        try:
            desktop.up()
            run = Exercise(desktop)
            run.orca = orca_major(run)
            try:
                if args.starts:
                    starts(run, program, args.starts)
                else:
                    (clicks if args.clicks else keypad if args.keypad else exercise)(run, program)
            except SystemExit:
                print("orca_check: the steps before the failure:", file=sys.stderr)
                run.report(sys.stderr)
                raise
            run.report()
        finally:
            if args.show:
                print("Everything Orca said:\n    " + "\n    ".join(desktop.speech.since(0)))
            desktop.down()


if __name__ == "__main__":
    main()
