"""Draws: one stream of seeds per seed() call, random_state per call."""

import numpy as np
import pytest

import ruzoduvuz


def two_restarts(**kwargs):
    """The weights of two perceptrons made one after the other."""
    return [ruzoduvuz.Perceptron([2, 3, 1], **kwargs).weights for _ in range(2)]


def test_a_seed_at_the_top_repeats_the_script_and_restarts_differ():
    ruzoduvuz.seed(5)
    first = two_restarts()
    ruzoduvuz.seed(5)
    again = two_restarts()
    assert not np.array_equal(first[0], first[1], equal_nan=True)
    for a, b in zip(first, again):
        np.testing.assert_array_equal(a, b)


def test_without_a_seed_successive_draws_differ():
    ruzoduvuz.unseed()
    first, second = two_restarts()
    assert not np.array_equal(first, second, equal_nan=True)


@pytest.mark.parametrize("a, b", [(0, 1), (1, 2), (0, 2**32)])
def test_distinct_seeds_draw_distinct_weights(a, b):
    ruzoduvuz.seed(a)
    wa = ruzoduvuz.Perceptron([2, 3, 1]).weights
    ruzoduvuz.seed(b)
    wb = ruzoduvuz.Perceptron([2, 3, 1]).weights
    assert not np.array_equal(wa, wb, equal_nan=True)


def test_seeds_are_taken_modulo_two_to_the_64():
    ruzoduvuz.seed(-1)
    negative = ruzoduvuz.Perceptron([2, 1]).weights
    ruzoduvuz.seed(2**64 - 1)
    np.testing.assert_array_equal(ruzoduvuz.Perceptron([2, 1]).weights, negative)


def test_new_perceptrons_draw_in_minus_one_to_one_unless_told_not_to():
    net = ruzoduvuz.Perceptron([3, 20, 2], random_state=4)
    links = net.weights[~np.isnan(net.weights)]
    biases = net.biases[3:]
    assert np.all(np.abs(links) <= 1) and np.all(np.abs(biases) <= 1)
    assert links.min() < -0.5 and links.max() > 0.5
    flat = ruzoduvuz.Perceptron([3, 20, 2], random_weights=False)
    assert np.all(np.nan_to_num(flat.weights) == 0) and np.all(flat.biases == 0)


def test_random_state_repeats_one_call_and_leaves_the_stream_alone():
    ruzoduvuz.seed(3)
    expected = two_restarts()
    ruzoduvuz.seed(3)
    by_int = ruzoduvuz.Perceptron([2, 3, 1], random_state=7).weights
    np.testing.assert_array_equal(
        ruzoduvuz.Perceptron([2, 3, 1], random_state=7).weights, by_int)
    # The thread's stream is where seed(3) left it.
    for a, b in zip(two_restarts(), expected):
        np.testing.assert_array_equal(a, b)


def test_random_state_takes_a_numpy_generator():
    a = ruzoduvuz.Perceptron([2, 3, 1], random_state=np.random.default_rng(8)).weights
    b = ruzoduvuz.Perceptron([2, 3, 1], random_state=np.random.default_rng(8)).weights
    np.testing.assert_array_equal(a, b)


def test_training_order_follows_random_state(xor):
    runs = []
    for _ in range(2):
        net = ruzoduvuz.Perceptron([2, 3, 1], random_state=1)
        runs.append(net.train(*xor, cycles=5, rate=0.5, random_state=2))
    np.testing.assert_array_equal(runs[0], runs[1])


@pytest.mark.parametrize("bad", [1.5, "7", True])
def test_random_state_of_another_kind_is_a_type_error(bad):
    with pytest.raises(TypeError, match="random_state"):
        ruzoduvuz.Perceptron([2, 1], random_state=bad)



def map_grid(random_state):
    som = ruzoduvuz.KohonenMap(2, 3)
    som.grid(3, random_state=random_state)
    return som.codebook


def map_randomized(random_state):
    som = ruzoduvuz.KohonenMap(2, 3)
    som.grid(3)
    som.randomize(random_state=random_state)
    return som.codebook


def kernels(random_state):
    net = ruzoduvuz.GaussianNetwork(2, 4)
    net.random_init(random_state=random_state)
    return np.concatenate([net.centers.ravel(), net.widths.ravel(), net.weights])


@pytest.mark.parametrize("drawn", [map_grid, map_randomized, kernels])
def test_maps_and_kernels_follow_random_state(drawn):
    first = drawn(11)
    ruzoduvuz.seed(1)  # the thread's own stream plays no part
    assert drawn(11).tobytes() == first.tobytes()
    assert drawn(12).tobytes() != first.tobytes()
