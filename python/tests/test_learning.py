"""The simulator's learning functions through train(method=..., params=...):
convergence, the function kept with the network and in its file, threads,
and the refusals."""

import numpy as np
import pytest

import ruzoduvuz


def seeded(sizes, seed=3):
    """A perceptron of the given sizes with seeded random weights."""
    ruzoduvuz.seed(seed)
    net = ruzoduvuz.Perceptron(sizes, name="n")
    net.randomize(-2, 2)
    return net


@pytest.mark.parametrize("cls", [ruzoduvuz.Perceptron, ruzoduvuz.Network])
def test_rprop_learns_xor_and_reports_squared_errors(cls, xor, tmp_path):
    path = tmp_path / "n.net"
    seeded([2, 3, 1]).save(path, exact=True)
    net = cls.load(path)
    # A cycle of Rprop reports the summed squared error at the weights it starts from.
    before = ((xor[1] - net.predict(xor[0])) ** 2).sum()
    errors = net.train(*xor, cycles=100, method="Rprop", params=(0.1, 50, 0))
    assert errors.shape == (100,)
    assert errors.dtype == np.float64
    assert errors[0] == pytest.approx(before, rel=1e-12)
    assert errors[-1] < 0.04
    assert net.learning_function == ("Rprop", (0.1, 50.0, 0.0, 0.0, 0.0))


def test_the_network_keeps_its_function_and_its_state(xor):
    whole = seeded([2, 3, 1])
    halves = seeded([2, 3, 1])
    whole.train(*xor, cycles=20, method="Quickprop", params=(0.5, 1.75, 0.0001))
    halves.train(*xor, cycles=10, method="Quickprop", params=(0.5, 1.75, 0.0001))
    halves.train(*xor, cycles=10)  # the network's own function, its state carried
    np.testing.assert_array_equal(whole.weights, halves.weights)
    halves.reset_learning_state()
    halves.learning_function = "SCG"
    assert halves.learning_function == ("SCG", (0.0, 0.0, 0.0, 0.0, 0.0))
    halves.learning_function = ("BackpropMomentum", (0.2, 0.5))
    assert halves.learning_function[1] == (0.2, 0.5, 0.0, 0.0, 0.0)


def test_threads_give_the_same_bits(xor):
    inputs = np.random.default_rng(3).uniform(-1, 1, size=(200, 2))
    targets = (inputs[:, :1] * inputs[:, 1:] > 0).astype(float)
    results = []
    for threads in (1, 4):
        net = seeded([2, 8, 1])
        errors = net.train(inputs, targets, cycles=10, method="BackpropBatch",
                           params=(2, 0), threads=threads)
        results.append((net.weights, errors))
    np.testing.assert_array_equal(results[0][0], results[1][0])
    np.testing.assert_array_equal(results[0][1], results[1][1])


def test_the_file_carries_the_function(tmp_path, xor):
    net = seeded([2, 3, 1])
    net.train(*xor, cycles=3, method="SCG")
    path = tmp_path / "n.net"
    net.save(path)
    assert "learning function : SCG\n" in path.read_text(encoding="latin-1")
    loaded = ruzoduvuz.Perceptron.load(path)
    assert loaded.learning_function[0] == "SCG"


def test_callback_stops_training(xor):
    net = seeded([2, 3, 1])
    seen = []
    errors = net.train(*xor, cycles=100, method="Rprop",
                       callback=lambda c, e: seen.append(e) or c < 4)
    assert len(errors) == 5
    np.testing.assert_array_equal(errors, seen)


@pytest.mark.parametrize("kwargs, error, message", [
    ({"method": "Backprop_threaded"}, ValueError, "unknown learning function"),
    ({"method": "Rprop", "params": (1, 2, 3, 4, 5, 6)}, ValueError, "at most 5"),
    ({"method": "Rprop", "rate": 0.1}, TypeError, "rate"),
    ({"params": (1, 2)}, TypeError, "method"),
    ({"method": "Rprop", "threads": 0}, ValueError, "threads"),
])
def test_bad_arguments_are_refused(kwargs, error, message, xor):
    net = seeded([2, 3, 1])
    with pytest.raises(error, match=message):
        net.train(*xor, cycles=1, **kwargs)


def test_an_unknown_function_from_a_file_is_refused(tmp_path, xor):
    path = tmp_path / "n.net"
    seeded([2, 3, 1]).save(path)
    text = path.read_text(encoding="latin-1")
    path.write_text(text.replace("Std_Backpropagation", "Backprop_threaded"),
                    encoding="latin-1")
    net = ruzoduvuz.Perceptron.load(path)
    assert net.learning_function[0] == "Backprop_threaded"
    with pytest.raises(ruzoduvuz.RefusedError):
        net.train(*xor, cycles=1)
