"""A perceptron with four hidden units learns XOR.

    python3 xor.py

The network starts from seeded random weights, trains by on-line
back-propagation and is saved as the SNNS network file xor.net. Exit
status 0 when all four patterns are classified on the right side of 0.5.
"""

import sys

import numpy as np

import ruzoduvuz


def main():
    """Trains, reports and saves the network; the exit status."""
    inputs = np.array([[0, 0], [0, 1], [1, 0], [1, 1]], dtype=float)
    targets = np.array([[0], [1], [1], [0]], dtype=float)

    ruzoduvuz.seed(1)
    net = ruzoduvuz.Perceptron([2, 4, 1], name="xor")
    net.randomize(-1, 1)
    errors = net.train(inputs, targets, cycles=5000, rate=0.5)
    print(f"summed error: {errors[0]:.4f} in the first cycle, {errors[-1]:.4f} in the last")

    outputs = net.predict(inputs)
    for x, y in zip(inputs, outputs[:, 0]):
        print(f"{x[0]:.0f} xor {x[1]:.0f} -> {y:.3f}")
    net.save("xor.net")
    print("network written to xor.net")
    return 0 if np.array_equal(outputs > 0.5, targets > 0.5) else 1


if __name__ == "__main__":
    sys.exit(main())
