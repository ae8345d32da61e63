"""train(progress=True): one line that rewrites itself on a terminal, plain lines elsewhere."""

import io
import sys

import pytest

import ruzoduvuz
from ruzoduvuz._progress import Progress


@pytest.fixture
def without_tqdm(monkeypatch):
    monkeypatch.setitem(sys.modules, "tqdm", None)  # import tqdm fails


class Terminal(io.StringIO):
    def isatty(self):
        return True


def test_plain_lines_in_a_log(without_tqdm, capsys, xor):
    ruzoduvuz.Perceptron([2, 3, 1], random_state=0).train(*xor, cycles=100, rate=0.5,
                                                          progress=True)
    err = capsys.readouterr().err
    lines = err.splitlines()
    assert len(lines) == 20 and "\r" not in err and "\x1b" not in err
    assert lines[-1].startswith("cycle 100/100 ") and "error " in lines[-1]
    assert " s left" in lines[0]


def test_one_line_rewritten_on_a_terminal(without_tqdm):
    screen = Terminal()
    bar = Progress(3, stream=screen)
    for cycle in (1, 2, 3):
        bar.update(cycle, 0.5 / cycle)
    bar.close()
    text = screen.getvalue()
    assert text.count("\r") == 3 and text.endswith("\n") and text.count("\n") == 1
    assert "cycle 3/3" in text and "error 0.166667" in text


def test_tqdm_when_it_is_installed(capsys, xor):
    pytest.importorskip("tqdm")
    ruzoduvuz.Perceptron([2, 1], random_state=0).train(*xor, cycles=7, rate=0.5,
                                                       progress=True)
    assert "7/7" in capsys.readouterr().err


def test_no_display_without_progress(capsys, xor):
    ruzoduvuz.Perceptron([2, 1], random_state=0).train(*xor, cycles=7, rate=0.5)
    assert capsys.readouterr().err == ""


def test_cycles_default_to_a_hundred(xor):
    assert ruzoduvuz.Perceptron([2, 1], random_state=0).train(*xor).shape == (100,)
