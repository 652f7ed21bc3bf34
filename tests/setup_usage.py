#!/usr/bin/python3
"""scripts/setup's options: each mode installs, anything else prints the usage and installs nothing.

It runs scripts/setup with a PATH of the test's own: stand-ins for dpkg-query (every package
missing), dpkg (no foreign architecture), apt-get and sudo (they only note their arguments; sudo then
runs the rest of its line from that same PATH) and apt-config (locks in a folder of the test's own),
beside links to the few tools setup reads with (bash, grep, id, sleep, stat, awk). Any other command is not
found there, so nothing is installed, no architecture is added and no lock is touched, as root too,
whatever setup does.

    python3 setup_usage.py SETUP
"""

import os
import shutil
import subprocess
import sys
import tempfile

PATIENCE = 60  # seconds a run may take; it bounds the wait, it measures nothing

# name, arguments, the calls of dpkg it makes (here no foreign architecture is there yet)
MODES = [
    ("base set", [], []),
    ("tests", ["--tests"], []),
    ("orca", ["--orca"], []),
    ("package", ["--package"], []),
    ("windows", ["--windows"], ["dpkg --print-foreign-architectures", "dpkg --add-architecture i386"]),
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


# Tools that only read, which setup runs as they are.
READERS = ["bash", "sh", "grep", "id", "sleep", "stat", "awk"]


def stand_ins(folder, calls):
    """Writes the stand-ins into FOLDER/bin, the run's whole PATH."""
    os.mkdir(os.path.join(folder, "lists"))
    os.mkdir(os.path.join(folder, "dpkg"))
    os.mkdir(os.path.join(folder, "bin"))
    scripts = {
        "dpkg-query": "exit 1\n",
        "dpkg": f'echo "dpkg $*" >>"{calls}"\n',
        "apt-get": f'echo "apt-get $*" >>"{calls}"\n',
        "sudo": f'echo "sudo $*" >>"{calls}"\nexec "$@"\n',
        "apt-config": f"echo \"lists='{folder}/lists/'\"\necho \"status='{folder}/dpkg/status'\"\n",
    }
    for name in READERS:
        found = shutil.which(name)
        if found is None:
            raise SystemExit(f"setup_usage: {name} is not on PATH")
        os.symlink(found, os.path.join(folder, "bin", name))
    for name, body in scripts.items():
        path = os.path.join(folder, "bin", name)
        with open(path, "w") as file:
            file.write("#!/bin/sh\n" + body)
        os.chmod(path, 0o755)


def run(setup, arguments):
    with tempfile.TemporaryDirectory() as folder:
        calls = os.path.join(folder, "calls")
        stand_ins(folder, calls)
        env = dict(os.environ, PATH=os.path.join(folder, "bin"))
        result = subprocess.run([setup, *arguments], env=env, capture_output=True, text=True,
                                timeout=PATIENCE)
        logged = open(calls).read().splitlines() if os.path.exists(calls) else []
    return result, logged


def main():
    setup = sys.argv[1]
    failures = []

    for name, arguments, dpkg_expected in MODES:
        result, calls = run(setup, arguments)
        installs = [call for call in calls if call.startswith("apt-get install ")]
        dpkg_calls = [call for call in calls if call.startswith("dpkg ")]
        if result.returncode != 0 or not installs or "cmake" not in installs[0].split():
            failures.append(f"{name}: exit {result.returncode}, calls {calls}, stderr {result.stderr!r}")
        if dpkg_calls != dpkg_expected:
            failures.append(f"{name}: dpkg calls {dpkg_calls}, not {dpkg_expected}")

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
