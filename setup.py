"""Builds the Python module kelvora for pip: the extension kelvora._kelvora is
the project's own CMake target kelvora_python, built for the interpreter that
runs this file, and linked with the project's static libraries, so the wheel
needs nothing of Kelvora beside itself.

Without KELVORA_BUILD_DIR, CMake configures a build of the libraries and the
module only (no window, hence no Qt; no tests, no benchmark) under
build-pip/, and a second install in the same checkout rebuilds only what
changed. CMAKE_BUILD_PARALLEL_LEVEL sets the jobs (by default one per core
this process may use, as nproc counts them).

KELVORA_BUILD_DIR=FOLDER takes a build folder that is configured already
(./run's or ./test's build/): the target is brought up to date there and its
module copied, so an install after a build only copies. The folder's module
must be built from this checkout for the interpreter running pip.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    """The version of CMakeLists.txt's project(), the one every program prints."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(\s*Kelvora\s+VERSION\s+([0-9][0-9.]*)", text)
    if not match:
        sys.exit("setup.py: CMakeLists.txt names no project version")
    return match.group(1)


def cores():
    """The cores this process may run on, as nproc counts them."""
    if hasattr(os, "sched_getaffinity"):
        return len(os.sched_getaffinity(0))
    return os.cpu_count() or 1


def cache_value(build_dir, name):
    cache = build_dir / "CMakeCache.txt"
    if not cache.is_file():
        return None
    for line in cache.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    return None


def given_build(given):
    """The folder KELVORA_BUILD_DIR names, which must be a CMake build of this checkout."""
    build_dir = pathlib.Path(given).resolve()
    source = cache_value(build_dir, "CMAKE_HOME_DIRECTORY")
    if source is None:
        sys.exit(f"setup.py: KELVORA_BUILD_DIR={build_dir} is not a configured CMake build folder")
    if pathlib.Path(source).resolve() != ROOT:
        sys.exit(f"setup.py: KELVORA_BUILD_DIR={build_dir} is the build of {source}, not of {ROOT}")
    return build_dir


class CMakeBuild(build_ext):
    """build_ext by CMake: builds the target kelvora_python and copies the
    extension and the version file CMake writes beside it."""

    def build_extension(self, ext):
        given = os.environ.get("KELVORA_BUILD_DIR")
        if given:
            build_dir = given_build(given)
        else:
            build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
            self.configure(build_dir)
        command = ["cmake", "--build", str(build_dir), "--target", "kelvora_python"]
        if "CMAKE_BUILD_PARALLEL_LEVEL" not in os.environ:
            command += ["-j", str(cores())]
        subprocess.run(command, check=True)

        built = build_dir / "python" / "kelvora"
        extension = built / ("_kelvora" + sysconfig.get_config_var("EXT_SUFFIX"))
        if not extension.is_file():
            others = sorted(path.name for path in built.glob("_kelvora*.so"))
            sys.exit(f"setup.py: {build_dir} holds {', '.join(others) or 'no module'}, "
                     f"not {extension.name} for {sys.executable}; configure it with "
                     f"-DPython_EXECUTABLE={sys.executable} or leave KELVORA_BUILD_DIR unset")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(extension, target)
        shutil.copyfile(built / "_version.py", target.parent / "_version.py")

    def copy_extensions_to_source(self):
        # An editable install (pip install -e) takes the package from
        # src/python: the version file goes beside the extension there.
        super().copy_extensions_to_source()
        for ext in self.extensions:
            package = pathlib.Path(self.build_lib, *ext.name.split(".")[:-1])
            source = pathlib.Path(self.get_ext_fullpath(ext.name)).parent
            shutil.copyfile(package / "_version.py", source / "_version.py")

    def configure(self, build_dir):
        command = ["cmake", "-S", str(ROOT), "-B", str(build_dir),
                   "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG",
                   "-DKELVORA_WINDOW=OFF", "-DKELVORA_TESTS=OFF", "-DKELVORA_BENCH=OFF",
                   "-DKELVORA_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}",
                   # The module needs no Qt: a find_package of it fails here.
                   "-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON"]
        if shutil.which("ninja") and not (build_dir / "CMakeCache.txt").exists():
            command += ["-G", "Ninja"]
        subprocess.run(command, check=True)


# setuptools' own folders: inside the given build folder, or build-pip/, apart
# from the project's CMake folder build/.
GIVEN_BUILD = os.environ.get("KELVORA_BUILD_DIR")
BUILD_BASE = str(given_build(GIVEN_BUILD) / "pip" if GIVEN_BUILD else ROOT / "build-pip")
# The egg-info folder too, which would otherwise land in src/python.
pathlib.Path(BUILD_BASE).mkdir(parents=True, exist_ok=True)

setup(
    version=project_version(),
    package_dir={"": "src/python"},
    packages=["kelvora"],
    package_data={"kelvora": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("kelvora._kelvora", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": BUILD_BASE}, "egg_info": {"egg_base": BUILD_BASE}},
    zip_safe=False,
)
