"""The five-story frame of frame5.csv pushed over and run beyond yield
through the synthetic record at three times its accelerations.

    python3 pushover_and_nonlinear.py [OUTPUT_FOLDER]

Draws the capacity curve, the roof displacement in time and the first
story's hysteresis loops into pushover_and_nonlinear.png.
"""

import pathlib
import sys

import matplotlib.pyplot as plt

import kelvora

EXAMPLES = pathlib.Path(__file__).resolve().parent.parent


def main(output):
    frame = kelvora.Building.read(EXAMPLES / "frame5.csv")
    push = kelvora.pushover(frame, "triangular", target_drift=0.03, steps=60)
    record = kelvora.Record.read(EXAMPLES / "synthetic-sweep.AT2", scale=3.0)
    run = kelvora.nonlinear(frame, record, series=True, free_vibration=2.0)
    print(f"first yield in story {push.first_yield.story} at a base shear of {push.first_yield.base_shear:.0f} kN")
    print(f"peak base shear {run.peak_base_shear:.0f} kN; story drifts",
          ", ".join(f"{d * 1000:.1f}" for d in run.stories.peak_drift), "mm")
    series = run.series

    figure, (capacity, roof, loops) = plt.subplots(1, 3, figsize=(13, 4))
    capacity.plot(push.points.roof_displacement, push.points.base_shear)
    capacity.set_xlabel("roof displacement [m]")
    capacity.set_ylabel("base shear [kN]")
    capacity.set_title("pushover, triangular loads")
    roof.plot(series.time, series.displacement[:, -1])
    roof.set_xlabel("time [s]")
    roof.set_ylabel("roof displacement [m]")
    roof.set_title("nonlinear time history")
    loops.plot(series.drift[:, 0], series.spring_force[:, 0])
    loops.set_xlabel("story 1 drift [m]")
    loops.set_ylabel("story 1 shear [kN]")
    loops.set_title("hysteresis of story 1")
    figure.tight_layout()
    figure.savefig(output / "pushover_and_nonlinear.png", dpi=100)


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "."))
