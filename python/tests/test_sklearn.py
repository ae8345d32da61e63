"""The scikit-learn estimators: scikit-learn's own checks, pipelines, searches."""

import pickle

import numpy as np
import pytest

sklearn = pytest.importorskip("sklearn")

from sklearn.datasets import load_iris  # noqa: E402
from sklearn.model_selection import GridSearchCV, train_test_split  # noqa: E402
from sklearn.pipeline import make_pipeline  # noqa: E402
from sklearn.preprocessing import StandardScaler  # noqa: E402
from sklearn.utils.estimator_checks import parametrize_with_checks  # noqa: E402

import ruzoduvuz  # noqa: E402
from ruzoduvuz.sklearn import MLPClassifier, MLPRegressor  # noqa: E402


@parametrize_with_checks([MLPClassifier(hidden_layer_sizes=(10,), max_iter=100),
                          MLPRegressor(hidden_layer_sizes=(10,), max_iter=100)])
def test_scikit_learn_checks(estimator, check):
    check(estimator)


@pytest.fixture
def iris():
    x, y = load_iris(return_X_y=True)
    return train_test_split(x, y, test_size=0.3, random_state=0, stratify=y)


def test_classifier_in_a_pipeline_learns_iris(iris):
    x_train, x_test, y_train, y_test = iris
    model = make_pipeline(StandardScaler(),
                          MLPClassifier(hidden_layer_sizes=(8,), max_iter=300, random_state=0))
    model.fit(x_train, y_train)
    assert model.score(x_test, y_test) > 0.9
    clf = model[-1]
    assert isinstance(clf.model_, ruzoduvuz.Perceptron)
    assert clf.model_.layer_sizes == [4, 8, 3]
    assert list(clf.classes_) == [0, 1, 2]
    assert 1 <= clf.n_iter_ == len(clf.loss_curve_) <= 300
    proba = model.predict_proba(x_test)
    np.testing.assert_allclose(proba.sum(axis=1), 1.0)


def test_a_seeded_fit_repeats_bit_for_bit_and_pickles(iris):
    x_train, x_test, y_train, _ = iris
    fits = [MLPClassifier(hidden_layer_sizes=(5,), max_iter=30, random_state=3)
            .fit(x_train, y_train) for _ in range(2)]
    first = fits[0].predict_proba(x_test)
    assert first.tobytes() == fits[1].predict_proba(x_test).tobytes()
    back = pickle.loads(pickle.dumps(fits[0]))
    assert back.predict_proba(x_test).tobytes() == first.tobytes()


def test_early_stopping_keeps_the_best_held_out_network(iris):
    x_train, _, y_train, _ = iris
    clf = MLPClassifier(hidden_layer_sizes=(6,), max_iter=200, early_stopping=True,
                        n_iter_no_change=5, random_state=1).fit(x_train, y_train)
    assert len(clf.validation_scores_) == clf.n_iter_ < 200
    best = max(clf.validation_scores_)
    # Accuracy moves in steps larger than tol: the last gain is 5 epochs before the end.
    assert clf.validation_scores_.index(best) == clf.n_iter_ - 1 - 5


def test_grid_search_on_two_processes_equals_one(iris):
    x_train, _, y_train, _ = iris
    grid = {"hidden_layer_sizes": [(3,), (6,)], "learning_rate_init": [0.05, 0.2]}
    searches = [GridSearchCV(MLPClassifier(max_iter=40, random_state=0), grid, cv=3,
                             n_jobs=jobs).fit(x_train, y_train) for jobs in (1, 2)]
    np.testing.assert_array_equal(searches[0].cv_results_["mean_test_score"],
                                  searches[1].cv_results_["mean_test_score"])
    assert searches[0].best_params_ == searches[1].best_params_


@pytest.mark.parametrize("params, message", [
    ({"hidden_layer_sizes": (0,)}, "hidden_layer_sizes"),
    ({"activation": "swish"}, "activation"),
    ({"solver": "newton"}, "solver"),
    ({"learning_rate_init": 0}, "learning_rate_init"),
    ({"max_iter": 0}, "max_iter"),
])
def test_bad_parameters_are_refused_at_fit(params, message):
    with pytest.raises(ValueError, match=message):
        MLPClassifier(**params).fit([[0.0], [1.0]], [0, 1])
