#!/usr/bin/env bash
# Builds the package's wheel with pip from the source tree, installs it into a
# fresh virtual environment that sees the system's NumPy, and runs the pytest
# suites against that install. The argument is the C++ reference program the
# suites compare with (python_reference of a build).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
reference=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 -m pip wheel --no-deps --wheel-dir "$work/dist" "$root"
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/python" -m pip install --no-index --no-deps "$work"/dist/ruzoduvuz-*.whl

cd "$work"
"$work/venv/bin/python" - <<'CHECK'
import sys
import ruzoduvuz
assert ruzoduvuz.__file__.startswith(sys.prefix), ruzoduvuz.__file__
print("ruzoduvuz", ruzoduvuz.__version__, "from", ruzoduvuz.__file__)
CHECK
RUZODUVUZ_REFERENCE=$reference PYTHONDONTWRITEBYTECODE=1 \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$root/python/tests"
