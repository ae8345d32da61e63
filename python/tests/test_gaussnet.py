"""Gaussian networks: evaluation, the learning rules, parameters as arrays."""

import numpy as np
import pytest

import ruzoduvuz


def by_hand(centers, widths, weights, x):
    """The network's output for each row of x, written out with NumPy."""
    d = (x[:, None, :] - centers[None, :, :]) ** 2 / (2 * widths[None, :, :] ** 2)
    return (weights[None, :] * np.exp(-d.sum(axis=2))).sum(axis=1)


@pytest.fixture(params=[True, False], ids=["one width", "width per input"])
def network(request):
    net = ruzoduvuz.GaussianNetwork(2, 3, single_width=request.param)
    net.centers = [[0, 0], [1, 0], [0, 1]]
    net.widths = np.full((3, 1 if request.param else 2), 0.75)
    net.weights = [1.0, -0.5, 2.0]
    return net


@pytest.fixture
def inputs():
    return np.random.default_rng(3).uniform(-1, 2, size=(10, 2))


def test_fresh_kernels_are_set():
    net = ruzoduvuz.GaussianNetwork(3, 2, single_width=False)
    np.testing.assert_array_equal(net.centers, np.zeros((2, 3)))
    np.testing.assert_array_equal(net.widths, np.ones((2, 3)))
    np.testing.assert_array_equal(net.weights, [1.0, 1.0])
    assert net.add_kernel() == 2 and net.widths.shape == (3, 3)


def test_prediction_by_hand(network, inputs):
    expected = by_hand(network.centers, network.widths, network.weights, inputs)
    np.testing.assert_allclose(network.predict(inputs), expected, rtol=1e-14)


# The parameters each rule moves.
RULES = {
    "weights": {"weights"},
    "centers": {"centers"},
    "sigma": {"widths"},
    "weights_sigma": {"weights", "widths"},
    "all": {"weights", "centers", "widths"},
    "mul_sigma": {"weights", "centers", "widths"},
}


@pytest.mark.parametrize("rule", sorted(RULES))
def test_each_rule_moves_its_parameters(network, rule):
    before = {name: getattr(network, name) for name in ("weights", "centers", "widths")}
    x = np.array([[0.3, 0.4]])
    expected_output = network.predict(x)
    outputs = network.train(x, [1.5], rule, eta=0.1)
    np.testing.assert_array_equal(outputs, expected_output)
    changed = {name for name, value in before.items()
               if not np.array_equal(value, getattr(network, name))}
    assert changed == RULES[rule]


def test_weight_rule_step_by_hand(network):
    x = np.array([[0.3, 0.4]])
    phi = np.array([by_hand(network.centers[i:i + 1], network.widths[i:i + 1], np.ones(1), x)[0]
                    for i in range(3)])
    err = 1.5 - network.predict(x)[0]
    expected = network.weights + 0.1 * err * phi
    network.train(x, [1.5], "weights", eta=0.1)
    np.testing.assert_allclose(network.weights, expected, rtol=1e-14)


def test_cycle_rule_counts_down(network):
    ruzoduvuz.GaussianNetwork.cycle_period = 2
    try:
        network.train(np.zeros((3, 2)), np.ones(3), "cycle", eta=0.1)
        assert network.cycle != 0
    finally:
        ruzoduvuz.GaussianNetwork.cycle_period = 1000


def test_random_init_is_reproducible():
    nets = []
    for _ in range(2):
        ruzoduvuz.seed(4)
        net = ruzoduvuz.GaussianNetwork(2, 4)
        net.random_init("all", center_low=-2, center_high=2, width_low=0.5, width_high=1,
                        weight_range=3)
        nets.append(net)
    for name in ("centers", "widths", "weights"):
        np.testing.assert_array_equal(getattr(nets[0], name), getattr(nets[1], name))
    assert np.all(np.abs(nets[0].centers) <= 2) and np.all(np.abs(nets[0].weights) <= 3)
    assert np.all((nets[0].widths >= 0.5) & (nets[0].widths <= 1))


@pytest.mark.parametrize("call, error, message", [
    (lambda n: n.train(np.zeros((1, 2)), [0], "fast", eta=1), ValueError, "unknown rule \"fast\""),
    (lambda n: n.random_init("fast"), ValueError, "unknown initialiser"),
    (lambda n: n.predict(np.zeros((1, 3))), ValueError, "2 columns, not 3"),
    (lambda n: n.train(np.zeros((2, 2)), [0], eta=1), ValueError, "2 values, not 1"),
    (lambda n: setattr(n, "centers", np.zeros((2, 2))), ValueError, "3 rows, not 2"),
    (lambda n: n.remove_kernel(3), IndexError, "out of range"),
])
def test_refusals(network, call, error, message):
    with pytest.raises(error, match=message):
        call(network)


def test_zero_width_message_is_decoded_from_latin1(capsys, in_french):
    net = ruzoduvuz.GaussianNetwork(1, 1)
    net.widths = [[0.0]]
    ruzoduvuz.show_messages(True)
    net.predict([[0.5]])
    assert "Pas d'\u00e9cart-type" in capsys.readouterr().err


def test_files_round_trip_byte_for_byte_through_cpp(tmp_path, reference, network, inputs):
    network.train(inputs, np.ones(len(inputs)), "cycle", eta=0.05)
    network.save(tmp_path / "python.gauss")
    reference("copy-gauss", tmp_path / "python.gauss", tmp_path / "cpp.gauss")
    assert (tmp_path / "cpp.gauss").read_bytes() == (tmp_path / "python.gauss").read_bytes()
    loaded = ruzoduvuz.GaussianNetwork.load(tmp_path / "cpp.gauss")
    assert loaded.predict(inputs).tobytes() == network.predict(inputs).tobytes()
    assert loaded.cycle == network.cycle


@pytest.mark.parametrize("content, error", [
    (None, OSError),
    (b"no network here\n", ruzoduvuz.FormatError),
])
def test_load_errors(tmp_path, content, error):
    path = tmp_path / "n.gauss"
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(error):
        ruzoduvuz.GaussianNetwork.load(path)


def test_width_floor_is_counted():
    net = ruzoduvuz.GaussianNetwork(1, 1)
    net.train([[0.5]], [10.0], "sigma", eta=1.0, eta_sigma=-100.0)
    assert net.widths[0, 0] == 1e-30 and net.sigma_floor_count == 1


def two_kernels(kernel):
    return ("GaussNet 1\ndim 2\ninit randInitAll\nlearn learnMulSig\ncycle 0\nkernels 2\n"
            "kernel 2 single\ncenter 0 0\nsigma 1\nweight 1\n" + kernel + "weight 1\n")


@pytest.mark.parametrize("kernel", ["kernel 1 single\ncenter 0\nsigma 1\n", "kernel none single\n"])
def test_kernels_of_another_dimension_are_not_loaded(tmp_path, kernel):
    (tmp_path / "n.gauss").write_text(two_kernels(kernel))
    with pytest.raises(ruzoduvuz.FormatError):
        ruzoduvuz.GaussianNetwork.load(tmp_path / "n.gauss")


@pytest.mark.parametrize("kernel, message", [
    ("kernel 2 each\ncenter 0 0\nsigma 1 1\n", "kernel 1 has another kind of width"),
])
def test_kernels_the_arrays_cannot_show_are_refused(tmp_path, kernel, message):
    (tmp_path / "n.gauss").write_text(two_kernels(kernel))
    net = ruzoduvuz.GaussianNetwork.load(tmp_path / "n.gauss")
    assert len(net) == 2 and net.weights.tolist() == [1.0, 1.0]
    for use in (lambda: net.centers, lambda: net.widths, lambda: net.predict(np.zeros((1, 2))),
                lambda: net.train(np.zeros((1, 2)), [0.0], eta=0.1)):
        with pytest.raises(ruzoduvuz.RefusedError, match=message):
            use()
