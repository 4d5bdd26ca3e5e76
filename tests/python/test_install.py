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


needs_build = pytest.mark.skipif("KELVORA_BUILD_DIR" not in os.environ,
                                 reason="needs the build folder (scripts/python-tests.sh)")


@pytest.fixture(scope="module")
def venv(tmp_path_factory):
    """A virtual environment that sees Debian's setuptools, wheel and numpy,
    and the environment to run pip in (no PYTHONPATH to the build tree)."""
    folder = tmp_path_factory.mktemp("venv")
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(folder)], check=True)
    env = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    return folder, env


def pip_install(venv, env, **changes):
    # --no-index proves that nothing is fetched.
    return subprocess.run([venv / "bin" / "python", "-m", "pip", "install", "--no-build-isolation", "--no-index", "."],
                          cwd=ROOT, env={**env, **changes}, capture_output=True, text=True)


@needs_build
def test_pip_installs_into_a_virtual_environment_that_imports_it_anywhere(venv, tmp_path):
    folder, env = venv
    install = pip_install(folder, env)
    assert install.returncode == 0, install.stdout + install.stderr

    script = ("import kelvora, numpy; b = kelvora.Building([1.0, 1.0], 1.0); "
              "print(kelvora.__file__); print(kelvora.__version__); print(repr(b.modes().periods.tolist()))")
    run = subprocess.run([folder / "bin" / "python", "-c", script], cwd=tmp_path, env=env, capture_output=True,
                         text=True)
    assert run.returncode == 0, run.stderr
    location, version, periods = run.stdout.splitlines()
    package = pathlib.Path(location).parent
    assert package.is_relative_to(folder)
    assert version == kelvora.__version__
    assert periods == repr(kelvora.Building([1.0, 1.0], 1.0).modes().periods.tolist())
    for name in ("dask.py", "_version.py", "__init__.pyi", "dask.pyi", "py.typed"):
        assert (package / name).is_file(), name

    # The extension stands alone: the project's libraries are linked in.
    (extension,) = package.glob("_kelvora*.so")
    needed = subprocess.run(["ldd", extension], capture_output=True, text=True, check=True).stdout
    assert "not found" not in needed
    libraries = {line.split()[0] for line in needed.splitlines() if ".so" in line}
    assert all(name.startswith(("linux-vdso", "libstdc++", "libm.", "libgcc_s", "libc.", "/lib")) for name in libraries), \
        libraries


@needs_build
def test_pip_refuses_a_build_folder_that_is_none(venv, tmp_path):
    folder, env = venv
    install = pip_install(folder, env, KELVORA_BUILD_DIR=str(tmp_path))
    assert install.returncode != 0
    assert f"KELVORA_BUILD_DIR={tmp_path} is not a configured CMake build folder" in install.stdout + install.stderr
