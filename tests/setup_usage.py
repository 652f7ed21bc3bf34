#!/usr/bin/python3
"""scripts/setup's options: each mode installs, anything else prints the usage and installs nothing.

It runs scripts/setup with stand-ins for dpkg-query (every package missing), apt-get and sudo (they
only note their arguments) and apt-config (locks in a folder of the test's own) first on PATH, so
that nothing is installed and no lock is touched whatever setup does.

    python3 setup_usage.py SETUP
"""

import os
import subprocess
import sys
import tempfile

PATIENCE = 60  # seconds a run may take; it bounds the wait, it measures nothing

MODES = [
    ("base set", []),
    ("tests", ["--tests"]),
    ("orca", ["--orca"]),
    ("package", ["--package"]),
    ("windows", ["--windows"]),
]

# name, arguments, exit status, where the usage goes
REFUSED = [
    ("help", ["--help"], 0, "stdout"),
    ("short help", ["-h"], 0, "stdout"),
    ("unknown option", ["--test"], 2, "stderr"),
    ("mode without dashes", ["tests"], 2, "stderr"),
    ("empty argument before a mode", ["", "--tests"], 2, "stderr"),
    ("two modes", ["--tests", "--orca"], 2, "stderr"),
    ("mode then help", ["--tests", "--help"], 2, "stderr"),
]


def stand_ins(folder, calls):
    os.mkdir(os.path.join(folder, "lists"))
    os.mkdir(os.path.join(folder, "dpkg"))
    scripts = {
        "dpkg-query": "exit 1\n",
        "apt-get": f'echo "apt-get $*" >>"{calls}"\n',
        "sudo": f'echo "sudo $*" >>"{calls}"\nexec "$@"\n',
        "apt-config": f"echo \"lists='{folder}/lists/'\"\necho \"status='{folder}/dpkg/status'\"\n",
    }
    for name, body in scripts.items():
        path = os.path.join(folder, name)
        with open(path, "w") as file:
            file.write("#!/bin/sh\n" + body)
        os.chmod(path, 0o755)


def run(setup, arguments):
    with tempfile.TemporaryDirectory() as folder:
        calls = os.path.join(folder, "calls")
        stand_ins(folder, calls)
        env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"])
        result = subprocess.run([setup, *arguments], env=env, capture_output=True, text=True,
                                timeout=PATIENCE)
        logged = open(calls).read().splitlines() if os.path.exists(calls) else []
    return result, logged


def main():
    setup = sys.argv[1]
    failures = []

    for name, arguments in MODES:
        result, calls = run(setup, arguments)
        installs = [call for call in calls if call.startswith("apt-get install ")]
        if result.returncode != 0 or not installs or "cmake" not in installs[0].split():
            failures.append(f"{name}: exit {result.returncode}, calls {calls}, stderr {result.stderr!r}")

    for name, arguments, status, stream in REFUSED:
        result, calls = run(setup, arguments)
        usage = result.stdout if stream == "stdout" else result.stderr
        if result.returncode != status:
            failures.append(f"{name}: exit {result.returncode}, not {status}")
        if not usage.startswith("usage: scripts/setup") and "\nusage: scripts/setup" not in usage:
            failures.append(f"{name}: no usage on {stream}: stdout {result.stdout!r}, stderr {result.stderr!r}")
        if calls:
            failures.append(f"{name}: it ran {calls}")

    for failure in failures:
        print(f"setup_usage: {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
