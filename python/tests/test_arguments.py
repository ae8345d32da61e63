"""Arguments the models cannot use as given: other dtypes and layouts are
converted once, values that are not finite and sizes beyond what the
library counts are refused before anything changes."""

import math
import pathlib

import numpy as np
import pytest

import ruzoduvuz
from array_arguments import CALLS, as_bytes, misaligned, perceptron, plain, square_map

HERE = str(pathlib.Path(__file__).parent)


def test_long_double_arrays_convert_as_other_floats(isolated):
    # The call that fails would end the child; each name is printed first.
    isolated(f"""
        import sys
        sys.path.insert(0, {HERE!r})
        import numpy as np
        from array_arguments import CALLS, as_bytes, plain
        for name, (_, call) in CALLS.items():
            print(name, flush=True)
            given = call(lambda a: plain(a).astype(np.longdouble))
            assert as_bytes(given) == as_bytes(call(plain)), name
        """)


@pytest.mark.parametrize("name", CALLS)
def test_misaligned_arrays_give_what_aligned_ones_give(name):
    call = CALLS[name][1]
    assert as_bytes(call(misaligned)) == as_bytes(call(plain))


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("name", CALLS)
def test_values_that_are_not_finite_are_refused(name, bad):
    argument, call = CALLS[name]
    if name in ("Network.weights", "Perceptron.layer_weights") and math.isnan(bad):
        pytest.skip("NaN marks a missing link")

    def spoiled(a):
        a = plain(a).copy()
        a.flat[a.size // 2] = bad
        return a

    with pytest.raises(ValueError, match=f"{argument} must be finite"):
        call(spoiled)


def test_a_pattern_base_changed_to_hold_nan_is_refused():
    data = ruzoduvuz.PatternBase(np.zeros((2, 2)), np.zeros((2, 1)))
    data.input_view(1)[0] = math.nan
    net = perceptron()
    for use in (lambda: net.predict(data), lambda: net.score(data),
                lambda: net.train(data, cycles=1, rate=0.1)):
        with pytest.raises(ValueError, match="data must be finite"):
            use()


def gauss_network():
    return ruzoduvuz.GaussianNetwork(2, 2)


# (argument, call(value)) for every real parameter.
PARAMETERS = [
    ("rate", lambda v: perceptron().train(np.zeros((1, 2)), np.zeros((1, 1)), cycles=1, rate=v)),
    ("params", lambda v: perceptron().train(np.zeros((1, 2)), np.zeros((1, 1)), cycles=1,
                                            method="Rprop", params=[v])),
    ("low", lambda v: perceptron().randomize(v, 1.0)),
    ("high", lambda v: perceptron().randomize(-1.0, v)),
    ("rate", lambda v: square_map().learn(np.zeros((1, 2)), rate=v)),
    ("ray", lambda v: square_map().learn(np.zeros((1, 2)), ray=v)),
    ("rate", lambda v: square_map().learn(np.zeros((2, 2)), rate=lambda step: v)),
    ("learn_ray", lambda v: setattr(square_map(), "learn_ray", v)),
    ("learn_factor", lambda v: setattr(square_map(), "learn_factor", v)),
    ("density_ray", lambda v: setattr(square_map(), "density_ray", v)),
    ("low", lambda v: square_map().grid(2, v, 1.0)),
    ("high", lambda v: square_map().randomize(0.0, v)),
    ("eta", lambda v: gauss_network().train(np.zeros((1, 2)), [0.0], eta=v)),
    ("eta_center", lambda v: gauss_network().train(np.zeros((1, 2)), [0.0], eta=0.1,
                                                   eta_center=v)),
    ("eta_sigma", lambda v: gauss_network().train(np.zeros((1, 2)), [0.0], eta=0.1,
                                                  eta_sigma=v)),
    ("center_high", lambda v: gauss_network().random_init("centers", center_high=v)),
    ("width_low", lambda v: gauss_network().random_init("sigma", width_low=v)),
    ("weight_range", lambda v: gauss_network().random_init(weight_range=v)),
]


@pytest.mark.parametrize("bad", [math.nan, math.inf])
@pytest.mark.parametrize("argument, call", PARAMETERS, ids=[p[0] for p in PARAMETERS])
def test_parameters_that_are_not_finite_are_refused(argument, call, bad):
    with pytest.raises(ValueError, match=f"{argument} must be finite"):
        call(bad)


@pytest.mark.parametrize("value, same_as", [(-1, 2**64 - 1), (2**64 + 5, 5)])
def test_seeds_are_taken_modulo_2_to_the_64(value, same_as):
    drawn = []
    for seed in (value, same_as):
        ruzoduvuz.seed(seed)
        net = perceptron()
        net.randomize()
        drawn.append(net.weights.tobytes())
    assert drawn[0] == drawn[1]


def test_a_seed_must_be_an_integer():
    with pytest.raises(TypeError):
        ruzoduvuz.seed(1.5)


@pytest.mark.parametrize("inputs, targets", [
    ((2**32 + 3, 0), (2**32 + 3, 0)),
    ((0, 2**31), (0, 1)),
    ((0, 1), (0, 2**31)),
])
def test_pattern_counts_beyond_int_are_refused(inputs, targets):
    with pytest.raises(ValueError, match="more .* than a pattern base holds"):
        ruzoduvuz.PatternBase(np.zeros(inputs), np.zeros(targets))


@pytest.mark.parametrize("model, use", [
    ("ruzoduvuz.GaussianNetwork(WIDTH, 0)", "predict"),
    ("ruzoduvuz.KohonenMap(1, WIDTH)", "winners"),
    ("ruzoduvuz.KohonenMap(1, WIDTH)", "density"),
    ("ruzoduvuz.KohonenMap(1, WIDTH)", "learn"),
])
def test_zero_rows_of_a_huge_width_take_no_memory_of_that_width(model, use, isolated):
    # 400 million columns would take 3.2 GB per work vector.
    isolated(f"""
        import resource
        import numpy as np
        import ruzoduvuz
        WIDTH = 400_000_000
        model = {model}
        resource.setrlimit(resource.RLIMIT_AS, (2 << 30, resource.RLIM_INFINITY))
        assert len(model.{use}(np.zeros((0, WIDTH)))) == 0
        """)
