"""Sixteen seeded trainings on a Dask cluster, checked against local runs.

    python3 dask_trainings.py [SCHEDULER_ADDRESS]

Without an argument the script starts a cluster of two worker processes on
this machine; with the address of a running scheduler (``tcp://host:8786``)
it uses that cluster instead, whose workers need this package installed. The
function and its arguments cross to the workers as pickles, and so do the
trained networks on the way back: each holds its exact network file, so it
computes on this machine the bits it computed on the worker.

Each training draws its weights and presentation orders from its own
random_state, so it gives the same bits wherever it runs. Exit status 0 when
every network that came back predicts exactly what the same training run
here predicts; 77 when Dask is not installed.
"""

import sys

import numpy as np

import ruzoduvuz

INPUTS = np.array([[0, 0], [0, 1], [1, 0], [1, 1]], dtype=float)
TARGETS = np.array([[0], [1], [1], [0]], dtype=float)


def training(seed):
    """A 2-3-1 perceptron drawn from seed and trained on XOR; the network."""
    net = ruzoduvuz.Perceptron([2, 3, 1], random_state=seed)
    net.train(INPUTS, TARGETS, cycles=2000, rate=0.5, random_state=seed + 1000)
    return net


def main():
    """Runs the trainings remotely and here; the exit status."""
    try:
        import distributed
    except ImportError:
        print("Dask's distributed package is not installed (python3-distributed)")
        return 77

    seeds = range(16)
    if len(sys.argv) > 1:
        client = distributed.Client(sys.argv[1])
    else:
        cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1,
                                           dashboard_address=None)
        client = distributed.Client(cluster)
    with client:
        remote = client.gather(client.map(training, seeds, pure=False))

    same = 0
    for seed, net in zip(seeds, remote):
        out = net.predict(INPUTS)
        same += out.tobytes() == training(seed).predict(INPUTS).tobytes()
        print(f"seed {seed:2d}: outputs {np.round(out[:, 0], 3)}")
    print(f"{same} of {len(remote)} networks predict here exactly what they did there")
    return 0 if same == len(remote) else 1


if __name__ == "__main__":
    sys.exit(main())
