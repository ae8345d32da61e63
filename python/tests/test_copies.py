"""Copies, pickles and representations of every model and pattern base."""

import copy
import pickle

import numpy as np
import pytest

import ruzoduvuz


def perceptron():
    return ruzoduvuz.Perceptron([3, 4, 2], random_state=1)


def network(tmp_path):
    perceptron().save(tmp_path / "n.net", exact=True)
    return ruzoduvuz.Network.load(tmp_path / "n.net")


def patterns():
    rng = np.random.default_rng(2)
    return ruzoduvuz.PatternBase(rng.normal(size=(5, 3)), rng.normal(size=(5, 2)), "base",
                                 class_names=list("abcab"))


def kohonen():
    som = ruzoduvuz.KohonenMap(2, 3)
    som.grid(3)
    som.codebook = np.random.default_rng(3).normal(size=som.codebook.shape) / 3
    return som


def gaussian():
    net = ruzoduvuz.GaussianNetwork(2, 3)
    net.random_init()
    return net


def same_model(a, b):
    """a and b hold the same bits in every array a caller sees."""
    assert type(a) is type(b)
    names = {
        ruzoduvuz.Perceptron: ["weights", "biases", "layer_sizes"],
        ruzoduvuz.Network: ["weights", "biases", "unit_types"],
        ruzoduvuz.PatternBase: ["inputs", "targets", "class_names", "name"],
        ruzoduvuz.KohonenMap: ["codebook", "coordinates", "classes"],
        ruzoduvuz.GaussianNetwork: ["centers", "widths", "weights"],
    }[type(a)]
    for name in names:
        x, y = getattr(a, name), getattr(b, name)
        if isinstance(x, np.ndarray):
            assert x.tobytes() == y.tobytes(), name
        else:
            assert x == y, name


MAKERS = [perceptron, network, patterns, kohonen, gaussian]


@pytest.fixture(params=MAKERS, ids=lambda f: f.__name__)
def model(request, tmp_path):
    make = request.param
    return make(tmp_path) if make is network else make()


def test_pickles_hold_the_same_bits(model):
    same_model(model, pickle.loads(pickle.dumps(model)))


@pytest.mark.parametrize("how", [copy.copy, copy.deepcopy])
def test_copies_are_independent(model, how):
    twin = how(model)
    same_model(model, twin)
    assert twin is not model


def test_a_copied_network_trains_apart_from_its_original(xor):
    net = ruzoduvuz.Perceptron([2, 3, 1], random_state=5)
    twin = copy.deepcopy(net)
    net.train(*xor, cycles=3, rate=0.5)
    assert not np.array_equal(net.weights, twin.weights, equal_nan=True)


def test_a_pickled_network_predicts_the_same_bits(xor):
    net = ruzoduvuz.Perceptron([2, 3, 1], random_state=6)
    net.train(*xor, cycles=20, rate=0.5)
    back = pickle.loads(pickle.dumps(net))
    assert back.predict(xor[0]).tobytes() == net.predict(xor[0]).tobytes()


@pytest.mark.parametrize("make, expected", [
    (perceptron, "Perceptron([3, 4, 2], hidden='logistic', output='logistic')"),
    (lambda: ruzoduvuz.Perceptron([2, 1], output="identity"),
     "Perceptron([2, 1], output='identity')"),
    (patterns, "PatternBase(5 patterns, 3 inputs, 2 outputs)"),
    (kohonen, "KohonenMap(n_dims=2, n_components=3, vectors=9)"),
    (gaussian, "GaussianNetwork(dim=2, kernels=3)"),
    (lambda: ruzoduvuz.Network(), "Network(units=0, inputs=0, outputs=0, lists=0)"),
])
def test_repr_gives_the_sizes(make, expected):
    assert repr(make()) == expected


def test_the_version_is_the_library_s():
    major, minor, patch = ruzoduvuz.__version__.split(".")
    assert all(part.isdigit() for part in (major, minor, patch))
