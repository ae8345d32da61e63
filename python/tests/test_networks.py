"""Perceptrons and generic networks: building, parameters, training,
evaluation, SNNS files and the errors they raise."""

import os
import pathlib
import signal

import numpy as np
import pytest

import ruzoduvuz


def trained_xor(xor, seed=11, cycles=50):
    """A 2-3-1 perceptron with seeded random weights trained on XOR."""
    ruzoduvuz.seed(seed)
    net = ruzoduvuz.Perceptron([2, 3, 1], name="xor")
    net.randomize(-1, 1)
    errors = net.train(*xor, cycles=cycles, rate=0.5)
    return net, errors


def test_perceptron_layout():
    net = ruzoduvuz.Perceptron([2, 3, 1], name="n")
    assert net.layer_sizes == [2, 3, 1]
    assert (net.n_units, net.n_inputs, net.n_outputs) == (6, 2, 1)
    np.testing.assert_array_equal(net.unit_types, [0, 0, 1, 1, 1, 2])
    assert [w.shape for w in net.layer_weights] == [(3, 2), (1, 3)]
    assert [b.shape for b in net.layer_biases] == [(3,), (1,)]
    assert net.name == "n"


@pytest.mark.parametrize("sizes, message", [
    ([], "at least 2 layers"),
    ([4], "at least 2 layers"),
    ([2, 0, 1], "at least 1 unit"),
    ([2, -1], "at least 1 unit"),
])
def test_perceptron_refuses_sizes(sizes, message):
    with pytest.raises(ValueError, match=message):
        ruzoduvuz.Perceptron(sizes)


def test_weights_mark_absent_links_with_nan():
    net = ruzoduvuz.Perceptron([2, 1])
    net.layer_weights = [np.array([[0.25, -0.5]])]
    w = net.weights
    assert w.shape == (3, 3)
    np.testing.assert_array_equal(w[2, :2], [0.25, -0.5])
    assert np.isnan(w[:2]).all() and np.isnan(w[2, 2])


@pytest.mark.parametrize("row, col, value, message", [
    (0, 1, 1.0, r"weights\[0, 1\] must be NaN: there is no such link"),
    (2, 0, np.nan, r"weights\[2, 0\] must be a number: the link exists"),
])
def test_weights_refuse_values_that_do_not_match_the_links(row, col, value, message):
    net = ruzoduvuz.Perceptron([2, 1], random_weights=False)
    w = net.weights
    w[2, :2] = 1.0
    w[row, col] = value
    with pytest.raises(ValueError, match=message):
        net.weights = w
    np.testing.assert_array_equal(net.layer_weights[0], [[0.0, 0.0]])


def test_forward_pass_by_hand():
    net = ruzoduvuz.Perceptron([2, 1])
    net.layer_weights = [[[1.0, -2.0]]]
    net.layer_biases = [[0.5]]
    out = net.predict([[1, 1], [3, 0]])
    expected = 1 / (1 + np.exp(-np.array([[1 - 2 + 0.5], [3 + 0.5]])))
    np.testing.assert_allclose(out, expected, rtol=0, atol=1e-15)


@pytest.mark.parametrize("inputs, error, message", [
    (np.zeros((4, 3)), ValueError, "inputs must have 2 columns, not 3"),
    (np.zeros(2), ValueError, "inputs must be a 2-D array, not 1-D"),
    (np.array([["a", "b"]]), TypeError, "inputs must hold numbers"),
    ([[1 + 1j, 0]], TypeError, "inputs must hold numbers"),
])
def test_predict_refuses_bad_arrays(inputs, error, message):
    with pytest.raises(error, match=message):
        ruzoduvuz.Perceptron([2, 1]).predict(inputs)


@pytest.mark.parametrize("inputs", [
    [[0, 1], [1, 1]],
    np.array([[0, 1], [1, 1]], dtype=np.int32),
    np.array([[0, 1], [1, 1]], dtype=np.float32),
    np.array([[False, True], [True, True]]),
    np.asfortranarray(np.array([[0.0, 1.0], [1.0, 1.0]])),
])
def test_predict_converts_numbers_as_numpy_does(inputs, xor):
    net, _ = trained_xor(xor)
    expected = net.predict(np.array([[0.0, 1.0], [1.0, 1.0]]))
    np.testing.assert_array_equal(net.predict(inputs), expected)


def test_predict_takes_a_pattern_base(xor):
    net, _ = trained_xor(xor)
    base = ruzoduvuz.PatternBase(*xor)
    assert net.predict(base).tobytes() == net.predict(xor[0]).tobytes()
    with pytest.raises(ValueError, match="the network has 2 inputs, the patterns 1"):
        net.predict(ruzoduvuz.PatternBase(np.zeros((1, 1)), np.zeros((1, 1))))


@pytest.mark.parametrize("threads", [0, 1, 3, 16])
def test_predict_gives_the_same_bits_for_any_number_of_threads(threads):
    rng = np.random.default_rng(5)
    net = ruzoduvuz.Perceptron([4, 6, 3])
    net.layer_weights = [rng.normal(size=(6, 4)), rng.normal(size=(3, 6))]
    x = rng.normal(size=(101, 4))
    assert net.predict(x, threads=threads).tobytes() == net.predict(x).tobytes()


@pytest.mark.parametrize("layout", [
    lambda x: x,
    lambda x: np.asfortranarray(x),
    lambda x: np.repeat(x, 2, axis=0)[::2],
    lambda x: np.ascontiguousarray(x[:, ::-1])[:, ::-1],
    lambda x: x[:0],
])
@pytest.mark.parametrize("threads", [1, 2, 8])
def test_predict_of_an_array_equals_that_of_its_pattern_base(layout, threads):
    rng = np.random.default_rng(8)
    net = ruzoduvuz.Perceptron([3, 5, 2])
    net.layer_weights = [rng.normal(size=(5, 3)), rng.normal(size=(2, 5))]
    x = layout(rng.normal(size=(37, 3)))
    base = ruzoduvuz.PatternBase(x, np.zeros((len(x), 2)))
    expected = net.predict(base, threads=threads)
    assert net.predict(x, threads=threads).tobytes() == expected.tobytes()
    assert net.predict(x, threads=threads).shape == (len(x), 2)


def test_score_by_hand():
    rng = np.random.default_rng(6)
    net = ruzoduvuz.Perceptron([3, 2])
    net.layer_weights = [rng.normal(size=(2, 3))]
    x, t = rng.normal(size=(20, 3)), np.eye(2)[rng.integers(2, size=20)]
    out = net.predict(x)
    s = net.score(x, t, threads=2)
    assert s.mse == pytest.approx(((t - out) ** 2).mean(), rel=1e-14)
    assert s.mae == pytest.approx(np.abs(t - out).mean(), rel=1e-14)
    assert s.rate == (out.argmax(axis=1) == t.argmax(axis=1)).mean()
    assert repr(s).startswith("Score(mse=")
    assert net.score(ruzoduvuz.PatternBase(x, t)).mse == s.mse


def test_training_is_reproducible_with_a_seed(xor):
    first, errors1 = trained_xor(xor)
    second, errors2 = trained_xor(xor)
    np.testing.assert_array_equal(errors1, errors2)
    np.testing.assert_array_equal(first.weights, second.weights)
    assert errors1.shape == (50,)


def test_training_from_a_pattern_base_equals_training_from_arrays(xor):
    _, from_arrays = trained_xor(xor)
    ruzoduvuz.seed(11)
    net = ruzoduvuz.Perceptron([2, 3, 1])
    net.randomize(-1, 1)
    from_base = net.train(ruzoduvuz.PatternBase(*xor), cycles=50, rate=0.5)
    np.testing.assert_array_equal(from_arrays, from_base)


def test_callback_sees_every_cycle_and_can_stop(xor):
    seen = []

    def on_cycle(cycle, error):
        seen.append((cycle, error))
        return cycle < 4

    net = ruzoduvuz.Perceptron([2, 2, 1])
    errors = net.train(*xor, cycles=100, rate=0.1, callback=on_cycle)
    assert [c for c, _ in seen] == [0, 1, 2, 3, 4]
    np.testing.assert_array_equal(errors, [e for _, e in seen])


@pytest.mark.parametrize("answer, cycles", [
    (None, 6), (True, 6), (0, 1), (np.False_, 1), ([], 1),
])
def test_callback_answers_are_truth_values(xor, answer, cycles):
    net = ruzoduvuz.Perceptron([2, 1])
    errors = net.train(*xor, cycles=6, rate=0.1, callback=lambda c, e: answer)
    assert len(errors) == cycles


def test_a_signal_stops_training(xor):
    def interrupt(cycle, error):
        if cycle == 2:
            os.kill(os.getpid(), signal.SIGINT)

    seen = []

    def on_cycle(cycle, error):
        seen.append(cycle)
        interrupt(cycle, error)

    with pytest.raises(KeyboardInterrupt):
        ruzoduvuz.Perceptron([2, 1]).train(*xor, cycles=1000, rate=0.1, callback=on_cycle)
    assert seen == [0, 1, 2]


def test_callback_exception_propagates(xor):
    def on_cycle(cycle, error):
        raise KeyError("stop here")

    with pytest.raises(KeyError, match="stop here"):
        ruzoduvuz.Perceptron([2, 1]).train(*xor, cycles=3, rate=0.1, callback=on_cycle)


@pytest.mark.parametrize("kwargs, error, message", [
    (dict(targets=np.zeros((4, 2))), ValueError, "1 outputs, the patterns 2 and 2"),
    (dict(targets=np.zeros((3, 1))), ValueError, "targets must have 4 rows, not 3"),
    (dict(targets=None), TypeError, "inputs need their targets"),
])
def test_training_refuses_bad_data(kwargs, error, message, xor):
    net = ruzoduvuz.Perceptron([2, 1])
    with pytest.raises(error, match=message):
        net.train(xor[0], cycles=1, rate=0.1, **kwargs)


@pytest.mark.parametrize("kind, command", [
    (ruzoduvuz.Perceptron, "copy-perceptron"),
    (ruzoduvuz.Network, "copy-net"),
])
def test_files_read_and_written_as_cpp_does_byte_for_byte(tmp_path, reference, xor,
                                                          kind, command):
    net, _ = trained_xor(xor)
    # The C++ side writes 5 digits, as Python does with exact=False.
    net.save(tmp_path / "python.net", exact=False)
    # Each side reads the other's file and writes it again: the same bytes.
    reference(command, tmp_path / "python.net", tmp_path / "cpp.net")
    kind.load(tmp_path / "python.net").save(tmp_path / "python-again.net", exact=False)
    assert (tmp_path / "python-again.net").read_bytes() == (tmp_path / "cpp.net").read_bytes()
    reference(command, tmp_path / "cpp.net", tmp_path / "cpp-again.net")
    kind.load(tmp_path / "cpp.net").save(tmp_path / "from-cpp.net", exact=False)
    assert (tmp_path / "from-cpp.net").read_bytes() == (tmp_path / "cpp-again.net").read_bytes()


def test_default_saves_keep_every_bit(tmp_path, xor):
    net, _ = trained_xor(xor)
    net.save(tmp_path / "default.net")
    again = ruzoduvuz.Perceptron.load(tmp_path / "default.net")
    assert again.weights.tobytes() == net.weights.tobytes()


def test_exact_files_keep_every_bit(tmp_path, xor):
    net, _ = trained_xor(xor)
    net.save(tmp_path / "exact.net", exact=True)
    again = ruzoduvuz.Perceptron.load(tmp_path / "exact.net")
    assert again.weights.tobytes() == net.weights.tobytes()
    assert again.predict(xor[0]).tobytes() == net.predict(xor[0]).tobytes()


def test_predictions_equal_the_cpp_evaluation_bit_for_bit(tmp_path, reference, xor):
    net, _ = trained_xor(xor)
    net.save(tmp_path / "n.net")
    ruzoduvuz.PatternBase(*xor).save(tmp_path / "p.pat")
    lines = reference("predict", tmp_path / "n.net", tmp_path / "p.pat").split("\n")
    cpp = np.array([[float.fromhex(v) for v in line.split()] for line in lines if line])
    ours = ruzoduvuz.Perceptron.load(tmp_path / "n.net").predict(xor[0])
    assert ours.tobytes() == cpp.tobytes()


def test_training_equals_the_cpp_training(tmp_path, reference, xor):
    ruzoduvuz.seed(0)
    start = ruzoduvuz.Perceptron([2, 3, 1])
    start.randomize(-1, 1)
    start.save(tmp_path / "start.net")
    ruzoduvuz.PatternBase(*xor).save(tmp_path / "p.pat")
    out = reference("train", tmp_path / "start.net", tmp_path / "p.pat", 20, 0.5, 9,
                    tmp_path / "cpp.net")
    cpp_errors = [float.fromhex(v) for v in out.split()]
    net = ruzoduvuz.Perceptron.load(tmp_path / "start.net")
    ruzoduvuz.seed(9)
    errors = net.train(ruzoduvuz.PatternBase.load(tmp_path / "p.pat"), cycles=20, rate=0.5)
    net.save(tmp_path / "python.net", exact=True)
    assert errors.tolist() == cpp_errors
    assert (tmp_path / "python.net").read_bytes() == (tmp_path / "cpp.net").read_bytes()


def test_generic_network_loads_what_the_perceptron_saved(tmp_path, xor):
    net, _ = trained_xor(xor)
    net.save(str(tmp_path / "n.net"))
    generic = ruzoduvuz.Network.load(str(tmp_path / "n.net").encode())
    layered = ruzoduvuz.Perceptron.load(tmp_path / "n.net")
    np.testing.assert_array_equal(generic.weights, layered.weights)
    np.testing.assert_array_equal(generic.biases, layered.biases)
    np.testing.assert_allclose(generic.weights, net.weights, rtol=1e-4)
    np.testing.assert_array_equal(generic.predict(xor[0]), layered.predict(xor[0]))


@pytest.mark.parametrize("kind, content, error, message", [
    (ruzoduvuz.Network, None, OSError, "not found"),
    (ruzoduvuz.Network, b"not a network\n", ruzoduvuz.FormatError, "Loading network"),
    (ruzoduvuz.Perceptron, None, OSError, "Cannot open"),
    (ruzoduvuz.Perceptron, b"not a network\n", ruzoduvuz.FormatError, "Error while reading"),
])
def test_load_errors(tmp_path, kind, content, error, message):
    path = tmp_path / "n.net"
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(error, match=message):
        kind.load(path)


LOOP = pathlib.Path(__file__).parents[2] / "tests" / "fixtures" / "mlp_hidden_loop.net"


def test_a_network_with_a_loop(xor):
    with pytest.raises(ruzoduvuz.FormatError, match="loop"):
        ruzoduvuz.Perceptron.load(LOOP)
    net = ruzoduvuz.Network.load(LOOP)
    inputs, targets = np.zeros((1, net.n_inputs)), np.zeros((1, net.n_outputs))
    for use in (lambda: net.predict(inputs), lambda: net.score(inputs, targets),
                lambda: net.train(inputs, targets, cycles=1, rate=0.1)):
        with pytest.raises(ruzoduvuz.RefusedError, match="The network has a loop"):
            use()


def test_progress_shows_while_training_runs(capsys, xor):
    ruzoduvuz.show_messages(True)
    seen = []
    ruzoduvuz.Perceptron([2, 1]).train(*xor, cycles=3, rate=0.1, verbose=True,
                                       callback=lambda c, e: seen.append(capsys.readouterr().out))
    assert seen[0].startswith("Training the multi-layer perceptron ...\n")
    assert all(text for text in seen)
    assert ruzoduvuz.last_messages().startswith(seen[0] + seen[1])


def test_save_error(tmp_path):
    with pytest.raises(OSError):
        ruzoduvuz.Perceptron([1, 1]).save(tmp_path / "missing" / "n.net")


def test_quiet_by_default_and_shown_on_request(tmp_path, capsys):
    path = pathlib.Path(tmp_path / "n.net")
    ruzoduvuz.Perceptron([1, 1]).save(path)
    ruzoduvuz.Network.load(path)
    assert capsys.readouterr() == ("", "")
    ruzoduvuz.show_messages(True)
    ruzoduvuz.Network.load(path)
    assert "Loading network" in capsys.readouterr().out
