"""Writes scikit-learn's copy of the handwritten digits (Debian's
python3-sklearn) as an SNNS pattern file: 1797 patterns of 64 inputs (the
8 x 8 pixels over 16, so in [0, 1]) and 10 outputs (the digit, one-hot).

    python3 bench/make_digits.py digits.pat
"""

import sys

import numpy as np
from sklearn.datasets import load_digits

import ruzoduvuz


def main():
    """Writes the file named on the command line."""
    if len(sys.argv) != 2:
        sys.exit("usage: make_digits.py FILE")
    digits = load_digits()
    inputs = digits.data / 16.0
    targets = np.eye(10)[digits.target]
    ruzoduvuz.PatternBase(inputs, targets, name="digits").save(sys.argv[1])


if __name__ == "__main__":
    main()
