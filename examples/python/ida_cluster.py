"""An incremental dynamic analysis of the frame of frame5.csv on a Dask
cluster: here a LocalCluster of two worker processes on this machine; give
the address of a real scheduler to run it on many ("tcp://host:8786").

    python3 ida_cluster.py [OUTPUT_FOLDER [SCHEDULER_ADDRESS]]

The records are the synthetic record with its time step scaled by 0.6 to
1.2 (played faster or slower), so that each shakes the frame at other
periods. Draws the IDA curves into
ida_cluster.png and prints the collapse fragility.
"""

import pathlib
import sys

import matplotlib.pyplot as plt
from distributed import Client, LocalCluster

import kelvora
import kelvora.dask

EXAMPLES = pathlib.Path(__file__).resolve().parent.parent


def main(output, scheduler=None):
    frame = kelvora.Building.read(EXAMPLES / "frame5.csv")
    sweep = kelvora.Record.read(EXAMPLES / "synthetic-sweep.AT2")
    records = [kelvora.Record(sweep.acceleration, sweep.dt * f, name=f"sweep x{f:.1f}")
               for f in (0.6, 0.8, 1.0, 1.2)]
    with (Client(scheduler) if scheduler else
          Client(LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None))) as client:
        result = kelvora.dask.ida(client, frame, records, (0.5, 0.5, 4.0), collapse_drift=0.03)
    summary = result.summary
    print(f"median collapse intensity {summary.median_collapse_im:.2f} g, dispersion {summary.dispersion:.2f}")

    figure, axes = plt.subplots(figsize=(6, 4))
    for r in result.records:
        standing = ~r.points.collapsed
        axes.plot(r.points.max_drift_ratio[standing], r.points.im[standing], "o-", label=r.record)
    axes.set_xlabel("largest story drift ratio")
    axes.set_ylabel("Sa(T1, 5 %) [g]")
    axes.legend()
    figure.tight_layout()
    figure.savefig(output / "ida_cluster.png", dpi=100)


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "."), sys.argv[2] if len(sys.argv) > 2 else None)
