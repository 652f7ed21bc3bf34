#!/usr/bin/python3
"""The trainer against its floor, the same window made the plainest way Qt Widgets allows
(bench/umn_floor), in counts that do not vary from run to run.

Each program runs alone on a private Xvfb without MIT-SHM, so that its pictures go over the X
connection as they do over ssh -X or to a thin client, through a proxy of this script's own that
reads every request it sends. Once the window's first frame is in, the window is given the input
focus, as a window manager gives it to a new window. The program is idle when its window is mapped
and it has sent no request for one second. For the X11 counts the floor runs without an OpenGL
integration, as the trainer asks of Qt (Qt 5 loads one at start otherwise).

    floor_check.py x11 TRAINER FLOOR
        the bytes sent to idle at most 1.05 times the floor's; one full-window paint to idle, as
        the floor has; no shared library mapped at idle that the floor has not mapped
    floor_check.py instructions TRAINER FLOOR
        the instructions to idle, counted by callgrind, at most 1.10 times the floor's
"""

import os
import re
import selectors
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

from xvfb import start_xvfb

MAX_BYTES = 1.05
MAX_INSTRUCTIONS = 1.10
QUIET = 1.0  # seconds without a request that make a mapped window idle
# Valgrind runs a program some fifty times slower: a second would end the run while it still works.
QUIET_UNDER_VALGRIND = 5.0
PATIENCE = 60.0  # seconds the wait for idle may take; it bounds the wait, it measures nothing
PATIENCE_UNDER_VALGRIND = 600.0

# Core requests whose fields are read (X11 protocol, chapter 9).
CREATE_WINDOW, CONFIGURE_WINDOW, MAP_WINDOW, CREATE_PIXMAP, COPY_AREA, PUT_IMAGE = 1, 12, 8, 53, 62, 72


def fail(message):
    print(f"floor_check: {message}", file=sys.stderr)
    sys.exit(1)


class Traffic:
    """What one program sends over all its connections, request by request."""

    def __init__(self):
        self.lock = threading.Lock()
        self.bytes = 0
        self.last_request = time.monotonic()
        self.windows = {}  # id: [parent, width, height]
        self.pixmaps = {}  # id: (width, height)
        self.mapped = None  # the first top-level window mapped
        self.frames = []  # pixels put for each copy onto the window
        self.pending = 0

    def request(self, order, opcode, body):
        if opcode == CREATE_WINDOW:
            window, parent, _, _, width, height = struct.unpack(order + "IIhhHH", body[:16])
            self.windows[window] = [parent, width, height]
        elif opcode == CONFIGURE_WINDOW:
            window, mask = struct.unpack(order + "IH", body[:6])
            values = struct.unpack(order + "%dI" % ((len(body) - 8) // 4), body[8:])
            sizes = self.windows.get(window)
            # The values come in the order of the mask's bits: x, y, width, height, ...
            at = bin(mask & 0x3).count("1")
            if sizes is not None and mask & 0x4:
                sizes[1] = values[at]
                at += 1
            if sizes is not None and mask & 0x8:
                sizes[2] = values[at]
        elif opcode == MAP_WINDOW:
            window = struct.unpack(order + "I", body[:4])[0]
            top_level = window in self.windows and self.windows[window][0] not in self.windows
            if self.mapped is None and top_level:
                self.mapped = window
        elif opcode == CREATE_PIXMAP:
            pixmap, _, width, height = struct.unpack(order + "IIHH", body[:12])
            self.pixmaps[pixmap] = (width, height)
        elif opcode == PUT_IMAGE:
            drawable, _, width, height = struct.unpack(order + "IIHH", body[:12])
            if self.mapped is not None and self.size(drawable) == self.size(self.mapped):
                self.pending += width * height
        elif opcode == COPY_AREA:
            target = struct.unpack(order + "I", body[4:8])[0]
            if target == self.mapped and self.pending:
                self.frames.append(self.pending)
                self.pending = 0

    def size(self, drawable):
        if drawable in self.pixmaps:
            return self.pixmaps[drawable]
        return tuple(self.windows[drawable][1:]) if drawable in self.windows else None

    def full_paints(self):
        """Frames that put pixels over more than half the window."""
        width, height = self.size(self.mapped)
        return sum(1 for area in self.frames + [self.pending] if area > width * height / 2)


class ClientStream:
    """Splits one connection's bytes from the client into requests."""

    def __init__(self, traffic):
        self.traffic = traffic
        self.buffer = b""
        self.order = None

    def feed(self, data):
        self.buffer += data
        at = 0
        buffer = self.buffer
        while True:
            if self.order is None:
                # The connection set-up: byte order, version, then the authorization's name and data.
                if len(buffer) - at < 12:
                    break
                self.order = "<" if buffer[at:at + 1] == b"l" else ">"
                name, data_length = struct.unpack(self.order + "HH", buffer[at + 6:at + 10])
                length = 12 + (name + 3) // 4 * 4 + (data_length + 3) // 4 * 4
                if len(buffer) - at < length:
                    break
                at += length
                continue
            if len(buffer) - at < 4:
                break
            opcode, length = struct.unpack(self.order + "BxH", buffer[at:at + 4])
            header = 4
            if length == 0:  # BIG-REQUESTS: the length follows in 32 bits
                if len(buffer) - at < 8:
                    break
                length = struct.unpack(self.order + "I", buffer[at + 4:at + 8])[0]
                header = 8
            if len(buffer) - at < length * 4:
                break
            self.traffic.request(self.order, opcode, buffer[at + header:at + length * 4])
            at += length * 4
        self.buffer = buffer[at:]


class Proxy:
    """An X display on a TCP port of the loopback interface that hands every connection on to the
    Xvfb's socket and counts what the client sends."""

    def __init__(self, server_display):
        self.target = "/tmp/.X11-unix/X" + server_display.lstrip(":")
        self.traffic = Traffic()
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        for number in range(100, 1000):
            try:
                self.listener.bind(("127.0.0.1", 6000 + number))
                break
            except OSError:
                continue
        else:
            fail("no free TCP port for the proxy's display")
        self.listener.listen(8)
        self.display = f"127.0.0.1:{number}"
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.listener, selectors.EVENT_READ)
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while self.running:
            for key, _ in self.selector.select(timeout=0.1):
                if key.fileobj is self.listener:
                    client, _ = self.listener.accept()
                    client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    server.connect(self.target)
                    stream = ClientStream(self.traffic)
                    self.selector.register(client, selectors.EVENT_READ, (server, stream))
                    self.selector.register(server, selectors.EVENT_READ, (client, None))
                    continue
                source = key.fileobj
                other, stream = key.data
                try:
                    data = source.recv(1 << 20)
                except OSError:
                    data = b""
                if not data:
                    # Either end gone: the other is told by closing its connection too.
                    for end in (source, other):
                        if end.fileno() >= 0:
                            self.selector.unregister(end)
                            end.close()
                    continue
                if stream is not None:
                    with self.traffic.lock:
                        self.traffic.bytes += len(data)
                        self.traffic.last_request = time.monotonic()
                        stream.feed(data)
                try:
                    other.sendall(data)
                except OSError:
                    pass

    def stop(self):
        self.running = False
        self.thread.join()
        for key in list(self.selector.get_map().values()):
            key.fileobj.close()


def focus(display, window):
    try:
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=dict(os.environ, DISPLAY=display),
                       check=True, capture_output=True, timeout=PATIENCE)
    except FileNotFoundError:
        fail("xdotool is not installed (Debian: xdotool)")
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        fail(f"xdotool could not give the window the input focus: {error}")


def run_to_idle(command, name, under_valgrind=False, environment=None):
    """Runs the program to idle on a display of its own; returns what it sent, the libraries it had
    mapped then (None under valgrind), its process id and what it wrote on standard error."""
    quiet = QUIET_UNDER_VALGRIND if under_valgrind else QUIET
    patience = PATIENCE_UNDER_VALGRIND if under_valgrind else PATIENCE
    xvfb, server_display = start_xvfb(fail, ["-extension", "MIT-SHM"])
    proxy = Proxy(server_display)
    runtime = tempfile.mkdtemp(prefix="floor-check-")
    ignored = ("WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "AT_SPI_BUS_ADDRESS", "QT_ACCESSIBILITY",
               "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")
    env = {key: value for key, value in os.environ.items() if key not in ignored}
    # A session bus that is not there, the same wherever the check runs: without any, D-Bus would try
    # to start one for the display.
    env.update(DISPLAY=proxy.display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               DBUS_SESSION_BUS_ADDRESS=f"unix:path={runtime}/no-bus", **(environment or {}))
    errors = tempfile.TemporaryFile()
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=errors)
    traffic = proxy.traffic
    focused = False
    libraries = None
    try:
        end = time.monotonic() + patience
        while True:
            if program.poll() is not None:
                errors.seek(0)
                fail(f"{name} ended with status {program.returncode} before it was idle:\n"
                     f"{errors.read().decode(errors='replace')[-2000:]}")
            if time.monotonic() > end:
                fail(f"{name} was not idle within {patience:g} s")
            with traffic.lock:
                painted = traffic.mapped is not None and traffic.frames
                idle = focused and time.monotonic() - traffic.last_request >= quiet
                window = traffic.mapped
            if painted and not focused:
                focus(server_display, window)
                focused = True
                with traffic.lock:
                    traffic.last_request = time.monotonic()
            elif idle:
                break
            time.sleep(0.05)
        if not under_valgrind:
            with open(f"/proc/{program.pid}/maps") as maps:
                libraries = {line.split()[-1].rsplit("/", 1)[-1] for line in maps if ".so" in line}
    finally:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(timeout=patience)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
        proxy.stop()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)
    errors.seek(0)
    return traffic, libraries, program.pid, errors.read().decode(errors="replace")


def check_x11(trainer, floor):
    # The floor as the trainer draws, with the raster engine alone: Qt 5 would otherwise load its
    # OpenGL integration, with Mesa and LLVM, which the trainer tells it not to.
    raster = {} if "QT_XCB_GL_INTEGRATION" in os.environ else {"QT_XCB_GL_INTEGRATION": "none"}
    runs = {"trainer": run_to_idle([trainer], "trainer"),
            "floor": run_to_idle([floor], "floor", environment=raster)}
    problems = []
    sent = {name: traffic.bytes for name, (traffic, _, _, _) in runs.items()}
    ratio = sent["trainer"] / sent["floor"]
    print(f"bytes to idle: trainer {sent['trainer']}, floor {sent['floor']}: {ratio:.3f}")
    if ratio > MAX_BYTES:
        problems.append(f"the trainer sends {ratio:.3f} times the floor's bytes to idle, more than {MAX_BYTES}")
    for name, (traffic, _, _, _) in runs.items():
        paints = traffic.full_paints()
        print(f"{name}: {paints} full-window paint(s) to idle; pixels put for each frame: {traffic.frames}")
        if paints != 1:
            problems.append(f"the {name} paints its whole window {paints} times to idle, not once")
    extra = sorted(runs["trainer"][1] - runs["floor"][1])
    print(f"libraries mapped at idle: trainer {len(runs['trainer'][1])}, floor {len(runs['floor'][1])}")
    if extra:
        problems.append("the trainer maps libraries the floor does not: " + ", ".join(extra))
    return problems


def check_instructions(trainer, floor):
    counts = {}
    with tempfile.TemporaryDirectory() as out:
        for name, program in (("trainer", trainer), ("floor", floor)):
            command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}/callgrind.{name}", program]
            try:
                _, _, pid, errors = run_to_idle(command, name, under_valgrind=True)
            except FileNotFoundError:
                fail("valgrind is not installed (Debian: valgrind)")
            # The program's own count: a process it forks reports its own.
            found = re.search(rf"=={pid}== Collected\s*:\s*(\d+)", errors)
            if not found:
                fail(f"callgrind counted nothing for the {name}:\n{errors[-2000:]}")
            counts[name] = int(found.group(1))
    ratio = counts["trainer"] / counts["floor"]
    print(f"instructions to idle: trainer {counts['trainer']}, floor {counts['floor']}: {ratio:.3f}")
    if ratio > MAX_INSTRUCTIONS:
        return [f"the trainer takes {ratio:.3f} times the floor's instructions to idle, "
                f"more than {MAX_INSTRUCTIONS}"]
    return []


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("x11", "instructions"):
        fail("usage: floor_check.py x11|instructions TRAINER FLOOR")
    check = check_x11 if sys.argv[1] == "x11" else check_instructions
    problems = check(sys.argv[2], sys.argv[3])
    for problem in problems:
        print(f"floor_check: {problem}", file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
