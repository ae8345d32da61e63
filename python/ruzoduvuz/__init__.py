"""Neural-network models over NumPy arrays.

Layered perceptrons and generic networks stored as SNNS network files,
pattern bases in SNNS pattern files, Kohonen maps and Gaussian
(radial-basis) networks. Arrays go in and out as float64 NumPy arrays of
shape (n, k), one row per example.

Errors
------
ValueError
    A bad argument: an array of the wrong shape, a count out of range, a
    value that is not finite.
TypeError
    An argument of the wrong type (an array that does not hold numbers).
IndexError
    A pattern or kernel index out of range.
OSError
    A file that cannot be read or written (from a load, the subclass of the
    system's reason, such as IsADirectoryError).
RuntimeError
    An object in use by another thread.
FormatError
    A file that does not hold what its format requires (also a ValueError).
RefusedError
    An operation the model refuses in its present state.
FatalError
    A fatal condition of the library; the object keeps what it held.

Warnings
--------
LibraryWarning
    A warning the library wrote ("Warning: ..."), one per call with the
    library's text (a UserWarning).
FunctionWarning
    A loaded network holds functions the library keeps but does not
    compute (a LibraryWarning); predict, score and train refuse it with a
    RefusedError naming them.

Activation functions are named by ``ACTIVATION_FUNCTIONS`` ("logistic",
"tanh", "identity", "relu", "softmax", ...) or by their SNNS names, output
functions by ``OUTPUT_FUNCTIONS``.

The module's own classes, FormatError, RefusedError and FatalError, derive
from ``Error``. The text of an exception is the library's message where it
wrote one. The library is quiet unless ``show_messages()`` is on. Its
messages, warnings and exception texts are in English; ``set_language("fr")``
gives the library's own French texts (``get_language()`` tells which).
"""

from ._version import __version__

try:
    from ._ruzoduvuz import (
        ACTIVATION_FUNCTIONS,
        OUTPUT_FUNCTIONS,
        Error,
        FatalError,
        FormatError,
        FunctionWarning,
        GaussianNetwork,
        KohonenMap,
        LibraryWarning,
        Network,
        PatternBase,
        Perceptron,
        RefusedError,
        Score,
        get_language,
        last_messages,
        messages_shown,
        seed,
        set_language,
        show_messages,
        unseed,
    )
except ImportError as missing:
    # The package's Python files are in the build tree from the first
    # configure on; the compiled module only once it has been built.
    if missing.name != f"{__name__}._ruzoduvuz":
        raise
    raise ImportError(
        "ruzoduvuz: the compiled module _ruzoduvuz is not built; build it with "
        "'cmake --build build/default --target _ruzoduvuz' (or 'cmake --workflow "
        "--preset test'), for the interpreter /usr/bin/python3",
        name=missing.name) from None

__all__ = [
    "ACTIVATION_FUNCTIONS",
    "OUTPUT_FUNCTIONS",
    "Error",
    "FatalError",
    "FormatError",
    "FunctionWarning",
    "GaussianNetwork",
    "KohonenMap",
    "LibraryWarning",
    "Network",
    "PatternBase",
    "Perceptron",
    "RefusedError",
    "Score",
    "get_language",
    "last_messages",
    "messages_shown",
    "seed",
    "set_language",
    "show_messages",
    "unseed",
]
