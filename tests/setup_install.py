#!/usr/bin/python3
"""scripts/setup installs a missing package of its set while another package manager is busy.

It removes clang-format (a few kilobytes that nothing else depends on), takes the package lists'
lock and dpkg's frontend lock as apt takes them, and runs "scripts/setup --tests": setup must say
once that it waits for each lock, go on as each is let go, and install clang-format again. Needs
root and the Debian archive; without root it says so and does nothing.

    python3 setup_install.py SETUP
"""

import fcntl
import os
import re
import selectors
import subprocess
import sys
import time

PACKAGE = "clang-format"
LISTS_LOCK = "/var/lib/apt/lists/lock"
FRONTEND_LOCK = "/var/lib/dpkg/lock-frontend"
PATIENCE = 600  # seconds any one wait may take (apt's own runs included); it measures nothing


def fail(message):
    print(f"setup_install: {message}", file=sys.stderr)
    sys.exit(1)


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", PACKAGE], capture_output=True, text=True)
    return status.stdout == "install ok installed"


def apt_get(*arguments):
    subprocess.run(["apt-get", "-o", f"DPkg::Lock::Timeout={PATIENCE}", "-y", "-q", *arguments],
                   env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"), stdout=subprocess.DEVNULL,
                   check=True)


def take_lock(path):
    """A write lock on the whole file through fcntl, as apt takes it; waits while another apt holds it."""
    fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o640)
    deadline = time.monotonic() + PATIENCE
    while True:
        try:
            fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return fd
        except OSError:
            if time.monotonic() > deadline:
                fail(f"{path} stayed locked by another process")
            time.sleep(0.2)


class Output:
    """setup's output line by line, echoed, each line waited for within PATIENCE."""

    def __init__(self, process):
        self.process = process
        self.selector = selectors.DefaultSelector()
        self.selector.register(process.stdout, selectors.EVENT_READ)
        self.pending = b""
        self.lines = []

    def next_line(self):
        deadline = time.monotonic() + PATIENCE
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not self.selector.select(left):
                fail(f"setup printed nothing for {PATIENCE} s after {self.lines[-1:]}")
            chunk = os.read(self.process.stdout.fileno(), 4096)
            if not chunk:
                return None
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        line = line.decode(errors="replace")
        print(line, flush=True)
        self.lines.append(line)
        return line

    def until(self, pattern):
        while (line := self.next_line()) is not None:
            if re.search(pattern, line):
                return line
        fail(f"setup ended without a line matching {pattern!r}")


def main():
    if os.geteuid() != 0:
        print("setup_install: skipped: removing and installing a package needs root")
        return
    setup = sys.argv[1]
    if not installed():
        fail(f"{PACKAGE} is not installed; run scripts/setup --tests first")

    apt_get("remove", PACKAGE)
    locks = {}
    process = None
    try:
        for path in LISTS_LOCK, FRONTEND_LOCK:
            locks[path] = take_lock(path)
        process = subprocess.Popen([setup, "--tests"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        output = Output(process)
        output.until(rf"^setup: installing .*\b{PACKAGE}\b")
        me = f"process {os.getpid()} ({open('/proc/self/comm').read().strip()})"
        for path in LISTS_LOCK, FRONTEND_LOCK:
            output.until(rf"^setup: waiting .*: {re.escape(path)} is held by {re.escape(me)}$")
            os.close(locks.pop(path))
        while output.next_line() is not None:
            pass
        status = process.wait(timeout=PATIENCE)

        waits = [line for line in output.lines if "wait" in line.lower()]
        if len(waits) != 2:
            fail(f"setup did not say just once for each lock that it waits: {waits}")
        if status != 0:
            fail(f"setup failed with status {status}")
        if not installed():
            fail(f"setup succeeded but {PACKAGE} is not installed")
    finally:
        if process and process.poll() is None:
            process.kill()
            process.wait()
        for fd in locks.values():
            os.close(fd)
        if not installed():
            apt_get("install", "--no-install-recommends", PACKAGE)


if __name__ == "__main__":
    main()
