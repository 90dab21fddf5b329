"""What a compiled net tells about itself, against veldorc's equations,
cost and export, and the calculator against veldorc calc."""

import json
import re
import warnings

import numpy as np
import pytest
import scipy.io
import scipy.sparse

import veldor
from conftest import EXAMPLES, veldorc

ORIGIN = re.compile(r"^(?P<name>\S+)\(i\+1\) = .*  // (?:line (?P<line>\d+), )?(?P<block>.+) (?P<kind>[^ ]+)$")


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
def test_neurons_are_the_listings(example):
    net = veldor.compile_file(str(example))
    listed = veldorc("equations", "--lines", example).splitlines()
    assert len(net.neurons) == len(listed)
    for neuron, line in zip(net.neurons, listed):
        name, number, construct = neuron
        assert line.startswith(name + "(i+1) = ")
        assert line.endswith(f"  // line {number}, {neuron.block} {construct}" if number
                             else f"  // {neuron.block} {construct}")


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
@pytest.mark.parametrize("format", ["json", "dot", "mtx"])
def test_export_writes_what_veldorc_export_writes(example, format, tmp_path):
    path = tmp_path / f"net.{format}"
    veldor.compile_file(str(example)).export(str(path), format)
    assert path.read_text() == veldorc("export", example, "--format", format)


def test_export_refuses_an_unknown_format_and_a_bad_path(tmp_path):
    net = veldor.compile_file(str(EXAMPLES[0]))
    with pytest.raises(ValueError):
        net.export(str(tmp_path / "net.csv"), "csv")
    with pytest.raises(OSError):
        net.export(str(tmp_path / "no" / "net.json"), "json")


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
def test_synapses_are_the_exported_ones(example):
    net = veldor.compile_file(str(example))
    exported = json.loads(veldorc("export", example, "--format", "json"))
    s = net.synapses()
    assert len(s) == len(exported["synapses"]) == net.synapse_count
    assert s.neurons == len(net)
    names = [n.name for n in net.neurons]
    listed = [(names[src], names[tgt], weight, bool(product), names[second] if product else None)
              for src, tgt, weight, product, second in
              zip(s.sources, s.targets, s.weights, s.product, s.seconds)]
    expected = [(e["source"], e["target"], float(e["weight"]), e["kind"] == "product",
                 e.get("second")) for e in exported["synapses"]]
    assert sorted(listed, key=str) == sorted(expected, key=str)


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
def test_the_sparse_matrix_is_the_matrix_market_export(example, tmp_path):
    net = veldor.compile_file(str(example))
    path = tmp_path / "net.mtx"
    net.export(str(path), "mtx")
    exported = scipy.sparse.csr_matrix(scipy.io.mmread(str(path)))
    matrix = net.synapses(sparse=True)
    assert scipy.sparse.issparse(matrix)
    assert matrix.shape == (len(net), len(net))
    assert (matrix != exported).nnz == 0


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
def test_cost_is_veldorcs_table(example):
    rows = veldorc("cost", example).splitlines()[1:-1]
    cost = veldor.compile_file(str(example)).cost()
    assert len(cost) == len(rows)
    for entry, row in zip(cost, rows):
        line, neurons, synapses, *kinds = row.split(None, 3)
        assert (str(entry.line) if entry.line else "-") == line
        assert (entry.neurons, entry.synapses) == (int(neurons), int(synapses))
        assert ", ".join(entry.kinds) == (kinds[0] if kinds else "")


def test_calc_answers_as_veldorc_calc():
    lines = ["1+2", "$a=3", "$a*2, $a/4", "1/0", "2*", "", "SQRT(16)"]
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        answers = veldor.calc(lines)
    assert answers == veldorc("calc", "--", *lines).splitlines()
    assert len(caught) == 2  # the division by zero and the syntax error
    assert veldor.calc("3*3") == veldorc("calc", "3*3").splitlines()
