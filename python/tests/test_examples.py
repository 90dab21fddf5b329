"""Every example run from Python as veldorc runs it: the same variables,
the same end, the same trace."""

import csv
import io

import numpy as np
import pytest

import veldor
from conftest import EXAMPLES, same_value, var_lines, veldorc


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
def test_vars_and_end_are_veldorcs(example):
    run = veldor.compile_file(str(example)).run()
    expected, end_line = var_lines(veldorc("run", example, "--vars", "--watch", "Mn0Out"))
    del expected["Mn0Out"]
    assert list(run.vars) == list(expected)
    for name, text in expected.items():
        assert same_value(text, run.vars[name]), name
    assert str(run.end) == end_line


def watched_neurons(net):
    """Every variable's neuron of the net, the start and end neurons and the
    random source when there is one."""
    names = [n.name for n in net.neurons
             if n.construct == "variable" or n.name in ("Mn0In", "Mn0Out", "GuessR")]
    return names[:12]


def csv_rows(text):
    rows = list(csv.reader(io.StringIO(text)))
    return rows[0], rows[1:]


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
def test_trace_is_veldorcs_csv(example, tmp_path):
    net = veldor.compile_file(str(example))
    watch = watched_neurons(net)
    run = net.run(1000, watch=watch)
    trace = tmp_path / "trace.csv"
    args = ["run", example, "--max-iter", "1000", "--trace", trace]
    for name in watch:
        args += ["--watch", name]
    veldorc(*args)
    header, rows = csv_rows(trace.read_text())
    assert header == ["iter"] + watch
    assert run.trace.dtype == np.float64
    assert run.trace.shape == (len(rows), len(watch))
    assert [int(r[0]) for r in rows] == run.iterations.tolist()
    # The CSV writes 15 significant digits: the trace written so reads the same.
    from_csv = np.array([[float(v) for v in r[1:]] for r in rows]).reshape(run.trace.shape)
    rounded = np.vectorize(lambda v: float("%.15g" % v))(run.trace)
    assert np.array_equal(from_csv, rounded)


def test_decoded_reads_the_values_the_program_meant():
    net = veldor.compile_file(str(EXAMPLES[0].parent / "running_sum.net"))
    run = net.run(watch=["total", "i", "average", "Mn0Out"])
    assert run.decoded("total")[-1] == run.vars["total"]
    assert run.decoded("VARIMn0:i")[-1] == run.vars["i"]
    assert run.decoded("average")[-1] == pytest.approx(run.vars["average"], abs=2e-6)
    assert np.isnan(run.decoded("Mn0Out")).all()  # circuitry carries no number
    assert run.trace[-1, 3] == 1.0
    with pytest.raises(KeyError):
        run.decoded("sum")
