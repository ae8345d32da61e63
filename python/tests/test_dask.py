"""Trainings sent to a Dask cluster of two worker processes give the bits of the
same trainings run here: models, errors and a grid search cross as pickles."""

import os

import numpy as np
import pytest

distributed = pytest.importorskip("distributed")
joblib = pytest.importorskip("joblib")
pytest.importorskip("sklearn")

from sklearn.datasets import load_iris  # noqa: E402
from sklearn.model_selection import GridSearchCV  # noqa: E402

import ruzoduvuz  # noqa: E402
from ruzoduvuz.sklearn import MLPClassifier  # noqa: E402

XOR_INPUTS = np.array([[0, 0], [0, 1], [1, 0], [1, 1]], dtype=float)
XOR_TARGETS = np.array([[0], [1], [1], [0]], dtype=float)


def seeded_training(seed):
    """A perceptron drawn and trained from seed: the network and its errors."""
    net = ruzoduvuz.Perceptron([2, 3, 1], random_state=seed)
    errors = net.train(XOR_INPUTS, XOR_TARGETS, cycles=200, rate=0.5,
                       random_state=seed + 1000)
    return net, errors


@pytest.fixture(scope="module")
def client():
    # The workers are new processes: they import this module by name.
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.environ.get("PYTHONPATH")
    os.environ["PYTHONPATH"] = os.pathsep.join(filter(None, [here, path]))
    try:
        with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                      dashboard_address=None) as cluster, \
                distributed.Client(cluster) as c:
            yield c
    finally:
        if path is None:
            del os.environ["PYTHONPATH"]
        else:
            os.environ["PYTHONPATH"] = path


def test_sixteen_seeded_trainings_on_the_cluster_equal_local_ones(client):
    seeds = list(range(16))
    remote = client.gather(client.map(seeded_training, seeds, pure=False))
    workers = {w for w in client.run(os.getpid).values()}
    assert len(workers) == 2 and os.getpid() not in workers
    for seed, (net, errors) in zip(seeds, remote):
        local_net, local_errors = seeded_training(seed)
        assert errors.tobytes() == local_errors.tobytes()
        assert net.weights.tobytes() == local_net.weights.tobytes()
        assert net.predict(XOR_INPUTS).tobytes() == local_net.predict(XOR_INPUTS).tobytes()


def test_a_grid_search_through_joblib_s_dask_backend_equals_a_local_one(client):
    x, y = load_iris(return_X_y=True)
    grid = {"hidden_layer_sizes": [(3,), (6,)], "learning_rate_init": [0.05, 0.2]}

    def search():
        return GridSearchCV(MLPClassifier(max_iter=30, random_state=0), grid, cv=3).fit(x, y)

    with joblib.parallel_backend("dask"):
        remote = search()
    local = search()
    np.testing.assert_array_equal(remote.cv_results_["mean_test_score"],
                                  local.cv_results_["mean_test_score"])
    assert remote.best_estimator_.predict_proba(x).tobytes() == \
        local.best_estimator_.predict_proba(x).tobytes()
