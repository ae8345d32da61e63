"""scikit-learn estimators over the layered perceptron.

``MLPClassifier`` and ``MLPRegressor`` take scikit-learn's parameter names
where they mean the same thing, fit a :class:`ruzoduvuz.Perceptron` and keep
it as ``model_``. They work in ``Pipeline``, ``GridSearchCV`` and the other
tools of ``sklearn.model_selection``; fitted estimators pickle (the model as
its exact network file, so a pickle holds the same bits).

Training is the perceptron's own: on-line back-propagation at
``learning_rate_init``, one epoch per iteration, the patterns of each epoch in
an order drawn from ``random_state``.
"""

import copy
import warnings

import numpy as np
from sklearn.base import BaseEstimator, ClassifierMixin, RegressorMixin
from sklearn.exceptions import ConvergenceWarning
from sklearn.model_selection import train_test_split
from sklearn.preprocessing import LabelBinarizer
from sklearn.utils import check_random_state
from sklearn.utils.multiclass import check_classification_targets
from sklearn.utils.validation import check_is_fitted

from ._ruzoduvuz import Perceptron

__all__ = ["MLPClassifier", "MLPRegressor"]

_SOLVERS = ("sgd",)
# scikit-learn's names of the hidden units' functions.
_ACTIVATIONS = ("identity", "logistic", "tanh", "relu")


class _BaseMLP(BaseEstimator):
    """What both estimators share: the parameters, the epochs, the model."""

    def __init__(self, hidden_layer_sizes=(100,), activation="logistic", solver="sgd",
                 learning_rate_init=0.01, max_iter=200, random_state=None,
                 early_stopping=False, validation_fraction=0.1, n_iter_no_change=10,
                 tol=1e-4, verbose=False):
        self.hidden_layer_sizes = hidden_layer_sizes
        self.activation = activation
        self.solver = solver
        self.learning_rate_init = learning_rate_init
        self.max_iter = max_iter
        self.random_state = random_state
        self.early_stopping = early_stopping
        self.validation_fraction = validation_fraction
        self.n_iter_no_change = n_iter_no_change
        self.tol = tol
        self.verbose = verbose

    def _check_parameters(self):
        sizes = np.atleast_1d(self.hidden_layer_sizes)
        if sizes.ndim != 1 or np.any(sizes < 1) or not np.all(sizes == np.floor(sizes)):
            raise ValueError(f"hidden_layer_sizes must be positive integers, not "
                             f"{self.hidden_layer_sizes!r}")
        if self.activation not in _ACTIVATIONS:
            raise ValueError(f"activation must be one of {_ACTIVATIONS}, not "
                             f"{self.activation!r}")
        if self.solver not in _SOLVERS:
            raise ValueError(f"solver must be one of {_SOLVERS}, not {self.solver!r}")
        if not self.learning_rate_init > 0:
            raise ValueError("learning_rate_init must be positive")
        if not (isinstance(self.max_iter, (int, np.integer)) and self.max_iter >= 1):
            raise ValueError("max_iter must be an integer of at least 1")
        if not 0 < self.validation_fraction < 1:
            raise ValueError("validation_fraction must be in (0, 1)")
        if not (isinstance(self.n_iter_no_change, (int, np.integer))
                and self.n_iter_no_change >= 1):
            raise ValueError("n_iter_no_change must be an integer of at least 1")
        if not self.tol >= 0:
            raise ValueError("tol must not be negative")
        return [int(s) for s in sizes]

    def _fit(self, X, T, stratify=None):
        """Trains a new perceptron on inputs X (n, k) towards targets T (n, m)."""
        hidden = self._check_parameters()
        rng = check_random_state(self.random_state)
        if self.early_stopping:
            X, X_val, T, T_val = train_test_split(
                X, T, test_size=self.validation_fraction, random_state=rng,
                stratify=stratify)
        seed = int(rng.integers(0, 2**63)) if hasattr(rng, "integers") else \
            int(rng.randint(0, 2**31 - 1))
        draws = np.random.default_rng(seed)
        model = Perceptron([X.shape[1], *hidden, T.shape[1]], hidden=self.activation,
                           output=self._output_function(T.shape[1]), random_state=draws)
        self.loss_curve_ = []
        self.validation_scores_ = [] if self.early_stopping else None
        best, best_model, stale = np.inf, None, 0
        for epoch in range(self.max_iter):
            model.train(X, T, cycles=1, rate=self.learning_rate_init, random_state=draws)
            loss = self._loss(T, model.predict(X))
            self.loss_curve_.append(loss)
            watched = loss
            if self.early_stopping:
                watched = -self._validation_score(model, X_val, T_val)
                self.validation_scores_.append(-watched)
            if self.verbose:
                print(f"Iteration {epoch + 1}, loss = {loss:.8f}")
            if watched < best - self.tol:
                stale = 0
            else:
                stale += 1
            if watched < best:
                best = watched
                best_model = copy.deepcopy(model) if self.early_stopping else None
            if stale >= self.n_iter_no_change:
                break
        else:
            warnings.warn(f"the perceptron did not converge in {self.max_iter} "
                          "iterations", ConvergenceWarning)
        self.n_iter_ = epoch + 1
        self.model_ = best_model if best_model is not None else model
        self.best_loss_ = min(self.loss_curve_)
        self.n_features_in_ = X.shape[1]
        self.n_outputs_ = T.shape[1]
        self.n_layers_ = len(hidden) + 2
        return self

    def _outputs(self, X):
        check_is_fitted(self, "model_")
        X = self._validate_data(X, reset=False)
        return self.model_.predict(X)

    def _more_tags(self):
        return {"poor_score": False}


class MLPClassifier(ClassifierMixin, _BaseMLP):
    """A perceptron classifier: one logistic output unit for two classes, else
    a softmax output unit per class trained with cross-entropy, towards
    one-of-N targets.

    Parameters are scikit-learn's: hidden_layer_sizes, activation (the hidden
    units' function: "identity", "logistic", "tanh" or "relu"), solver ("sgd": on-line back-propagation),
    learning_rate_init (the rate), max_iter (epochs), random_state (weights
    and presentation orders), early_stopping with validation_fraction,
    n_iter_no_change and tol (training stops once the loss, or the held-out
    accuracy with early_stopping, has not improved by tol for
    n_iter_no_change epochs), verbose.

    Attributes after fit: classes_, model_ (a Perceptron), loss_curve_ (the
    log-loss after each epoch), best_loss_, validation_scores_, n_iter_,
    n_features_in_, n_outputs_, n_layers_.
    """

    def fit(self, X, y):
        """Trains a new perceptron on X (n, n_features) and labels y (n,)."""
        X, y = self._validate_data(X, y, dtype=np.float64)
        check_classification_targets(y)
        self._binarizer = LabelBinarizer().fit(y)
        self.classes_ = self._binarizer.classes_
        if len(self.classes_) < 2:
            raise ValueError("MLPClassifier needs samples of at least 2 classes, "
                             f"got 1 class: {self.classes_[0]!r}")
        T = self._binarizer.transform(y).astype(np.float64)
        return self._fit(X, T, stratify=y if self.early_stopping else None)

    @staticmethod
    def _output_function(n_outputs):
        # One logistic output for two classes, else a softmax trained with
        # cross-entropy.
        return "logistic" if n_outputs == 1 else "softmax"

    def predict_proba(self, X):
        """Class probabilities (n, n_classes): the outputs, scaled to sum 1."""
        return self._probabilities(self._outputs(X))

    def predict(self, X):
        """The class of largest probability for each row of X."""
        proba = self.predict_proba(X)
        return self.classes_[np.argmax(proba, axis=1)]

    @staticmethod
    def _probabilities(out):
        out = np.clip(out, 1e-12, 1.0)
        if out.shape[1] == 1:
            out = np.hstack([1.0 - out, out])
        return out / out.sum(axis=1, keepdims=True)

    def _loss(self, T, out):
        p = self._probabilities(out)
        if T.shape[1] == 1:
            T = np.hstack([1.0 - T, T])
        return float(-np.mean(np.sum(T * np.log(p), axis=1)))

    def _validation_score(self, model, X, T):
        truth = T.argmax(axis=1) if T.shape[1] > 1 else T[:, 0].astype(int)
        guess = self._probabilities(model.predict(X)).argmax(axis=1)
        return float(np.mean(truth == guess))


class MLPRegressor(RegressorMixin, _BaseMLP):
    """A perceptron regressor with scikit-learn's parameters (as MLPClassifier's).

    Its output units are linear (the identity), so targets take any value;
    loss_curve_ holds half the mean squared error after each epoch.
    """

    def fit(self, X, y):
        """Trains a new perceptron on X (n, n_features) towards y (n,) or (n, n_outputs)."""
        X, y = self._validate_data(X, y, dtype=np.float64, multi_output=True, y_numeric=True)
        self._one_output = y.ndim == 1
        T = y.reshape(-1, 1) if self._one_output else y
        return self._fit(X, np.ascontiguousarray(T, dtype=np.float64))

    def predict(self, X):
        """The outputs for each row of X: (n,) for one output, else (n, n_outputs)."""
        out = self._outputs(X)
        return out[:, 0] if self._one_output else out

    @staticmethod
    def _output_function(n_outputs):
        return "identity"

    @staticmethod
    def _loss(T, out):
        return float(np.mean((T - out) ** 2) / 2)

    def _more_tags(self):
        return {**super()._more_tags(), "multioutput": True}

    def _validation_score(self, model, X, T):
        out = model.predict(X)
        total = ((T - T.mean(axis=0)) ** 2).sum()
        return float(1 - ((T - out) ** 2).sum() / total) if total > 0 else 0.0
