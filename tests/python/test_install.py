"""The module as it is installed: its version."""

import subprocess

import kelvora
from conftest import BATCH


def test_the_version_is_the_batch_tools():
    run = subprocess.run([BATCH, "--version"], capture_output=True, text=True, check=True)
    assert run.stdout == f"kelvora-batch {kelvora.__version__}\n"
    assert kelvora.__version__.count(".") == 2
