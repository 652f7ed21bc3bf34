"""A private Xvfb for the Python end-to-end checks."""

import os
import subprocess


def start_xvfb(fail, arguments=()):
    """Starts Xvfb on a display it picks itself, with the further arguments given; returns the
    server and the display's name. Calls fail with the reason when it cannot."""
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             *arguments],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except FileNotFoundError:
        fail("Xvfb is not installed (Debian: xvfb)")
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                fail("Xvfb did not start")
            number += chunk
    return server, ":" + number.decode().strip()
