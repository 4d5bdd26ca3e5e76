"""A parameter study: the fundamental period and the design base shear of a
family of 12-story buildings whose stiffness falls off with height by more
or less, under the GB 50011 spectrum of intensity 8, site II.

    python3 parameter_study.py [OUTPUT_FOLDER]

Prints a table and draws the base shear against the period into
parameter_study.png.
"""

import pathlib
import sys

import matplotlib.pyplot as plt
import numpy as np

import kelvora

SPECTRUM = "gb50011:intensity=8,site=II,group=1"


def building(taper):
    """12 stories of 500 t; story 1 of 1.2e6 kN/m, the roof `taper` of it."""
    stiffness = 1.2e6 * np.linspace(1.0, taper, 12)
    return kelvora.Building(np.full(12, 500.0), stiffness, heights=3.6)


def main(output):
    tapers = np.linspace(0.2, 1.0, 17)
    periods, shears = [], []
    print(" taper   T1 [s]   base shear [kN]")
    for taper in tapers:
        b = building(taper)
        result = kelvora.spectrum(b, SPECTRUM)
        periods.append(b.modes().periods[0])
        shears.append(result.spectrum.base_shear)
        print(f"{taper:6.2f}  {periods[-1]:7.3f}  {shears[-1]:16.1f}")
    figure, axes = plt.subplots(figsize=(6, 4))
    axes.plot(periods, shears, "o-")
    axes.set_xlabel("fundamental period T1 [s]")
    axes.set_ylabel("CQC base shear [kN]")
    axes.set_title("12 stories, GB 50011 intensity 8, site II")
    figure.tight_layout()
    figure.savefig(output / "parameter_study.png", dpi=100)


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "."))
