"""Activation and output functions from Python: perceptrons built with
them, what they compute and learn, and networks with functions the library
keeps but does not compute."""

import warnings

import numpy as np
import pytest

import ruzoduvuz


def one_link(activation, output="identity", weight=0.5, bias=0.25):
    """A 1-1 perceptron computing activation(weight * x + bias)."""
    net = ruzoduvuz.Perceptron([1, 1], output=activation)
    net.set_layer_functions(1, activation, output)
    net.layer_weights = [np.array([[weight]])]
    net.layer_biases = [np.array([bias])]
    return net


@pytest.mark.parametrize("name, expected", [
    ("logistic", 1 / (1 + np.exp(-1.25))),
    ("tanh", np.tanh(1.25)),
    ("identity", 1.0),  # the bias is ignored
    ("identity_plus_bias", 1.25),
    ("relu", 1.25),
    ("Act_Elliott", 1.25 / 2.25),
])
def test_each_function_computes_its_formula(name, expected):
    net = one_link(name)
    assert net.predict(np.array([[2.0]]))[0, 0] == pytest.approx(expected, rel=1e-15)


def test_output_functions_apply_after_the_activation():
    net = one_link("identity_plus_bias", "clip_01")
    assert net.predict(np.array([[2.0], [-2.0]])).ravel().tolist() == [1.0, 0.0]
    assert net.output_functions == ["Out_Identity", "Out_Clip_01"]


def test_perceptron_layers_take_the_functions_named():
    net = ruzoduvuz.Perceptron([2, 3, 2], hidden="tanh", output="softmax")
    assert net.activation_functions == ["Act_Logistic"] * 2 + ["Act_TanH"] * 3 + [
        "Act_SoftmaxNorm"] * 2
    net.set_unit_functions(2, activation="Act_Sinus", output="clip_11")
    assert net.activation_functions[2] == "Act_Sinus"
    assert net.output_functions[2] == "Out_Clip_11"
    assert "relu" in ruzoduvuz.ACTIVATION_FUNCTIONS
    assert ruzoduvuz.OUTPUT_FUNCTIONS[0] == "identity"


@pytest.mark.parametrize("call, error", [
    (lambda: ruzoduvuz.Perceptron([2, 1], hidden="swish"), ValueError),
    (lambda: ruzoduvuz.Perceptron([2, 1], output=""), ValueError),
    (lambda: ruzoduvuz.Perceptron([2, 1]).set_layer_functions(1, "tanh", "clip"), ValueError),
    (lambda: ruzoduvuz.Perceptron([2, 1]).set_layer_functions(0, "tanh"), IndexError),
    (lambda: ruzoduvuz.Perceptron([2, 1]).set_unit_functions(3, "tanh"), IndexError),
])
def test_unknown_functions_and_places_are_refused(call, error):
    with pytest.raises(error):
        call()


def test_identity_outputs_learn_a_regression_outside_0_1():
    ruzoduvuz.seed(3)
    x = np.linspace(-1, 1, 21).reshape(-1, 1)
    y = 3 * x - 2  # from -5 to 1
    net = ruzoduvuz.Perceptron([1, 4, 1], hidden="tanh", output="identity")
    net.randomize(-0.5, 0.5)
    net.train(x, y, cycles=300, rate=0.02)
    assert net.score(x, y).mse < 1e-2
    logistic = ruzoduvuz.Perceptron([1, 4, 1])
    logistic.randomize(-0.5, 0.5)
    logistic.train(x, y, cycles=300, rate=0.02)
    assert logistic.score(x, y).mse > 1


def test_softmax_outputs_are_probabilities_and_learn_classes():
    ruzoduvuz.seed(5)
    rng = np.random.default_rng(0)
    x = rng.uniform(-1, 1, size=(60, 2))
    labels = (x[:, 0] > x[:, 1]).astype(int) + (x[:, 0] + x[:, 1] > 0.5)
    y = np.eye(3)[labels]
    net = ruzoduvuz.Perceptron([2, 6, 3], hidden="tanh", output="softmax")
    net.randomize(-0.5, 0.5)
    net.train(x, y, cycles=200, rate=0.05)
    p = net.predict(x)
    assert np.allclose(p.sum(axis=1), 1.0)
    assert net.score(x, y).rate > 0.9


@pytest.fixture
def kept_file(tmp_path):
    """A 2-2-1 perceptron file whose hidden units name Act_Product."""
    path = tmp_path / "kept.net"
    ruzoduvuz.Perceptron([2, 2, 1], hidden="tanh").save(path)
    path.write_text(path.read_text().replace("Act_TanH", "Act_Product"))
    return path


@pytest.mark.parametrize("kind", [ruzoduvuz.Network, ruzoduvuz.Perceptron])
def test_functions_not_computed_warn_at_load_and_are_refused(kept_file, kind):
    with pytest.warns(ruzoduvuz.FunctionWarning, match=r"Act_Product \(units 2 3\)"):
        net = kind.load(kept_file)
    assert net.activation_functions[2] == "Act_Product"
    x = np.zeros((1, 2))
    message = "Function Act_Product not computed by the library, units: 2-3."
    with pytest.raises(ruzoduvuz.RefusedError, match=message):
        net.predict(x)
    with pytest.raises(ruzoduvuz.RefusedError, match=message):
        net.score(x, np.zeros((1, 1)))
    before = net.weights
    with pytest.raises(ruzoduvuz.RefusedError, match=message):
        net.train(x, np.zeros((1, 1)), cycles=1, rate=0.1)
    np.testing.assert_array_equal(net.weights, before)


def test_computed_functions_load_without_warning(tmp_path):
    path = tmp_path / "tanh.net"
    ruzoduvuz.Perceptron([2, 2, 1], hidden="tanh", output="identity").save(path)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        net = ruzoduvuz.Perceptron.load(path)
    assert net.activation_functions[-1] == "Act_Identity"


def test_steps_compute_but_do_not_train():
    net = one_link("step")
    assert net.predict(np.array([[2.0], [-2.0]])).ravel().tolist() == [1.0, 0.0]
    with pytest.raises(ruzoduvuz.RefusedError, match="Act_StepFunc has no derivative"):
        net.train(np.array([[1.0]]), np.array([[0.0]]), cycles=1, rate=0.1)
