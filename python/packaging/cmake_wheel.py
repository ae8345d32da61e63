"""Build backend that makes a wheel of the package with the project's CMake.

``python3 -m pip install .`` (and ``pip wheel .``) call the hooks below. They
need nothing but the standard library, CMake, a compiler and the Debian
packages the module is built from (pybind11-dev, python3-dev, python3-numpy):
no build requirement is fetched from a package index. The wheel holds the
package folder with the compiled module and the shared library beside it.
"""

import base64
import hashlib
import os
import re
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
NAME = "ruzoduvuz"
SUMMARY = ("Neural-network models: perceptrons, SNNS files, Kohonen maps, "
           "Gaussian networks")


def _version():
    """The project's version, as its CMakeLists.txt declares it."""
    text = (SOURCE / "CMakeLists.txt").read_text()
    found = re.search(r"project\(\s*\w+\s+VERSION\s+([0-9.]+)", text)
    if not found:
        raise RuntimeError("no project version in CMakeLists.txt")
    return found.group(1)


def _tag():
    """The wheel tag of the running interpreter, e.g. cp311-cp311-linux_x86_64."""
    python = f"cp{sys.version_info.major}{sys.version_info.minor}"
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{python}-{python}-{platform}"


def _metadata():
    return (f"Metadata-Version: 2.1\nName: {NAME}\nVersion: {_version()}\n"
            f"Summary: {SUMMARY}\nRequires-Python: >=3.9\n"
            "Requires-Dist: numpy\n")


def _dist_info():
    return f"{NAME}-{_version()}.dist-info"


def _write_dist_info(folder):
    """Writes METADATA and WHEEL into folder/<name>-<version>.dist-info."""
    info = Path(folder) / _dist_info()
    info.mkdir(parents=True, exist_ok=True)
    (info / "METADATA").write_text(_metadata())
    (info / "WHEEL").write_text(
        "Wheel-Version: 1.0\nGenerator: ruzoduvuz cmake_wheel\n"
        f"Root-Is-Purelib: false\nTag: {_tag()}\n")
    return info


def _cmake_environment():
    """The environment without the build isolation's path changes, so that
    the interpreter CMake runs finds NumPy where it is installed."""
    env = dict(os.environ)
    for name in ("PYTHONPATH", "PYTHONNOUSERSITE", "PYTHONHOME"):
        env.pop(name, None)
    return env


def _build_package(stage):
    """Configures, builds and installs the library and module into stage;
    returns the installed package folder."""
    build = Path(stage) / "build"
    prefix = Path(stage) / "prefix"
    env = _cmake_environment()
    jobs = str(max(1, min(os.cpu_count() or 1, 8)))
    # The package folder is both the module's and the library's folder, so
    # the module finds the library beside itself.
    subprocess.run(
        ["cmake", "-S", str(SOURCE), "-B", str(build),
         "-DCMAKE_BUILD_TYPE=Release", "-DRUZODUVUZ_PYTHON=ON",
         "-DRUZODUVUZ_TESTS=OFF", "-DRUZODUVUZ_EXAMPLES=OFF", "-DRUZODUVUZ_PROGRAM=OFF",
         f"-DPython3_EXECUTABLE={sys.executable}",
         "-DRUZODUVUZ_PYTHON_INSTALL_DIR=site",
         f"-DCMAKE_INSTALL_LIBDIR=site/{NAME}"],
        check=True, env=env)
    subprocess.run(["cmake", "--build", str(build), "-j", jobs],
                   check=True, env=env)
    subprocess.run(["cmake", "--install", str(build), "--prefix", str(prefix)],
                   check=True, env=env, stdout=subprocess.DEVNULL)
    return prefix / "site" / NAME


def _record_line(path, arcname):
    data = Path(path).read_bytes()
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest())
    return f"{arcname},sha256={digest.rstrip(b'=').decode()},{len(data)}"


def _package_files(package):
    """The package's Python files, the module and the library the module
    loads; the link names, headers and CMake files are left out."""
    for path in sorted(package.iterdir()):
        if path.is_symlink() or not path.is_file():
            continue
        if path.suffix == ".py" or path.name.startswith("_ruzoduvuz") or \
                path.name.startswith("libruzoduvuz.so."):
            yield path


def get_requires_for_build_wheel(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    return _write_dist_info(metadata_directory).name


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    wheel = f"{NAME}-{_version()}-{_tag()}.whl"
    with tempfile.TemporaryDirectory() as stage:
        package = _build_package(stage)
        info = _write_dist_info(Path(stage) / "info")
        records = []
        target = Path(wheel_directory) / wheel
        with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
            for path in _package_files(package):
                arcname = f"{NAME}/{path.name}"
                archive.write(path, arcname)
                records.append(_record_line(path, arcname))
            for path in sorted(info.iterdir()):
                arcname = f"{info.name}/{path.name}"
                archive.write(path, arcname)
                records.append(_record_line(path, arcname))
            records.append(f"{info.name}/RECORD,,")
            archive.writestr(f"{info.name}/RECORD", "\n".join(records) + "\n")
    return wheel


def get_requires_for_build_sdist(config_settings=None):
    return []


def build_sdist(sdist_directory, config_settings=None):
    """A source archive of the files git tracks."""
    base = f"{NAME}-{_version()}"
    target = Path(sdist_directory) / f"{base}.tar.gz"
    listed = subprocess.run(["git", "-C", str(SOURCE), "ls-files", "-z"],
                            check=True, capture_output=True).stdout
    with tarfile.open(target, "w:gz") as archive:
        for name in filter(None, listed.decode().split("\0")):
            archive.add(SOURCE / name, f"{base}/{name}", recursive=False)
        with tempfile.TemporaryDirectory() as folder:
            info = Path(folder) / "PKG-INFO"
            info.write_text(_metadata())
            archive.add(info, f"{base}/PKG-INFO")
    return target.name


__all__ = ["build_sdist", "build_wheel", "get_requires_for_build_sdist",
           "get_requires_for_build_wheel", "prepare_metadata_for_build_wheel"]
