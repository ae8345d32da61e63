"""The module as a whole: its names, docstrings and error classes."""

import inspect

import pytest

import ruzoduvuz

CLASSES = [ruzoduvuz.Network, ruzoduvuz.Perceptron, ruzoduvuz.PatternBase,
           ruzoduvuz.KohonenMap, ruzoduvuz.GaussianNetwork]


def described(obj, name):
    """The text of obj's docstring past pybind11's signature lines."""
    doc = inspect.getdoc(obj) or ""
    lines = [line for line in doc.splitlines()
             if line.strip() and not line.startswith(f"{name}(")
             and not line.lstrip().startswith(("1. ", "2. ", "Overloaded function"))]
    return " ".join(lines)


def public_members():
    """(owner, name, member) for every public function, class and method."""
    for name in ruzoduvuz.__all__:
        yield ruzoduvuz, name, getattr(ruzoduvuz, name)
    for cls in CLASSES:
        for name, member in vars(cls).items():
            if not name.startswith("_") or name in ("__init__", "__len__"):
                yield cls, name, member


@pytest.mark.parametrize("owner, name, member", list(public_members()),
                         ids=lambda v: v if isinstance(v, str) else "")
def test_every_public_name_has_a_docstring(owner, name, member):
    target = member.fget if isinstance(member, property) else member
    if isinstance(target, (staticmethod, classmethod)):
        target = target.__func__
    assert described(target, name), f"{owner.__name__}.{name} has no docstring"


@pytest.mark.parametrize("error, bases", [
    (ruzoduvuz.FatalError, (ruzoduvuz.Error,)),
    (ruzoduvuz.RefusedError, (ruzoduvuz.Error,)),
    (ruzoduvuz.FormatError, (ruzoduvuz.Error, ValueError)),
])
def test_error_classes(error, bases):
    assert all(issubclass(error, base) for base in bases)
    assert error.__module__ == "ruzoduvuz"


def test_last_messages_are_kept_per_call(tmp_path):
    ruzoduvuz.Perceptron([1, 1]).save(tmp_path / "n.net")
    ruzoduvuz.Network.load(tmp_path / "n.net")
    assert ruzoduvuz.last_messages().startswith("Loading network")
    ruzoduvuz.Perceptron([1, 1]).predict([[0.0]])
    assert ruzoduvuz.last_messages() == ""
