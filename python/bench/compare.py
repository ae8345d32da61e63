"""Training and prediction from Python against the same work in C++.

    python3 compare.py SAME_WORK [CYCLES] [REPETITIONS]

Builds the benchmark's 203-120-26 perceptron with fixed random weights and
200 patterns of 7 set inputs among 203 with one-hot targets, writes them as
SNNS files, then times CYCLES cycles of training and one prediction of every
pattern (from the pattern base, and from its inputs as one array read in
place), from Python and with the C++ program SAME_WORK, the two taking turns
so that both see the same load of the machine; the best of REPETITIONS turns
of each. Prints both times and their ratio; a report, not a test.
"""

import os
import subprocess
import sys
import tempfile
import time

import numpy as np

import ruzoduvuz

INPUTS, HIDDEN, OUTPUTS, PATTERNS, SET = 203, 120, 26, 200, 7


def bench_case(rng):
    """The network and the pattern base of the benchmark."""
    net = ruzoduvuz.Perceptron([INPUTS, HIDDEN, OUTPUTS], name="bench")
    net.layer_weights = [rng.uniform(-0.5, 0.5, (HIDDEN, INPUTS)),
                         rng.uniform(-0.5, 0.5, (OUTPUTS, HIDDEN))]
    net.layer_biases = [rng.uniform(-0.5, 0.5, HIDDEN), rng.uniform(-0.5, 0.5, OUTPUTS)]
    inputs = np.zeros((PATTERNS, INPUTS))
    for row in inputs:
        row[rng.choice(INPUTS, SET, replace=False)] = 1
    targets = np.eye(OUTPUTS)[rng.integers(OUTPUTS, size=PATTERNS)]
    return net, ruzoduvuz.PatternBase(inputs, targets, name="bench")


def seconds(work):
    """How long work() takes, in seconds."""
    start = time.perf_counter()
    work()
    return time.perf_counter() - start


def python_times(net_file, base, cycles):
    """Training and prediction (of the base, then of an array) times from
    Python, one run each."""
    ruzoduvuz.seed(1)
    net = ruzoduvuz.Perceptron.load(net_file)
    inputs = base.inputs
    return (seconds(lambda: net.train(base, cycles=cycles, rate=0.1)),
            seconds(lambda: net.predict(base)),
            seconds(lambda: net.predict(inputs)))


def cpp_times(same_work, net_file, pat_file, cycles):
    """Training and prediction times of the C++ program, one run each."""
    done = subprocess.run([same_work, net_file, pat_file, str(cycles), "1"],
                          capture_output=True, text=True, check=True)
    times = dict(line.split() for line in done.stdout.splitlines())
    return float(times["train"]), float(times["predict"]), float(times["predict_array"])


def main():
    """Writes the case, times both sides and reports."""
    same_work = sys.argv[1]
    cycles = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    with tempfile.TemporaryDirectory() as folder:
        net_file = os.path.join(folder, "bench.net")
        pat_file = os.path.join(folder, "bench.pat")
        net, base = bench_case(np.random.default_rng(1))
        net.save(net_file)
        base.save(pat_file)
        turns = [(cpp_times(same_work, net_file, pat_file, cycles),
                  python_times(net_file, base, cycles)) for _ in range(repetitions)]
    cpp = np.min([c for c, _ in turns], axis=0)
    ours = np.min([p for _, p in turns], axis=0)
    print(f"{cycles} training cycles and one prediction of {PATTERNS} patterns, "
          f"best of {repetitions}")
    rows = [("train", cpp[0], ours[0]), ("predict a PatternBase", cpp[1], ours[1]),
            ("predict an array", cpp[2], ours[2])]
    for what, c, py in rows:
        print(f"{what:22s} C++ {c * 1e3:9.3f} ms   Python {py * 1e3:9.3f} ms   "
              f"Python / C++ {py / c:.3f}")


if __name__ == "__main__":
    main()
