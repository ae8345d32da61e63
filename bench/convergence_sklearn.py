"""The rows of the convergence table for scikit-learn's MLPClassifier
(adam and sgd, logistic hidden units), in the format of
ruzoduvuz_convergence: cycles (epochs of partial_fit) and seconds until the
mean squared error of predict_proba against the one-hot targets is at most
the problem's target, medians over 10 seeds.

    python3 bench/convergence_sklearn.py
"""

import time
import warnings

import numpy as np
from sklearn.datasets import load_digits
from sklearn.exceptions import ConvergenceWarning
from sklearn.neural_network import MLPClassifier


def spirals():
    """The 200 points of ruzoduvuz_convergence, from the same generator."""
    state = 12345
    values = []
    for _ in range(600):
        state = (state * 1103515245 + 12345) % 2**32
        values.append(((state >> 8) & 0xFFFF) / 65536.0)
    points, labels = [], []
    for q in range(200):
        arm = q % 2
        t, u, v = values[3 * q], values[3 * q + 1], values[3 * q + 2]
        angle = 2 * np.pi * t + arm * np.pi
        radius = 0.15 + 0.8 * t
        points.append([radius * np.cos(angle) + 0.03 * (u - 0.5),
                       radius * np.sin(angle) + 0.03 * (v - 0.5)])
        labels.append(arm)
    return np.array(points), np.array(labels)


def problems():
    """(name, inputs, labels, hidden units, target mse, most epochs)."""
    xor = np.array([[0, 0], [1, 0], [0, 1], [1, 1]], float)
    yield "XOR 2-2-1 (0.01)", xor, np.array([0, 1, 1, 0]), 2, 0.01, 5000
    yield "encoder 4-2-4 (0.01)", np.eye(4), np.arange(4), 2, 0.01, 5000
    x, y = spirals()
    yield "spirals 2-16-1 (0.02)", x, y, 16, 0.02, 5000
    digits = load_digits()
    yield "digits 64-32-10 (0.002)", digits.data / 16.0, digits.target, 32, 0.002, 1000


def mse(model, x, y):
    """Mean squared error of the probabilities against the one-hot labels;
    with two classes, of the second class's probability alone."""
    p = model.predict_proba(x)
    onehot = np.eye(p.shape[1])[y]
    if p.shape[1] == 2:
        return float(np.mean((p[:, 1] - onehot[:, 1]) ** 2))
    return float(np.mean((p - onehot) ** 2))


def run(x, y, hidden, target, most, solver, rate, seed):
    """Epochs and seconds to the target, or (None, seconds)."""
    model = MLPClassifier(hidden_layer_sizes=(hidden,), activation="logistic",
                          solver=solver, learning_rate_init=rate, random_state=seed)
    classes = np.unique(y)
    start = time.perf_counter()
    for epoch in range(1, most + 1):
        model.partial_fit(x, y, classes=classes)
        if mse(model, x, y) <= target:
            return epoch, time.perf_counter() - start
    return None, time.perf_counter() - start


def main():
    """Prints one row per problem and solver."""
    warnings.simplefilter("ignore", ConvergenceWarning)
    for name, x, y, hidden, target, most in problems():
        for solver, rate in (("adam", 0.01), ("sgd", 0.1)):
            reached = [run(x, y, hidden, target, most, solver, rate, seed)
                       for seed in range(1, 11)]
            done = [(e, s) for e, s in reached if e is not None]
            method = f"MLPClassifier {solver} {rate}"
            if not done:
                print(f"| {name} | {method} | - | - | 0/10 |", flush=True)
                continue
            epochs = np.median([e for e, _ in done])
            seconds = np.median([s for _, s in done])
            print(f"| {name} | {method} | {epochs:.0f} | {seconds:.4f} | {len(done)}/10 |",
                  flush=True)


if __name__ == "__main__":
    main()
