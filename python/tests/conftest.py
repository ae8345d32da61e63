"""Shared fixtures: the C++ reference program and small data sets."""

import os
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import ruzoduvuz


@pytest.fixture(autouse=True)
def quiet_and_seeded():
    """Every test starts quiet, and gives the clock back when it is done."""
    ruzoduvuz.show_messages(False)
    yield
    ruzoduvuz.show_messages(False)
    ruzoduvuz.unseed()


@pytest.fixture
def in_french():
    """The library's own French texts for the test, English again after it."""
    ruzoduvuz.set_language("fr")
    yield
    ruzoduvuz.set_language("en")


@pytest.fixture
def reference():
    """Runs the C++ reference program with the given arguments; its output."""
    program = os.environ["RUZODUVUZ_REFERENCE"]

    def run(*args):
        done = subprocess.run([program, *map(str, args)], capture_output=True,
                              text=True, check=True)
        return done.stdout

    return run


@pytest.fixture
def xor():
    """The four XOR patterns as (inputs, targets)."""
    inputs = np.array([[0, 0], [0, 1], [1, 0], [1, 1]], dtype=float)
    targets = np.array([[0], [1], [1], [0]], dtype=float)
    return inputs, targets


@pytest.fixture
def isolated():
    """Runs Python code in a fresh interpreter (a crash there cannot end the
    suite) and fails unless it exits with status 0 within timeout seconds;
    the child's standard output."""

    def run(code, timeout=60):
        try:
            done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)],
                                  capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            pytest.fail(f"no answer within {timeout} s")
        assert done.returncode == 0, (
            f"exit status {done.returncode}\n{done.stdout}\n{done.stderr}")
        return done.stdout

    return run
