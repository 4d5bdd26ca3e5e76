"""The examples in examples/python run as a user runs them and draw their
pictures (with matplotlib's non-interactive backend)."""

import os
import subprocess
import sys

import pytest

from conftest import EXAMPLES

# (script, its pictures)
SCRIPTS = {
    "parameter_study.py": ["parameter_study.png"],
    "pushover_and_nonlinear.py": ["pushover_and_nonlinear.png"],
    "ida_cluster.py": ["ida_cluster.png"],
}


@pytest.mark.parametrize("script", SCRIPTS)
def test_example_runs(script, tmp_path, client):
    args = [sys.executable, str(EXAMPLES / "python" / script), str(tmp_path)]
    if script == "ida_cluster.py":
        # The test's cluster in place of one of the example's own, as a user
        # names a real scheduler.
        args.append(client.scheduler.address)
    run = subprocess.run(args, capture_output=True, text=True, cwd=tmp_path, env={**os.environ, "MPLBACKEND": "Agg"},
                         timeout=300)
    assert run.returncode == 0, run.stderr
    for picture in SCRIPTS[script]:
        assert (tmp_path / picture).stat().st_size > 10000
