"""Ctrl-C during a long call: the call stops between two steps with
KeyboardInterrupt, and the model is whole afterwards."""

import textwrap

import pytest

# name: (a model, its long call - minutes of work - and a use afterwards).
LONG_CALLS = {
    "Network.predict": ("""
        model = ruzoduvuz.Perceptron([20, 3000, 3000, 20])
        data = np.zeros((100_000, 20))
        long_call = lambda: model.predict(data, threads=2)
        after = lambda: model.predict(data[:3])
        """),
    "Network.predict of a PatternBase": ("""
        model = ruzoduvuz.Perceptron([20, 3000, 3000, 20])
        data = ruzoduvuz.PatternBase(np.zeros((100_000, 20)), np.zeros((100_000, 0)))
        long_call = lambda: model.predict(data, threads=2)
        after = lambda: model.predict(np.zeros((3, 20)))
        """),
    "Network.score": ("""
        model = ruzoduvuz.Perceptron([20, 3000, 3000, 20])
        data = np.zeros((100_000, 20))
        long_call = lambda: model.score(data, data, threads=2)
        after = lambda: model.predict(data[:3])
        """),
    "KohonenMap.learn": ("""
        model = ruzoduvuz.KohonenMap(2, 50)
        model.grid(100)
        data = np.random.default_rng(1).uniform(size=(1000, 50))
        long_call = lambda: model.learn(data, steps=1_000_000, rate=0.1, ray=4.0)
        after = lambda: model.winners(data[:3])
        """),
    "KohonenMap.winners": ("""
        model = ruzoduvuz.KohonenMap(2, 50)
        model.grid(200)
        data = np.zeros((100_000, 50))
        long_call = lambda: model.winners(data)
        after = lambda: model.winners(data[:3])
        """),
    "KohonenMap.density": ("""
        model = ruzoduvuz.KohonenMap(2, 50)
        model.grid(200)
        data = np.zeros((100_000, 50))
        long_call = lambda: model.density(data)
        after = lambda: model.density(data[:3])
        """),
    "GaussianNetwork.train": ("""
        model = ruzoduvuz.GaussianNetwork(50, 2000)
        model.random_init()
        data = np.random.default_rng(1).uniform(size=(1000, 50))
        long_call = lambda: model.train(data, np.ones(1000), "all", eta=0.01, epochs=5000)
        after = lambda: model.predict(data[:3])
        """),
    "GaussianNetwork.predict": ("""
        model = ruzoduvuz.GaussianNetwork(50, 20000)
        data = np.zeros((200_000, 50))
        long_call = lambda: model.predict(data)
        after = lambda: model.predict(data[:3])
        """),
}


@pytest.mark.parametrize("name", LONG_CALLS)
def test_ctrl_c_stops_a_long_call_between_steps(name, isolated):
    isolated("import os, signal, threading\nimport numpy as np\nimport ruzoduvuz\n" +
             textwrap.dedent(LONG_CALLS[name]) + textwrap.dedent("""
        threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT)).start()
        try:
            long_call()
            raise SystemExit("the call ran to its end")
        except KeyboardInterrupt:
            pass
        assert np.isfinite(after()).all()
        """), timeout=60)
