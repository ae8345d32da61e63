"""An object used by a second thread while a call that released the GIL
runs on it: the second call raises RuntimeError instead of reading memory
the first one changes; readers of a pattern base share it."""

import textwrap
import threading

import numpy as np
import pytest

import ruzoduvuz

IN_USE = "is in use by another thread"


def during_training(net, data, attempt):
    """attempt() run by another thread while net trains on data (from its
    callback, the training held); what it raised, or None."""
    seen = {}

    def other_thread():
        try:
            attempt()
        except RuntimeError as e:
            seen["error"] = e

    def callback(cycle, error):
        worker = threading.Thread(target=other_thread)
        worker.start()
        worker.join()
        return False

    net.train(data, cycles=5, rate=0.1, callback=callback)
    return seen.get("error")


@pytest.fixture
def setting():
    net = ruzoduvuz.Perceptron([2, 3, 1])
    data = ruzoduvuz.PatternBase(np.zeros((4, 2)), np.ones((4, 1)))
    return net, data


@pytest.mark.parametrize("owner, attempt", [
    ("Perceptron", lambda net, data: net.predict(np.zeros((1, 2)))),
    ("Perceptron", lambda net, data: setattr(net, "weights", net.weights)),
    ("Perceptron", lambda net, data: net.layer_biases),
    ("Perceptron", lambda net, data: net.randomize()),
    ("Perceptron", lambda net, data: net.set_unit_functions(3, activation="tanh")),
    ("PatternBase", lambda net, data: data.set_class_name(0, "a")),
], ids=["predict", "weights", "layer_biases", "randomize", "set_unit_functions",
        "set_class_name"])
def test_a_training_network_and_its_data_are_refused_to_other_threads(setting, owner,
                                                                      attempt):
    net, data = setting
    error = during_training(net, data, lambda: attempt(net, data))
    assert str(error) == f"{owner} {IN_USE}"


def test_readers_of_a_pattern_base_share_it(setting):
    net, data = setting
    other = ruzoduvuz.Perceptron([2, 1])
    assert during_training(net, data, lambda: other.predict(data)) is None
    assert during_training(net, data, lambda: data.inputs) is None


# name: (a model, a call that only reads it and takes some milliseconds).
READERS = {
    "Network.predict": (lambda: ruzoduvuz.Perceptron([20, 200, 5]),
                        lambda m: m.predict(np.zeros((2000, 20)))),
    "Network.score": (lambda: ruzoduvuz.Perceptron([20, 200, 5]),
                      lambda m: m.score(np.zeros((2000, 20)), np.zeros((2000, 5)))),
    "GaussianNetwork.predict": (lambda: ruzoduvuz.GaussianNetwork(20, 200),
                                lambda m: m.predict(np.zeros((2000, 20)))),
    "KohonenMap.density": (lambda: grid_map(20, 30),
                           lambda m: m.density(np.zeros((2000, 20)))),
}


def grid_map(components, side):
    som = ruzoduvuz.KohonenMap(2, components)
    som.grid(side)
    return som


@pytest.mark.parametrize("name", READERS)
def test_threads_that_only_read_a_model_share_it(name):
    make, read = READERS[name]
    model = make()
    errors = []
    start = threading.Barrier(3)

    def reader():
        start.wait()
        try:
            for _ in range(5):
                read(model)
        except RuntimeError as e:
            errors.append(e)

    threads = [threading.Thread(target=reader) for _ in range(3)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert errors == []


def test_the_training_thread_may_use_its_network_from_the_callback(setting):
    net, data = setting
    seen = []
    net.train(data, cycles=2, rate=0.1,
              callback=lambda c, e: seen.append(net.predict(np.zeros((1, 2)))))
    assert len(seen) == 2


# (long call with the GIL released, change of structure) on one object.
CONTENDED = {
    "KohonenMap.winners": ("""
        model = ruzoduvuz.KohonenMap(2, 2)
        model.grid(20)
        def long_call():
            model.winners(np.zeros((300_000, 2)))
        def change():
            model.add([0.0, 0.0], [0.0, 0.0])
        """),
    "KohonenMap.learn": ("""
        model = ruzoduvuz.KohonenMap(2, 2)
        model.grid(20)
        def long_call():
            model.learn(np.zeros((100_000, 2)), rate=0.1, ray=1.0)
        def change():
            model.add([0.0, 0.0], [0.0, 0.0])
        """),
    "GaussianNetwork.predict": ("""
        model = ruzoduvuz.GaussianNetwork(2, 200)
        def long_call():
            model.predict(np.zeros((100_000, 2)))
        def change():
            model.remove_kernel(0)
            model.add_kernel()
        """),
    "GaussianNetwork.train": ("""
        model = ruzoduvuz.GaussianNetwork(2, 200)
        def long_call():
            model.train(np.zeros((50_000, 2)), np.zeros(50_000), "all", eta=0.01)
        def change():
            model.remove_kernel(0)
            model.add_kernel()
        """),
}


@pytest.mark.parametrize("name", CONTENDED)
def test_a_change_during_a_long_call_is_refused(name, isolated):
    isolated("import threading\nimport time\nimport numpy as np\nimport ruzoduvuz\n" +
             textwrap.dedent(CONTENDED[name]) + textwrap.dedent(f"""
        # Either side may find the other holding the model; the long call
        # is tried again until the change has been refused once.
        refused = None

        def long_calls():
            while refused is None:
                try:
                    long_call()
                except RuntimeError as e:
                    assert str(e) == type(model).__name__ + " {IN_USE}", e

        thread = threading.Thread(target=long_calls)
        thread.start()
        while refused is None:
            try:
                change()
                time.sleep(0.001)  # lets the long call start
            except RuntimeError as e:
                refused = str(e)
        thread.join()
        assert refused == type(model).__name__ + " {IN_USE}", refused
        """), timeout=120)
