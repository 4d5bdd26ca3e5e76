"""What the tests of the Python module share: the batch tool to compare with,
the example files, a suite of records beside them, and kelvora imported from
the build tree (scripts/python-tests.sh sets PYTHONPATH and KELVORA_BATCH)."""

import json
import os
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = ROOT / "examples"
BATCH = os.environ.get("KELVORA_BATCH", str(ROOT / "build" / "kelvora-batch"))


def batch_json(*args):
    """json.loads of kelvora-batch's output with --format json."""
    run = subprocess.run([BATCH, *map(str, args), "--format", "json"], capture_output=True, text=True,
                         env={**os.environ, "LC_ALL": "C"})
    assert run.returncode == 0, run.stderr
    return json.loads(run.stdout)


@pytest.fixture(scope="session")
def examples():
    return EXAMPLES


@pytest.fixture(scope="session")
def suite(tmp_path_factory):
    """Three records in a folder with blanks: the example record at three scales."""
    folder = tmp_path_factory.mktemp("far field")
    shutil.copy(EXAMPLES / "synthetic-sweep.AT2", folder / "sweep.AT2")
    (folder / "set.suite").write_text("# three scales\nsweep.AT2\nsweep.AT2 scale=1.5\nsweep.AT2 scale=0.7\n")
    return folder / "set.suite"


@pytest.fixture(scope="session")
def client():
    """A Dask client of a LocalCluster with two worker processes."""
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with distributed.Client(cluster) as c:
            yield c


def interrupt_while(run, started=None, delay=0.2):
    """Runs run() on this thread and sends SIGINT to the process `delay`
    seconds after `started` (a threading.Event that run sets once it has
    begun; at once when None), while another thread ticks every 10 ms.
    Expects run to raise KeyboardInterrupt, and returns the ticks, the time
    the signal was sent and the time run stopped: the engine released the
    GIL when the ticks went on while it ran."""
    import signal
    import threading
    import time
    if started is None:
        started = threading.Event()
        started.set()
    stop = threading.Event()
    ticks, sent = [], []

    def tick():
        while not stop.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.01)

    def interrupt():
        started.wait()
        time.sleep(delay)
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    # Python leaves SIGINT alone when it starts with the signal ignored, as a
    # shell's background job does: give it the handler a terminal's Ctrl+C meets.
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    ticker = threading.Thread(target=tick)
    ticker.start()
    threading.Thread(target=interrupt, daemon=True).start()
    try:
        with pytest.raises(KeyboardInterrupt):
            run()
        stopped = time.monotonic()
    finally:
        stop.set()
        ticker.join()
        signal.signal(signal.SIGINT, previous)
    return ticks, sent[0], stopped
