"""Kohonen maps: codebook and coordinates as arrays, learning schedules,
winners, map files and fatal conditions."""

import numpy as np
import pytest

import ruzoduvuz


@pytest.fixture
def square():
    """A 3 x 3 map whose code vectors sit at their own grid coordinates."""
    som = ruzoduvuz.KohonenMap(2, 2)
    som.grid(3)
    som.codebook = som.coordinates
    return som


def test_grid_coordinates(square):
    assert len(square) == 9 and (square.n_dims, square.n_components) == (2, 2)
    expected = [[i, j] for i in range(3) for j in range(3)]
    np.testing.assert_array_equal(square.coordinates, expected)
    np.testing.assert_array_equal(square.classes, np.zeros(9))


def test_winners_are_the_nearest_code_vectors(square):
    points = np.random.default_rng(1).uniform(-0.5, 2.5, size=(50, 2))
    index, dist = square.winners(points, distances=True)
    d = ((points[:, None, :] - square.codebook[None, :, :]) ** 2).sum(axis=2)
    np.testing.assert_array_equal(index, d.argmin(axis=1))
    np.testing.assert_allclose(dist, d.min(axis=1), rtol=1e-15)


def test_density_counts_code_vectors_within_the_ray(square):
    square.density_ray = 1.0
    counts = square.density([[1.0, 1.0], [0.0, 0.0], [10.0, 10.0]])
    assert counts.tolist() == [5, 3, 0]


def test_learning_step_by_hand(square):
    # Winner (1, 1); ray 1.5 takes in the four neighbours at squared map
    # distance 1, each moved by rate * exp(-1 / 1.5).
    before = square.codebook
    winners = square.learn([[1.2, 1.0]], rate=0.5, ray=1.5)
    assert winners.tolist() == [4]
    moved = square.codebook - before
    np.testing.assert_allclose(moved[4], 0.5 * np.array([0.2, 0.0]))
    np.testing.assert_allclose(moved[1], 0.5 * np.exp(-1 / 1.5) * np.array([1.2, 0.0]))
    np.testing.assert_array_equal(moved[0], [0, 0])


@pytest.mark.parametrize("rate, ray", [
    (0.3, 2.0),
    (np.full(20, 0.3), [2.0] * 20),
    (lambda step: 0.3, lambda step: 2.0),
])
def test_schedules_of_every_form_agree(square, rate, ray):
    data = np.random.default_rng(2).uniform(0, 2, size=(7, 2))
    reference = ruzoduvuz.KohonenMap(2, 2)
    reference.grid(3)
    reference.codebook = reference.coordinates
    reference.learn_factor, reference.learn_ray = 0.3, 2.0
    expected = reference.learn(data, steps=20)
    np.testing.assert_array_equal(square.learn(data, steps=20, rate=rate, ray=ray), expected)
    np.testing.assert_array_equal(square.codebook, reference.codebook)


def test_schedule_values_change_per_step(square):
    square.learn(np.zeros((1, 2)), steps=3, rate=[0.1, 0.2, 0.3], ray=lambda s: s + 1.0)
    assert (square.learn_factor, square.learn_ray) == (0.3, 3.0)


@pytest.mark.parametrize("call, error, message", [
    (lambda m: m.learn(np.zeros((2, 3))), ValueError, "inputs must have 2 columns, not 3"),
    (lambda m: m.learn(np.zeros((2, 2)), steps=3, rate=[1, 2]), ValueError,
     "rate must have 3 values, not 2"),
    (lambda m: m.winners([1, 2]), ValueError, "2-D"),
    (lambda m: setattr(m, "codebook", np.zeros((8, 2))), ValueError, "9 rows, not 8"),
    (lambda m: ruzoduvuz.KohonenMap(0, 2), ValueError, "at least 1 coordinate"),
    (lambda m: ruzoduvuz.KohonenMap(2, 2).learn(np.zeros((1, 2))), ruzoduvuz.RefusedError,
     "no code vectors"),
])
def test_refusals(square, call, error, message):
    with pytest.raises(error, match=message):
        call(square)


def test_map_files_round_trip_byte_for_byte_through_cpp(tmp_path, reference, square):
    square.classes = np.arange(9)
    square.user_data = [1.5, -2.0]
    square.save(tmp_path / "python.koh", exact=False)  # as C++ writes it
    reference("copy-map", tmp_path / "python.koh", tmp_path / "cpp.koh")
    assert (tmp_path / "cpp.koh").read_bytes() == (tmp_path / "python.koh").read_bytes()
    loaded = ruzoduvuz.KohonenMap.load(tmp_path / "cpp.koh")
    np.testing.assert_array_equal(loaded.codebook, square.codebook)
    np.testing.assert_array_equal(loaded.classes, np.arange(9))
    np.testing.assert_array_equal(loaded.user_data, [1.5, -2.0])


def test_default_saves_keep_every_bit(tmp_path):
    som = ruzoduvuz.KohonenMap(2, 3)
    som.grid(2)
    som.codebook = np.random.default_rng(9).normal(size=som.codebook.shape)
    som.save(tmp_path / "exact")
    assert ruzoduvuz.KohonenMap.load(tmp_path / "exact").codebook.tobytes() == \
        som.codebook.tobytes()


def test_save_adds_the_suffix(tmp_path, square):
    square.save(tmp_path / "plain")
    assert (tmp_path / "plain.koh").exists()
    assert len(ruzoduvuz.KohonenMap.load(tmp_path / "plain")) == 9


def test_a_malformed_map_file_is_fatal_and_the_interpreter_goes_on(tmp_path):
    (tmp_path / "bad.koh").write_bytes(b"this is not a map\n")
    with pytest.raises(ruzoduvuz.FatalError):
        ruzoduvuz.KohonenMap.load(tmp_path / "bad.koh")
    assert len(ruzoduvuz.KohonenMap(1, 1)) == 0


@pytest.mark.parametrize("last_line", [b"Class : 1\tCoord : 1\tVect : 3",
                                       b"Class : 1\tCoord : 1\tVect : nan\t4\n"])
def test_a_map_file_cut_in_its_last_vector_is_refused(tmp_path, last_line):
    (tmp_path / "cut.koh").write_bytes(
        b"Kohonen :\nNDim : 1\tNCDim : 2\tNVCode : 2\tLearnRay : 5\tLearnFactor : 1"
        b"\tDensityRay : 5\tUserData : 0\nClass : 0\tCoord : 0\tVect : 1\t2\t\n" + last_line)
    with pytest.raises((OSError, ruzoduvuz.Error)):
        ruzoduvuz.KohonenMap.load(tmp_path / "cut.koh")


def test_missing_map_file(tmp_path):
    with pytest.raises(OSError):
        ruzoduvuz.KohonenMap.load(tmp_path / "none.koh")
