"""The module's interface as a researcher meets it: messages in the words of
keyword arguments, one name for one thing, the types of values, read-only
arrays, suites of Records, intensity levels, arrays of results and the one
story building."""

import numpy as np
import pytest

import kelvora
from conftest import EXAMPLES, interrupt_while

FRAME = EXAMPLES / "frame5.csv"
RECORD = EXAMPLES / "synthetic-sweep.AT2"


@pytest.fixture(scope="module")
def frame():
    return kelvora.Building.read(FRAME)


# (call, the whole message): no option of the batch tool, no tool's wording,
# numbers as written.
@pytest.mark.parametrize("call, message", [
    (lambda b: kelvora.nonlinear(b, RECORD, yield_shears=[1.0, 2.0]), "yield_shears gives 2 values for 5 stories"),
    (lambda b: kelvora.nonlinear(b, RECORD, post_yield_ratios=(0.1, 0.2, 0.3)),
     "post_yield_ratios gives 3 values for 5 stories"),
    (lambda b: kelvora.nonlinear(b, RECORD, substeps=2.5), "substeps must be a whole number, not 2.5"),
    (lambda b: kelvora.pushover(b, "triangular", target_drift=0.02, steps=0),
     "steps must be a positive whole number, not 0"),
    (lambda b: kelvora.nonlinear(b, RECORD, hysteresis="takeda"), "hysteresis must be bilinear or clough, not 'takeda'"),
    (lambda b: kelvora.nonlinear(b, RECORD, heights=-3.6), "heights: -3.6 is not a positive number"),
    (lambda b: kelvora.nonlinear(b, RECORD, heights=[3.0, 3.0, -3.6, 3.0, 3.0]),
     "heights: -3.6 is not a positive number"),
    (lambda b: kelvora.pushover(b, "triangular"), "pushover() needs exactly one of target_drift and target"),
    (lambda b: kelvora.nonlinear(b, RECORD, scale_to="gb50011:intensity=8,site=II,group=1"),
     "scale_to needs a suite: a suite file's path (a name ending in .suite) or a list of Records"),
    (lambda b: kelvora.Building([1.0, 1.0], 1.0, heights=[3.0, -3.6]),
     "heights of story 2: -3.6 is not a positive number"),
    (lambda b: kelvora.Building([1.0] * 101, 1.0), "the building has 101 stories; it must have 1 to 100"),
    (lambda b: kelvora.added_damping(kelvora.Building([1.0, 1.0], 1.0), "gb50011:intensity=8,site=II,group=1"),
     "The building has no dampers: the added damping ratio needs a viscous or a yielding damper in some story "
     "of the building"),
    (lambda b: kelvora.nonlinear(b, RECORD, series="no"),
     "series must be True, False or the path of a CSV file (ending in .csv), not 'no'"),
    (lambda b: kelvora.nonlinear(b, EXAMPLES / "no-such.suite", series=True),
     "nonlinear() series gives the steps of one record, not of a suite"),
    (lambda b: kelvora.history(b, "x.suite", series="out.csv"),
     "history() series gives the steps of one record, not of a suite"),
])
def test_messages_name_keyword_arguments(frame, call, message):
    with pytest.raises(kelvora.Error) as caught:
        call(frame)
    assert str(caught.value) == message
    assert "--" not in str(caught.value) and "kelvora-batch" not in str(caught.value)


def test_reading_a_record_as_a_building_names_the_file_and_what_it_expected():
    with pytest.raises(kelvora.Error, match=r'^"[^"]*synthetic-sweep\.AT2" is not a story data file \(\.dat: '
                                            r'the story count') as caught:
        kelvora.Building.read(RECORD)
    assert "is not a valid integer value" in str(caught.value)
    with pytest.raises(kelvora.Error, match=r'"[^"]*example12\.csv" is not a building file \(\.csv'):
        import shutil
        import tempfile
        folder = tempfile.mkdtemp()
        shutil.copy(EXAMPLES / "example12.dat", folder + "/example12.csv")
        kelvora.Building.read(folder + "/example12.csv")


# (call, argument): a value of the wrong type is a TypeError naming it, with
# the likely keyword for a misspelt one.
@pytest.mark.parametrize("call, words", [
    (lambda b: kelvora.nonlinear(b, RECORD, damping="0.05"), "'damping' must be a number, not str"),
    (lambda b: kelvora.nonlinear(b, RECORD, damping=[0.05]), "'damping' must be a number, not list"),
    (lambda b: kelvora.nonlinear(b, RECORD, substeps="2"), "'substeps' must be a whole number, not str"),
    (lambda b: kelvora.nonlinear(b, RECORD, hysteresis=1), "'hysteresis' must be one of bilinear or clough"),
    (lambda b: kelvora.Building(["400", "400"], 1.0), "'masses' must be numbers, not list"),
    (lambda b: kelvora.Building([400.0, 400.0], 1.0, heights=[3.0, "3"]), "'heights' must be numbers, not list"),
    (lambda b: kelvora.Record([0.0, True], 0.01), "'acceleration_in_g' must be numbers, not list"),
    (lambda b: kelvora.nonlinear(b, RECORD, p_delta="yes"), "'p_delta' must be True or False, not str"),
    (lambda b: kelvora.nonlinear(b, RECORD, series=1), "'series' must be True, False or a path, not int"),
    (lambda b: kelvora.nonlinear(b, RECORD, yield_shear=3000.0),
     "unexpected keyword argument 'yield_shear'; did you mean 'yield_shears'?"),
    (lambda b: kelvora.pushover(b, "uniform", post_yield_ratio=0.1),
     "unexpected keyword argument 'post_yield_ratio'; did you mean 'post_yield_ratios'?"),
    (lambda b: kelvora.history(b, RECORD, dampng=0.02), "unexpected keyword argument 'dampng'; did you mean 'damping'?"),
    (lambda b: kelvora.Building([1.0, 1.0], 1.0, yield_shear=3.0),
     "Building() got an unexpected keyword argument 'yield_shear'; did you mean 'yield_shears'?"),
])
def test_wrong_types_and_names_are_type_errors(frame, call, words):
    with pytest.raises(TypeError) as caught:
        call(frame)
    assert words in str(caught.value)


def test_one_spelling_of_the_yield_shears_gives_the_buildings_numbers(frame):
    """yield_shears= of an analysis is Building's yield_shears: the run with
    the option equals the run of a building that holds them."""
    shears = [3000.0, 2800.0, 2500.0, 2000.0, 1500.0]
    made = kelvora.Building(frame.masses, frame.stiffnesses, heights=frame.heights, yield_shears=shears,
                            post_yield_ratios=0.03)
    assert kelvora.nonlinear(frame, RECORD, yield_shears=shears, post_yield_ratios=0.03) == \
        kelvora.nonlinear(made, RECORD)


def test_whole_numbers_given_as_floats_and_numpy_numbers_are_taken(frame):
    plain = kelvora.nonlinear(frame, RECORD, substeps=2, damping=0.04)
    assert kelvora.nonlinear(frame, RECORD, substeps=2.0, damping=np.float64(0.04)) == plain
    assert kelvora.nonlinear(frame, RECORD, substeps=np.int64(2), damping=0.04, p_delta=np.bool_(False)) == plain


def test_series_to_a_path_writes_the_batch_tools_file(frame, tmp_path):
    from conftest import BATCH
    import subprocess
    path = tmp_path / "out.csv"
    result = kelvora.nonlinear(frame, RECORD, series=path)
    assert result.series is None and path.exists()
    subprocess.run([BATCH, "--nonlinear", RECORD, "--series", tmp_path / "batch.csv", FRAME], check=True,
                   capture_output=True)
    assert path.read_bytes() == (tmp_path / "batch.csv").read_bytes()
    assert kelvora.nonlinear(frame, RECORD, series=False).series is None


def test_a_buildings_and_a_records_arrays_are_read_only(frame):
    """A write that would change nothing raises; the values stay."""
    record = kelvora.Record.read(RECORD)
    modes = frame.modes()
    arrays = {"masses": frame.masses, "stiffnesses": frame.stiffnesses, "heights": frame.heights,
              "yield_shears": frame.yield_shears, "viscous_coefficients": frame.viscous_coefficients,
              "periods": modes.periods, "shapes": modes.shapes, "acceleration": record.acceleration,
              "time": record.time}
    for name, array in arrays.items():
        with pytest.raises(ValueError, match="read-only"):
            array[0] = -1
    assert frame.masses[0] > 0 and record.acceleration[0] == kelvora.Record.read(RECORD).acceleration[0]
    # A copy is the researcher's own.
    mine = frame.masses.copy()
    mine[0] = 1.0
    assert kelvora.Building(mine, frame.stiffnesses).masses[0] == 1.0


def long_pushover(progress):
    building = kelvora.Building([500.0] * 100, np.linspace(2e6, 1e6, 100), heights=3.6,
                                yield_shears=np.linspace(20000, 5000, 100), post_yield_ratios=0.02)
    return kelvora.pushover(building, "triangular", target_drift=0.03, steps=400000, progress=progress)


def long_record_spectrum(progress):
    t = np.arange(0, 90, 0.0005)
    record = kelvora.Record(0.2 * np.sin(2 * np.pi * 2 * t), 0.0005)
    return kelvora.record_spectrum(record, periods=(0.01, 0.0005, 3), progress=progress)


@pytest.mark.parametrize("run", [long_pushover, long_record_spectrum])
def test_every_long_analysis_releases_the_gil_and_stops_on_ctrl_c_or_false(run):
    import threading
    with pytest.raises(kelvora.Error, match="cancelled"):
        run(lambda done, total: False)
    started = threading.Event()
    ticks, sent, stopped = interrupt_while(lambda: run(lambda done, total: started.set()), started)
    assert stopped - sent < 0.5
    assert len([t for t in ticks if sent - 0.15 < t < sent]) > 5


@pytest.fixture()
def pair(tmp_path):
    """Two records held in memory and the suite file that lists the same."""
    for s in (1.0, 1.5):
        (tmp_path / f"sweep {s}").write_bytes(RECORD.read_bytes())
    (tmp_path / "pair.suite").write_text('"sweep 1.0" format=peer\n"sweep 1.5" scale=1.5 format=peer\n')
    records = [kelvora.Record.read(RECORD, scale=s, name=f"sweep {s}") for s in (1.0, 1.5)]
    return records, tmp_path / "pair.suite"


@pytest.mark.parametrize("function, selector", [(kelvora.nonlinear, "--nonlinear"), (kelvora.history, "--history")])
def test_a_list_of_records_is_a_suite_with_the_suites_report(frame, pair, function, selector):
    from conftest import batch_json
    records, suite = pair
    result = function(frame, records)
    assert result.to_dict() == function(frame, suite).to_dict() == batch_json(selector, suite, FRAME)
    assert [r["record"] for r in result.to_dict()["records"]] == ["sweep 1.0", "sweep 1.5"]
    # A tuple and the suite's options as for a suite file.
    options = dict(scale_to="gb50011:intensity=8,site=II,group=1")
    assert function(frame, tuple(records), **options) == function(frame, suite, **options)
    with pytest.raises(kelvora.Error, match="not of a suite"):
        function(frame, records, series=True)


def test_scale_multiplies_a_record(frame, pair):
    from conftest import batch_json
    record = kelvora.Record.read(RECORD, scale=2.0)
    for factor in (0.5, 3.0):
        scaled = kelvora.nonlinear(frame, record, scale=factor)
        assert scaled == kelvora.nonlinear(frame, kelvora.Record.read(RECORD, scale=2.0 * factor))
        assert scaled.to_dict() == batch_json("--nonlinear", RECORD, "--scale", repr(2.0 * factor), FRAME)
    assert record.acceleration[100] == 2.0 * kelvora.Record.read(RECORD).acceleration[100]
    records, suite = pair
    assert kelvora.history(frame, records, scale=2.0) == kelvora.history(
        frame, [kelvora.Record.read(RECORD, scale=2.0 * s, name=f"sweep {s}") for s in (1.0, 1.5)])
    spectrum = kelvora.record_spectrum(record, scale=0.5, periods=[0.5, 1.0])
    assert spectrum == kelvora.record_spectrum(kelvora.Record.read(RECORD), periods=[0.5, 1.0])


@pytest.mark.parametrize("run", [
    lambda b, rs: kelvora.nonlinear(b, rs),
    lambda b, rs: kelvora.history(b, rs),
    lambda b, rs: kelvora.ida(b, rs, "0.2:0.2:0.4"),
    lambda b, rs: kelvora.isolation(kelvora.Building.read(EXAMPLES / "isolated6.csv"), rs),
    lambda b, rs: kelvora.suite_check(rs, "gb50011:intensity=8,site=II,group=1", b),
])
def test_records_of_one_name_are_refused_in_every_suite(frame, run):
    same = [kelvora.Record.read(RECORD), kelvora.Record.read(RECORD, scale=1.5)]
    with pytest.raises(kelvora.Error, match=r"Two records of the suite are named '[^']*synthetic-sweep\.AT2'; "
                                            r"give each a name of its own"):
        run(frame, same)
    made = [kelvora.Record([0.0, 0.1, 0.0], 0.01), kelvora.Record([0.0, 0.2, 0.0], 0.01)]
    with pytest.raises(kelvora.Error, match="named 'record'"):
        run(frame, made)


def test_ida_takes_any_rising_sequence_of_levels(frame, pair):
    from conftest import batch_json
    records, suite = pair
    ladder = kelvora.ida(frame, records, "0.2:0.2:0.6")
    assert kelvora.ida(frame, records, [0.2, 0.4, 0.6]) == ladder
    assert kelvora.ida(frame, records, np.array([0.2, 0.4, 0.6])) == ladder
    uneven = kelvora.ida(frame, records, np.geomspace(0.05, 1.6, 6))
    assert [f.im for f in uneven.summary.fractiles] == list(np.geomspace(0.05, 1.6, 6))
    assert uneven.to_dict() == batch_json("--ida", suite, "--im-levels",
                                          ",".join(repr(x) for x in np.geomspace(0.05, 1.6, 6)), FRAME)
    with pytest.raises(kelvora.Error, match=r"^im_levels: '0\.4,0\.2' is not a list L1,L2,\.\.\. of rising levels"):
        kelvora.ida(frame, records, [0.4, 0.2])


def test_lists_of_objects_are_tables_with_columns_by_key(frame):
    result = kelvora.nonlinear(frame, RECORD)
    document = result.to_dict()["stories"]
    stories = result.stories
    assert isinstance(stories, kelvora.Table) and len(stories) == 5
    np.testing.assert_array_equal(stories.peak_drift, [s["peak_drift"] for s in document])
    assert stories.peak_drift.dtype == float and stories.story.tolist() == [1, 2, 3, 4, 5]
    assert stories["peak_shear"][0] == document[0]["peak_shear"] and stories[0].peak_shear == document[0]["peak_shear"]
    assert [s.story for s in stories[1:3]] == [2, 3] and stories.to_list() == document
    # null is NaN in a column of numbers; true and false a boolean column.
    rows = kelvora.Table("x", [{"a": 1, "b": True, "c": "x"}, {"a": None, "b": False, "c": "y"}])
    np.testing.assert_array_equal(rows.a, [1.0, np.nan])
    assert rows.b.dtype == bool and rows.b.tolist() == [True, False] and rows.c == ["x", "y"]
    spectrum = kelvora.record_spectrum(kelvora.Record.read(RECORD), periods=[0.2, 0.5, 1.0])
    np.testing.assert_array_equal(spectrum.periods.period, [0.2, 0.5, 1.0])
    with pytest.raises(AttributeError):
        stories.no_such_column
    with pytest.raises(ValueError, match="read-only"):
        stories.peak_drift[0] = 0.0


def test_to_dataframe_has_one_column_a_key(frame, monkeypatch):
    import sys
    import types
    stories = kelvora.nonlinear(frame, RECORD).stories
    try:
        import pandas
    except ImportError:
        # A stand-in that keeps what DataFrame is given.
        pandas = types.ModuleType("pandas")
        pandas.DataFrame = lambda columns: columns
        monkeypatch.setitem(sys.modules, "pandas", pandas)
    frame_of = stories.to_dataframe()
    assert list(frame_of.keys()) == stories.keys()
    assert list(frame_of["peak_drift"]) == list(stories.peak_drift)
    monkeypatch.setitem(sys.modules, "pandas", None)
    with pytest.raises(ImportError, match="to_dataframe\\(\\) needs pandas"):
        stories.to_dataframe()


def test_buildings_and_records_compare_by_value(frame, tmp_path):
    made = kelvora.Building(frame.masses, frame.stiffnesses, heights=frame.heights, yield_shears=frame.yield_shears,
                            post_yield_ratios=frame.post_yield_ratios)
    assert made == frame and not made != frame
    assert kelvora.Building(frame.masses, frame.stiffnesses) != frame
    taller = frame.heights.copy()
    taller[4] += 0.1
    assert kelvora.Building(frame.masses, frame.stiffnesses, heights=taller, yield_shears=frame.yield_shears,
                            post_yield_ratios=frame.post_yield_ratios) != frame
    # A story data file and the building of its numbers.
    dat = kelvora.Building.read(EXAMPLES / "example12.dat")
    assert kelvora.Building(dat.masses, dat.stiffnesses) == dat
    read = kelvora.Record.read(RECORD)
    assert kelvora.Record(read.acceleration, read.dt, name="other") == read
    assert kelvora.Record.read(RECORD, scale=2.0) != read and read != "record"
    with pytest.raises(TypeError):
        hash(read)


def test_signatures_and_help_give_every_option_with_its_default():
    import inspect
    import pydoc
    for function, selector in kelvora._SELECTORS.items():
        parameters = inspect.signature(function).parameters
        for row in kelvora._kelvora.options(selector):
            key = kelvora._KEYWORD_OF.get(row["name"], row["name"].replace("-", "_"))
            if key in ("help", "format", "series", "csv", "shard") or "--" + row["name"] == selector:
                continue
            assert key in parameters, (function.__name__, key)
            assert f"{key}=" in function.__doc__ or key in list(parameters)[:5], (function.__name__, key)
    nonlinear = inspect.signature(kelvora.nonlinear).parameters
    assert nonlinear["damping"].default == 0.05 and nonlinear["substeps"].default == 1
    assert nonlinear["p_delta"].default is False and nonlinear["yield_shears"].default is None
    assert inspect.signature(kelvora.record_spectrum).parameters["periods"].default == "0.02:0.02:6"
    assert "damping=0.05: the Rayleigh damping ratio" in pydoc.render_doc(kelvora.nonlinear)
    assert "**" not in str(inspect.signature(kelvora.Building))
    on_cluster = inspect.signature(kelvora.dask.ida).parameters
    assert list(on_cluster)[:4] == ["client", "building", "suite_path_or_records", "im_levels"]
    assert on_cluster["substeps"].default == 1 and "jobs" not in on_cluster and "progress" not in on_cluster
    text = pydoc.render_doc(kelvora)
    for name in ("damped_modes(building", "added_damping(building", "isolation(building", "Table"):
        assert name in kelvora.__doc__ and name.split("(")[0] in text


def test_results_tables_and_buildings_show_a_table_in_jupyter(frame):
    assert frame.modes()._repr_html_().count("<tr>") == 1 + 5
    html = frame._repr_html_()
    assert html.count("<tr>") == 1 + 5 and "<th>yield_shears</th>" in html and "T1 = 0.5704 s" in html
    result = kelvora.nonlinear(frame, RECORD)
    html = result._repr_html_()
    assert "<td>peak_base_shear</td>" in html and html.count("<table>") >= 2
    assert result.stories._repr_html_().count("<tr>") == 1 + 5
    assert "&lt;" in kelvora.Table("x", [{"a": "<b>"}])._repr_html_()


@pytest.fixture(scope="module")
def oscillator(tmp_path_factory):
    """A one-story building (m = 100 t, k = 40,000 kN/m: T = π/10 s) from
    numbers and as a building file."""
    path = tmp_path_factory.mktemp("one") / "one.csv"
    path.write_text("story,mass,stiffness,height,yield_shear,post_yield_ratio\n1,100,4e4,3,150,0.05\n")
    return kelvora.Building([100.0], [4e4], heights=3.0, yield_shears=150.0, post_yield_ratios=0.05), path


def test_one_story_is_the_single_oscillator(oscillator):
    import math
    building, path = oscillator
    assert building.stories == 1 and building == kelvora.Building.read(path)
    modes = building.modes()
    assert modes.periods[0] == pytest.approx(math.pi / 10, rel=1e-15) and modes.shapes.tolist() == [[1.0]]
    # Its elastic history peaks at the record's spectral displacement.
    history = kelvora.history(building, RECORD, damping=0.05)
    spectrum = kelvora.record_spectrum(kelvora.Record.read(RECORD), periods=[modes.periods[0]], damping=0.05)
    assert history.stories.peak_displacement[0] == pytest.approx(spectrum.periods.sd[0], rel=1e-9)
    participation = kelvora.participation(building)
    assert participation.modes.participation_factor.tolist() == [1.0] and participation.modes_for_90pct == 1


@pytest.mark.parametrize("name, module, batch", [
    ("participation", lambda b: kelvora.participation(b), ["--participation"]),
    ("spectrum", lambda b: kelvora.spectrum(b, "gb50011:intensity=8,site=II,group=1", checks=True),
     ["--spectrum", "gb50011:intensity=8,site=II,group=1", "--checks"]),
    ("elf", lambda b: kelvora.elf(b, "gb50011:intensity=8,site=II,group=1"),
     ["--elf", "gb50011:intensity=8,site=II,group=1"]),
    ("history", lambda b: kelvora.history(b, RECORD), ["--history", RECORD]),
    ("nonlinear", lambda b: kelvora.nonlinear(b, RECORD, p_delta=True), ["--nonlinear", RECORD, "--p-delta"]),
    ("pushover", lambda b: kelvora.pushover(b, "mode1", target_drift=0.03), ["--pushover", "mode1",
                                                                             "--target-drift", "0.03"]),
    ("damped_modes", lambda b: kelvora.damped_modes(b), ["--damped-modes"]),
])
def test_one_story_analyses_equal_the_batch_tools(oscillator, name, module, batch):
    from conftest import batch_json
    building, path = oscillator
    assert module(building).to_dict() == batch_json(*batch, path)


def test_one_story_ida_and_what_still_needs_two(oscillator, tmp_path):
    building, path = oscillator
    result = kelvora.ida(building, [kelvora.Record.read(RECORD)], [0.2, 0.5, 1.0, 2.0])
    assert len(result.records) == 1 and result.period == pytest.approx(building.modes().periods[0])
    # The isolation analysis needs a superstructure; the story data file and
    # the window's story table keep 2 to 100.
    isolated = kelvora.Building([100.0], [4e4], yield_shears=150.0, isolation_layer=True)
    with pytest.raises(kelvora.Error, match="at least one story above it"):
        kelvora.isolation(isolated, RECORD)
    dat = tmp_path / "one.dat"
    dat.write_text("1\n100\n4e4\n")
    with pytest.raises(kelvora.Error, match="outside the allowed range 2 to 100"):
        kelvora.Building.read(dat)
    with pytest.raises(kelvora.Error, match="^the building has 0 stories; it must have 1 to 100$"):
        kelvora.Building([], [])
