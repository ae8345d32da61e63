"""Python threads running the library at once, the GIL released: each
thread's results equal the same work run alone."""

import threading

import numpy as np
import pytest

import ruzoduvuz


def perceptron_run(seed):
    """A seeded perceptron trained on random data: its weights and errors."""
    ruzoduvuz.seed(seed)
    rng = np.random.default_rng(seed)
    inputs, targets = rng.uniform(size=(40, 3)), rng.uniform(size=(40, 2))
    net = ruzoduvuz.Perceptron([3, 8, 2])
    net.randomize(-1, 1)
    errors = net.train(inputs, targets, cycles=200, rate=0.2)
    return net.weights.tobytes() + errors.tobytes() + net.predict(inputs).tobytes()


def map_run(seed):
    """A seeded map drawn and trained in its thread: its codebook."""
    ruzoduvuz.seed(seed)
    som = ruzoduvuz.KohonenMap(2, 3)
    som.grid(5, -1, 1)
    som.learn(np.random.default_rng(seed).uniform(size=(500, 3)), rate=0.2, ray=2.0)
    return som.codebook.tobytes()


def gauss_run(seed):
    """A seeded Gaussian network drawn and trained in its thread."""
    ruzoduvuz.seed(seed)
    net = ruzoduvuz.GaussianNetwork(2, 6)
    net.random_init()
    x = np.random.default_rng(seed).uniform(size=(300, 2))
    out = net.train(x, np.sin(x.sum(axis=1)), "all", eta=0.05, epochs=3)
    return out.tobytes() + net.centers.tobytes()


def in_thread(work, seed):
    """work(seed) run alone in a fresh thread."""
    result = {}
    thread = threading.Thread(target=lambda: result.setdefault("r", work(seed)))
    thread.start()
    thread.join()
    return result["r"]


@pytest.mark.parametrize("work", [perceptron_run, map_run, gauss_run])
def test_threads_at_once_equal_runs_alone(work):
    seeds = [3, 4, 5, 3]
    alone = [in_thread(work, s) for s in seeds]
    assert alone[0] == alone[3] and alone[0] != alone[1]
    results = [None] * len(seeds)
    start = threading.Barrier(len(seeds))

    def run(i):
        start.wait()
        results[i] = work(seeds[i])

    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(seeds))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert results == alone
