"""The library's warnings come as one LibraryWarning per call."""

import warnings

import pytest

import ruzoduvuz


@pytest.fixture
def odd_network(tmp_path):
    """A network file naming a learning function the library does not know."""
    ruzoduvuz.Perceptron([2, 1], random_state=0).save(tmp_path / "n.net")
    text = (tmp_path / "n.net").read_bytes()
    start = text.index(b"learning function :")
    end = text.index(b"\n", start)
    (tmp_path / "odd.net").write_bytes(
        text[:start] + b"learning function : Sans_Nom" + text[end:])
    return tmp_path / "odd.net"


def test_a_warning_of_the_library_is_one_library_warning(odd_network):
    with pytest.warns(ruzoduvuz.LibraryWarning) as caught:
        ruzoduvuz.Network.load(odd_network)
    ours = [w for w in caught if issubclass(w.category, ruzoduvuz.LibraryWarning)]
    assert len(ours) == 1
    text = str(ours[0].message)
    assert text.startswith("Warning: unknown learning function Sans_Nom")
    assert "Warning" in ruzoduvuz.last_messages()


def test_french_warnings_are_library_warnings_too(odd_network, in_french):
    with pytest.warns(ruzoduvuz.LibraryWarning, match="^Attention : fonction d'apprentissage"):
        ruzoduvuz.Network.load(odd_network)


def test_shown_messages_leave_the_warnings_to_the_warnings(odd_network, capsys):
    ruzoduvuz.show_messages(True)
    with pytest.warns(ruzoduvuz.LibraryWarning):
        ruzoduvuz.Network.load(odd_network)
    out = capsys.readouterr().out
    assert "Loading network" in out and "Warning" not in out


def test_warnings_as_errors_raise_them(odd_network):
    with warnings.catch_warnings():
        warnings.simplefilter("error", ruzoduvuz.LibraryWarning)
        with pytest.raises(ruzoduvuz.LibraryWarning, match="Sans_Nom"):
            ruzoduvuz.Network.load(odd_network)


def test_function_warnings_are_library_warnings():
    assert issubclass(ruzoduvuz.FunctionWarning, ruzoduvuz.LibraryWarning)
    assert issubclass(ruzoduvuz.LibraryWarning, UserWarning)
