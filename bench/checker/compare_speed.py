#!/usr/bin/env python3
"""Times two orakel binaries on the same orders file, run after run in turn,
and prints the ratio of their median times for each option set.

    compare_speed.py OLD NEW ORDERS [--runs N]

ORDERS is a large orders file (tools/gen_orders/gen_orders writes one).  The
time of a run is its processor time (user and system) as the system counts
it; the output goes to /dev/null.  A ratio above 1 means NEW is slower.
"""
import argparse
import os
import statistics
import sys

OPTION_SETS = [["-q", "-s"], ["-q", "-s", "-m"], ["-q", "-s", "-e"]]


def cpu_time(binary, options, orders):
    devnull = os.open(os.devnull, os.O_WRONLY)
    pid = os.posix_spawn(binary, [binary] + options + [orders], os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1),
                                       (os.POSIX_SPAWN_DUP2, devnull, 2)])
    os.close(devnull)
    _, _, usage = os.wait4(pid, 0)
    return usage.ru_utime + usage.ru_stime


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("orders")
    ap.add_argument("--runs", type=int, default=41)
    args = ap.parse_args()
    for options in OPTION_SETS:
        times = {args.old: [], args.new: []}
        for _ in range(args.runs):
            for binary in (args.old, args.new):
                times[binary].append(cpu_time(binary, options, args.orders))
        old = statistics.median(times[args.old])
        new = statistics.median(times[args.new])
        print("%-16s old %7.2f ms  new %7.2f ms  new / old = %.3f"
              % (" ".join(options), old * 1000, new * 1000, new / old))
    return 0


if __name__ == "__main__":
    sys.exit(main())
