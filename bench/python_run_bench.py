#!/usr/bin/python3
"""What a run costs from Python against the same run through veldorc.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_run_bench.py [--veldorc build/veldorc]

1. A program of some 10^5 neurons (parallel counters, every one busy at
   every iteration) runs 10^4 iterations, from Python and through veldorc.
   veldorc's time is that of the whole command minus that of the same
   command stopped after its first iteration (reading, compiling, leaving);
   the module's is that of net.run alone. The best of several repeats of
   each is compared.
2. A trace of 10 watched neurons over 10^6 iterations, filled in C++, against
   the same run without a trace, and against veldorc writing the same trace
   as CSV to /dev/null.

Run it on a quiet machine; it prints one line per measurement.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

import veldor


def counters_program(branches):
    """|branches| counters counting in parallel for ever: some 43 neurons each."""
    names = [f"c{i}" for i in range(branches)]
    lines = ["VELDOR counters(0,0) IS", "VAR"]
    for i in range(0, branches, 10):
        lines.append("  " + ", ".join(names[i:i + 10]) + " : INTEGER;")
    lines += ["SEQ", "  PAR"]
    lines += [f"    SEQ {n} := 0; WHILE {n} >= 0 DO {n} := SUCC({n}); ENDSEQ;" for n in names]
    lines += ["  ENDPAR;", "ENDSEQ;", "ENDDEF."]
    return "\n".join(lines) + "\n"


def best_of(repeats, measure):
    return min(measure() for _ in range(repeats))


def command_seconds(args):
    start = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def call_seconds(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def compare_big_run(veldorc, path, iterations, repeats):
    net = veldor.compile_file(path)
    python = best_of(repeats, lambda: call_seconds(lambda: net.run(iterations)))
    whole = best_of(repeats, lambda: command_seconds(
        [veldorc, "run", path, "--max-iter", str(iterations), "--watch", "Mn0Out"]))
    setup = best_of(repeats, lambda: command_seconds(
        [veldorc, "run", path, "--max-iter", "1", "--watch", "Mn0Out"]))
    run = whole - setup
    print(f"{len(net)} neurons, {iterations} iterations: veldorc run {run:.3f} s "
          f"(command {whole:.3f} s, of which setup {setup:.3f} s), "
          f"Python net.run {python:.3f} s, Python/veldorc {python / run:.3f}")


def compare_trace(veldorc, path, iterations, repeats):
    net = veldor.compile_file(path)
    watch = [n.name for n in net.neurons if n.construct == "variable"][:9] + ["Mn0Out"]
    plain = best_of(repeats, lambda: call_seconds(lambda: net.run(iterations)))
    traced = best_of(repeats, lambda: call_seconds(lambda: net.run(iterations, watch=watch)))
    run = net.run(iterations, watch=watch)
    flags = [f for name in watch for f in ("--watch", name)]
    csv = best_of(repeats, lambda: command_seconds(
        [veldorc, "run", path, "--max-iter", str(iterations), "--trace", "/dev/null", *flags]))
    print(f"{len(net)} neurons, {iterations} iterations, {len(watch)} watched: "
          f"trace {run.trace.shape} {run.trace.nbytes / 2**20:.0f} MiB, "
          f"net.run without trace {plain:.3f} s, with trace {traced:.3f} s "
          f"({(traced - plain) / iterations * 1e9:.0f} ns per row); "
          f"veldorc --trace to /dev/null {csv:.3f} s (whole command)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--veldorc", default=os.path.join("build", "veldorc"))
    parser.add_argument("--branches", type=int, default=2330,
                        help="counters of the big program (2330: about 10^5 neurons)")
    parser.add_argument("--iterations", type=int, default=10_000)
    parser.add_argument("--trace-iterations", type=int, default=1_000_000)
    parser.add_argument("--repeats", type=int, default=7)
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        big = os.path.join(folder, "counters.net")
        with open(big, "w") as f:
            f.write(counters_program(options.branches))
        compare_big_run(options.veldorc, big, options.iterations, options.repeats)
        small = os.path.join(folder, "small.net")
        with open(small, "w") as f:
            f.write(counters_program(10))
        compare_trace(options.veldorc, small, options.trace_iterations, options.repeats)
    return 0


if __name__ == "__main__":
    sys.exit(main())
