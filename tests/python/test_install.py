"""The module as pip installs it: its version, and `pip install .` into a
virtual environment, imported from outside the tree. The install takes the
module of the build folder being tested (KELVORA_BUILD_DIR, which
scripts/python-tests.sh sets), so that it copies and does not compile."""

import os
import pathlib
import subprocess
import sys

import pytest

import kelvora
from conftest import BATCH, ROOT


def test_the_version_is_the_batch_tools():
    run = subprocess.run([BATCH, "--version"], capture_output=True, text=True, check=True)
    assert run.stdout == f"kelvora-batch {kelvora.__version__}\n"
    assert kelvora.__version__.count(".") == 2


@pytest.mark.skipif("KELVORA_BUILD_DIR" not in os.environ, reason="needs the build folder (scripts/python-tests.sh)")
def test_pip_installs_into_a_virtual_environment_that_imports_it_anywhere(tmp_path):
    venv = tmp_path / "venv"
    # Debian's setuptools, wheel and numpy come from the system's site
    # packages; --no-index proves that nothing is fetched.
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True)
    python = venv / "bin" / "python"
    env = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    install = subprocess.run([python, "-m", "pip", "install", "--no-build-isolation", "--no-index", "."], cwd=ROOT,
                             env=env, capture_output=True, text=True)
    assert install.returncode == 0, install.stdout + install.stderr

    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    script = ("import kelvora, numpy; b = kelvora.Building([1.0, 1.0], 1.0); "
              "print(kelvora.__file__); print(kelvora.__version__); print(repr(b.modes().periods.tolist()))")
    run = subprocess.run([python, "-c", script], cwd=elsewhere, env=env, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    location, version, periods = run.stdout.splitlines()
    package = pathlib.Path(location).parent
    assert package.is_relative_to(venv)
    assert version == kelvora.__version__
    assert periods == repr(kelvora.Building([1.0, 1.0], 1.0).modes().periods.tolist())

    # The extension stands alone: the project's libraries are linked in.
    (extension,) = package.glob("_kelvora*.so")
    needed = subprocess.run(["ldd", extension], capture_output=True, text=True, check=True).stdout
    assert "not found" not in needed
    libraries = {line.split()[0] for line in needed.splitlines() if ".so" in line}
    assert all(name.startswith(("linux-vdso", "libstdc++", "libm.", "libgcc_s", "libc.", "/lib")) for name in libraries), \
        libraries
