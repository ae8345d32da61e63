"""The language of the library's messages: English by default, French on request."""

import subprocess
import sys

import pytest

import ruzoduvuz


def test_english_by_default_for_the_whole_module():
    code = "import ruzoduvuz; print(ruzoduvuz.get_language())"
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          check=True)
    assert done.stdout == "en\n"


@pytest.mark.parametrize("language, text", [
    ("en", "Loading network "),
    ("fr", "Chargement du reseau "),
])
def test_exceptions_carry_the_chosen_language(tmp_path, language, text):
    path = tmp_path / "n.net"
    path.write_bytes(b"not a network\n")
    ruzoduvuz.set_language(language)
    try:
        assert ruzoduvuz.get_language() == language
        with pytest.raises(ruzoduvuz.FormatError) as caught:
            ruzoduvuz.Network.load(path)
    finally:
        ruzoduvuz.set_language("en")
    assert str(caught.value).startswith(text)
    assert ruzoduvuz.last_messages().startswith(text)


def test_refusals_in_english_are_ascii(tmp_path):
    path = tmp_path / "n.net"
    ruzoduvuz.Perceptron([2, 1]).save(path)
    text = path.read_bytes().replace(b"no. of units : 3", b"no. of units : 9")
    path.write_bytes(text)
    with pytest.raises(ruzoduvuz.FormatError) as caught:
        ruzoduvuz.Network.load(path)
    assert "Line " in str(caught.value)
    assert str(caught.value).isascii()


def test_files_do_not_change_with_the_language(tmp_path):
    net = ruzoduvuz.Perceptron([2, 3, 1], random_state=4)
    net.save(tmp_path / "en.net")
    ruzoduvuz.set_language("fr")
    try:
        net.save(tmp_path / "fr.net")
    finally:
        ruzoduvuz.set_language("en")
    assert (tmp_path / "en.net").read_bytes() == (tmp_path / "fr.net").read_bytes()


@pytest.mark.parametrize("name", ["de", "", "English"])
def test_other_languages_are_refused(name):
    with pytest.raises(ValueError, match="'en' or 'fr'"):
        ruzoduvuz.set_language(name)
    assert ruzoduvuz.get_language() == "en"
