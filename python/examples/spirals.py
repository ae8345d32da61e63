"""A perceptron with one hidden layer tells two interleaved spirals apart.

    python3 spirals.py

400 noisy points on two spiral arms (inputs x, y; target 0 or 1 for the
arm) are written to spirals.pat and read back; every fourth is held out.
The network learns the others, is scored on both parts and is saved as
spirals.net. Exit status 0 when more than 90% of the held-out points fall
on the right side of 0.5 (guessing gets about half).
"""

import sys

import numpy as np

import ruzoduvuz


def spirals(n, rng):
    """n points on two arms half a turn apart, with a little noise."""
    arm = np.arange(n) % 2
    t = rng.uniform(size=n)
    angle = 2 * np.pi * t + arm * np.pi
    radius = 0.15 + 0.8 * t
    points = np.column_stack([radius * np.cos(angle), radius * np.sin(angle)])
    points += 0.03 * (rng.uniform(size=(n, 2)) - 0.5)
    return points, arm[:, None].astype(float)


def main():
    """Trains on three quarters of the points, tests on the rest."""
    inputs, targets = spirals(400, np.random.default_rng(12345))
    ruzoduvuz.PatternBase(inputs, targets, name="spirals").save("spirals.pat")
    base = ruzoduvuz.PatternBase.load("spirals.pat")
    inputs, targets = base.inputs, base.targets
    held_out = np.arange(len(base)) % 4 == 3

    ruzoduvuz.seed(12345)
    net = ruzoduvuz.Perceptron([2, 16, 1], name="spirals")
    net.randomize(-0.5, 0.5)
    errors = net.train(inputs[~held_out], targets[~held_out], cycles=2000, rate=0.3,
                       callback=lambda c, e: print(f"cycle {c:4d}: error {e:.3f}")
                       if c % 500 == 0 else None)
    print(f"error in the last cycle: {errors[-1]:.3f}")

    train_score = net.score(inputs[~held_out], targets[~held_out])
    test_score = net.score(inputs[held_out], targets[held_out])
    test_rate = test_score.rate
    print(f"recognised: {100 * train_score.rate:.1f}% of the training points, "
          f"{100 * test_rate:.1f}% of the held-out ones (must exceed 90%); "
          f"held-out mean squared error {test_score.mse:.4f}")
    net.save("spirals.net")
    print("network written to spirals.net")
    return 0 if test_rate > 0.9 else 1


if __name__ == "__main__":
    sys.exit(main())
