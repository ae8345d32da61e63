"""Pattern bases: NumPy arrays in and out, views, SNNS pattern files."""

import gc

import numpy as np
import pytest

import ruzoduvuz


@pytest.fixture
def base():
    inputs = np.arange(6, dtype=float).reshape(3, 2) / 4
    targets = np.array([[1.0], [0.0], [0.5]])
    return ruzoduvuz.PatternBase(inputs, targets, name="small")


def test_arrays_come_back_as_copies(base):
    np.testing.assert_array_equal(base.inputs, np.arange(6).reshape(3, 2) / 4)
    np.testing.assert_array_equal(base.targets, [[1.0], [0.0], [0.5]])
    copy = base.inputs
    copy[0, 0] = 99
    assert base.inputs[0, 0] == 0
    assert (len(base), base.n_inputs, base.n_outputs, base.name) == (3, 2, 1, "small")


def test_views_write_through_and_keep_the_base_alive(base):
    view = base.input_view(-1)
    base.target_view(1)[0] = 7.0
    view[1] = 42.0
    assert base.inputs[2, 1] == 42.0 and base.targets[1, 0] == 7.0
    del base
    gc.collect()
    assert view[1] == 42.0


@pytest.mark.parametrize("index", [3, -4])
def test_view_refuses_an_index_out_of_range(base, index):
    with pytest.raises(IndexError, match="out of range"):
        base.input_view(index)


@pytest.mark.parametrize("inputs, targets, error, message", [
    (np.zeros((3, 2)), np.zeros((2, 1)), ValueError, "targets must have 3 rows, not 2"),
    (np.zeros(3), np.zeros((3, 1)), ValueError, "inputs must be a 2-D array"),
    (np.zeros((3, 2)), [["x"], ["y"], ["z"]], TypeError, "targets must hold numbers"),
])
def test_construction_refuses_bad_arrays(inputs, targets, error, message):
    with pytest.raises(error, match=message):
        ruzoduvuz.PatternBase(inputs, targets)


def test_empty_and_zero_width_bases():
    empty = ruzoduvuz.PatternBase(np.zeros((0, 3)), np.zeros((0, 1)))
    assert empty.inputs.shape == (0, 3)
    no_targets = ruzoduvuz.PatternBase(np.ones((2, 2)), np.zeros((2, 0)))
    assert no_targets.targets.shape == (2, 0)


def test_files_round_trip_byte_for_byte_through_cpp(tmp_path, reference, base):
    base.save(tmp_path / "python.pat", exact=False)
    reference("copy-patterns", tmp_path / "python.pat", tmp_path / "cpp.pat")
    assert (tmp_path / "cpp.pat").read_bytes() == (tmp_path / "python.pat").read_bytes()
    loaded = ruzoduvuz.PatternBase.load(tmp_path / "cpp.pat")
    np.testing.assert_array_equal(loaded.inputs, base.inputs)
    np.testing.assert_array_equal(loaded.targets, base.targets)


def test_exact_files_keep_every_bit(tmp_path):
    values = np.random.default_rng(8).normal(size=(5, 3))
    ruzoduvuz.PatternBase(values, values[:, :1]).save(tmp_path / "p.pat", exact=True)
    assert ruzoduvuz.PatternBase.load(tmp_path / "p.pat").inputs.tobytes() == values.tobytes()


@pytest.mark.parametrize("content, error", [
    (None, OSError),
    (b"SNNS pattern definition file V3.2\nnothing else\n", ruzoduvuz.FormatError),
])
def test_load_errors(tmp_path, content, error):
    path = tmp_path / "p.pat"
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(error):
        ruzoduvuz.PatternBase.load(path)


def test_class_names_round_trip_through_cpp(tmp_path, reference):
    named = ruzoduvuz.PatternBase(np.eye(3), np.eye(3), class_names=["un", "deux", "tr\u00e8s"])
    assert named.class_names == ["un", "deux", "tr\u00e8s"]
    named.save(tmp_path / "python.pat")
    reference("copy-patterns", tmp_path / "python.pat", tmp_path / "cpp.pat")
    assert (tmp_path / "cpp.pat").read_bytes() == (tmp_path / "python.pat").read_bytes()
    assert b"tr\xe8s" in (tmp_path / "cpp.pat").read_bytes()
    assert ruzoduvuz.PatternBase.load(tmp_path / "cpp.pat").class_names == named.class_names


def test_a_base_without_class_names(base):
    assert base.class_names is None
    base.set_class_name(1, "b")
    assert base.class_names == ["", "b", ""]


@pytest.mark.parametrize("name, error", [
    ("", ValueError),
    ("<sans classe>", ValueError),
    (" x", ValueError),
    ("x\ny", ValueError),
    ("\u20ac", UnicodeEncodeError),
])
def test_class_names_a_file_could_not_hold_are_refused(base, name, error):
    with pytest.raises(error):
        base.set_class_name(0, name)
    assert base.class_names is None
