"""Loaders on paths that are not plain files: the exception follows from
what opening and reading the path reported, once."""

import pytest

import ruzoduvuz

LOADERS = [ruzoduvuz.Network, ruzoduvuz.Perceptron, ruzoduvuz.PatternBase,
           ruzoduvuz.KohonenMap, ruzoduvuz.GaussianNetwork]


def opened(kind, path):
    """The file kind.load(path) reads: a map's loader adds ".koh"."""
    return path.with_name(path.name + ".koh") if kind is ruzoduvuz.KohonenMap else path


@pytest.mark.parametrize("kind", LOADERS, ids=lambda k: k.__name__)
def test_a_folder_is_a_file_that_cannot_be_read(tmp_path, kind, isolated):
    folder = opened(kind, tmp_path / "folder")
    folder.mkdir()
    isolated(f"""
        import ruzoduvuz
        try:
            ruzoduvuz.{kind.__name__}.load({str(tmp_path / "folder")!r})
            raise SystemExit("loaded")
        except IsADirectoryError as e:
            assert e.filename == {str(tmp_path / "folder")!r}, e.filename
        """)


@pytest.mark.parametrize("kind", LOADERS, ids=lambda k: k.__name__)
def test_a_missing_file_names_its_reason(tmp_path, kind):
    with pytest.raises(FileNotFoundError):
        kind.load(tmp_path / "missing")


# The content each loader refuses, and the exception it then raises.
REFUSED = {ruzoduvuz.KohonenMap: ruzoduvuz.FatalError}


@pytest.mark.parametrize("kind", LOADERS, ids=lambda k: k.__name__)
def test_a_pipe_whose_content_is_refused_is_read_once(tmp_path, kind, isolated):
    fifo = opened(kind, tmp_path / "pipe")
    error = REFUSED.get(kind, ruzoduvuz.FormatError).__name__
    isolated(f"""
        import os, threading
        import ruzoduvuz
        os.mkfifo({str(fifo)!r})

        def write():
            with open({str(fifo)!r}, "wb") as pipe:
                pipe.write(b"nothing any format holds\\n")

        threading.Thread(target=write).start()
        try:
            ruzoduvuz.{kind.__name__}.load({str(tmp_path / "pipe")!r})
            raise SystemExit("loaded")
        except ruzoduvuz.{error}:
            pass
        """, timeout=20)
