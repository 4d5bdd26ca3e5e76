"""The Python module's speed against the C++ benchmark and the batch tool.

    PYTHONPATH=build/python python3 bench/python_speed.py [BUILD_DIR] [BUILDINGS]

1. The 100-story nonlinear history of bench_nonlinear_history.cpp (20,000
   steps, yield shears 5 % of the weight carried) through kelvora.nonlinear,
   against BM_NonlinearHistory of kelvora_bench: the module's time, which
   also reads the record and calculates the building, should stay within
   10 % of the benchmark's.
2. A parameter study of BUILDINGS (1,000) 12-story buildings, modes and the
   response spectrum of each: through the module, and through one
   kelvora-batch process per building; the module should be at least 20
   times faster.
"""

import json
import pathlib
import subprocess
import sys
import tempfile
import time

import numpy as np

import kelvora

SPECTRUM = "gb50011:intensity=8,site=II,group=1"


def best_of(runs, work):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def sweep(steps, dt=0.005):
    """bench_fixture.h's decaying sine sweep, 0.5 to 10 Hz."""
    t = np.arange(steps) * dt
    duration = steps * dt
    return 0.3 * np.exp(-t / duration) * np.sin(2 * np.pi * (0.5 * t + 9.5 * t * t / (2 * duration)))


def nonlinear(build):
    stories, mass = 100, 700.0
    yield_shears = [0.05 * 9.80665 * mass * (stories - i) for i in range(stories)]
    building = kelvora.Building([mass] * stories, 7.418e5, yield_shears=yield_shears, post_yield_ratios=0.05)
    record = kelvora.Record(sweep(20000), 0.005)
    module = best_of(3, lambda: kelvora.nonlinear(building, record))
    run = subprocess.run([str(build / "kelvora_bench"), "--benchmark_filter=BM_NonlinearHistory",
                          "--benchmark_format=json", "--benchmark_repetitions=3"],
                         capture_output=True, text=True, check=True)
    runs = [b for b in json.loads(run.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    cpp = min(b["real_time"] for b in runs) / 1000.0
    print(f"100-story nonlinear history: module {module:.3f} s, C++ benchmark {cpp:.3f} s, "
          f"ratio {module / cpp:.3f} (at most 1.10)")
    return module / cpp


def family(count):
    rng = np.random.default_rng(1)
    return [(rng.uniform(300, 700, 12), rng.uniform(4e5, 1.2e6, 12)) for _ in range(count)]


def parameter_study(build, count):
    buildings = family(count)

    def through_module():
        for masses, stiffnesses in buildings:
            b = kelvora.Building(masses, stiffnesses)
            b.modes()
            kelvora.spectrum(b, SPECTRUM)

    module = best_of(1, through_module)
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for i, (masses, stiffnesses) in enumerate(buildings):
            path = pathlib.Path(folder) / f"b{i}.csv"
            rows = [f"{s + 1},{m!r},{k!r},,," for s, (m, k) in enumerate(zip(masses, stiffnesses))]
            path.write_text("story,mass,stiffness,height,yield_shear,post_yield_ratio\n" + "\n".join(rows) + "\n")
            files.append(path)

        def through_processes():
            for path in files:
                subprocess.run([str(build / "kelvora-batch"), "--spectrum", SPECTRUM, "--format", "json", str(path)],
                               capture_output=True, check=True)

        batch = best_of(1, through_processes)
    print(f"{count} buildings, modes and spectrum: module {module:.2f} s, one kelvora-batch each {batch:.2f} s, "
          f"{batch / module:.0f} times faster (at least 20)")
    return batch / module


if __name__ == "__main__":
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build")
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    ratio = nonlinear(build)
    speedup = parameter_study(build, count)
    sys.exit(0 if ratio <= 1.10 and speedup >= 20 else 1)
