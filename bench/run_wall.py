#!/usr/bin/env python3
"""Runs a command to its end and reports its cost.

usage: run_wall.py -- command...

Prints "<wall ms> <peak RSS KiB> <exit status>": the time from starting the
command to its end (monotonic clock), and its peak resident memory as the
kernel accounts it for the process and its waited-for children (wait4's
ru_maxrss, the figure GNU time prints). Wine's loaders exec each other, so
the process started is the Windows program's own."""
import os
import subprocess
import sys
import time


def main():
    command = sys.argv[sys.argv.index('--') + 1:]
    start = time.monotonic()
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = (time.monotonic() - start) * 1000
    process.returncode = os.waitstatus_to_exitcode(status)
    print('%.1f %d %d' % (elapsed, usage.ru_maxrss, process.returncode))


if __name__ == '__main__':
    main()
