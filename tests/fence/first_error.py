#!/usr/bin/env python3
"""Compiles one fence probe and judges the compiler's answer.

Usage: first_error.py EXPECTED COMPILER ARGS...

With EXPECTED empty the probe must build. Otherwise it must be refused, and the first error
the compiler reports must name EXPECTED: a contributor reads that line first, so it is the one
that has to say what to use instead.
"""

import subprocess
import sys


def main() -> int:
    expected, command = sys.argv[1], sys.argv[2:]
    result = subprocess.run(command, capture_output=True, text=True)
    output = result.stdout + result.stderr
    if not expected:
        if result.returncode != 0:
            print(output)
            print("the probe should build, and did not")
            return 1
        return 0
    if result.returncode == 0:
        print("the probe built, and the fence should have refused it")
        return 1
    errors = [line for line in output.splitlines() if "error:" in line]
    first = errors[0] if errors else ""
    print(output)
    if expected not in first:
        print(f"the first error does not name {expected}:\n  {first}")
        return 1
    print(f"refused, the first error naming {expected}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
