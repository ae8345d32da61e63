"""Checks the installed package: run by install.cmake with the install prefix."""

import os
import sys

import numpy as np

import ruzoduvuz

prefix = os.path.realpath(sys.argv[1])
where = os.path.realpath(ruzoduvuz.__file__)
assert where.startswith(prefix + os.sep), f"imported from {where}, not under {prefix}"

net = ruzoduvuz.Perceptron([2, 2, 1], random_weights=False)
net.layer_weights = [np.ones((2, 2)), np.ones((1, 2))]
out = net.predict([[0.0, 0.0]])
# Hidden outputs 1/2 each, so the output unit sums to 1.
expected = 1 / (1 + np.exp(-1.0))
assert out.shape == (1, 1) and abs(out[0, 0] - expected) < 1e-12, out
print("installed package imported from", os.path.dirname(where))
