"""Runs with their options, each against veldorc with the same options, and
stepping by hand."""

import numpy as np
import pytest

import veldor
from conftest import SOURCE_DIR, same_value, var_lines, veldorc

EXAMPLES_DIR = SOURCE_DIR / "examples"


def compile_example(name):
    return veldor.compile_file(str(EXAMPLES_DIR / f"{name}.net"))


def assert_run_is_veldorcs(run, example, *flags):
    expected, end_line = var_lines(veldorc("run", EXAMPLES_DIR / f"{example}.net", "--vars",
                                           "--watch", "Mn0In", *flags))
    del expected["Mn0In"]
    assert list(run.vars) == list(expected)
    for name, text in expected.items():
        assert same_value(text, run.vars[name]), name
    assert str(run.end) == end_line


# (example, run keywords, the same as veldorc flags)
OPTIONS = [
    ("echo_io", {"inputs": ["U1:1:0:int:21"]}, ["--input", "U1:1:0:int:21"]),
    ("echo_io", {"inputs": ["U1:30:0:int:4"]}, ["--input", "U1:30:0:int:4"]),
    ("echo_io", {"inputs": ["U1:3:5:0.5000000000007"]}, ["--input", "U1:3:5:0.5000000000007"]),
    ("sum_to_n", {"max_iter": 40}, ["--max-iter", "40"]),
    ("sum_to_n", {"stop_if": ("VARIMn0:i", "0.5000000000005")},
     ["--stop-if", "VARIMn0:i=0.5000000000005"]),
    ("sum_to_n", {"stop_if": ("i", 5)}, ["--stop-if", "VARIMn0:i=0.5000000000005"]),
    ("sum_to_n", {"break_lines": [17]}, ["--break-line", "17"]),
    ("random_walk", {"seed": 0.25}, ["--seed", "0.25"]),
    ("random_walk", {"seed": 0.5, "max_iter": 90}, ["--seed", "0.5", "--max-iter", "90"]),
    ("producer_consumer", {"stepper": "dense"}, ["--stepper", "dense"]),
]


@pytest.mark.parametrize("example,keywords,flags", OPTIONS,
                         ids=[f"{o[0]}-{'-'.join(o[1])}" for o in OPTIONS])
def test_run_options_act_as_veldorcs(example, keywords, flags):
    run = compile_example(example).run(**keywords)
    assert_run_is_veldorcs(run, example, *flags)


def test_each_run_starts_afresh():
    net = compile_example("echo_io")
    fed = net.run(inputs=["U1:1:0:int:21"]).vars
    assert fed["doubled"] == 42
    # An unfed value of one run does not wait for the next.
    net.run(inputs=["U1:100000:0:int:3"])
    assert net.run().vars == compile_example("echo_io").run().vars
    assert net.run(inputs=["U1:1:0:int:21"]).vars == fed


def test_the_end_says_why_the_run_stopped():
    net = compile_example("sum_to_n")
    ends = {
        "end": net.run().end,
        "limit": net.run(40).end,
        "stop_if": net.run(stop_if=("i", 5)).end,
        "breakpoint": net.run(break_lines=[17]).end,
    }
    for reason, end in ends.items():
        assert end.reason == reason
    assert ends["breakpoint"].line == 17
    assert ends["limit"].iteration == 40
    assert net.run(stop_if=("i", 5)).vars["i"] == 5


@pytest.mark.parametrize("inputs", [["U1:1:0"], ["X1:1:0:5"], ["U1:one:0:5"], ["U1:1:0:int:x"]])
def test_a_bad_input_is_refused_before_the_run(inputs):
    with pytest.raises(ValueError):
        compile_example("echo_io").run(inputs=inputs)


def test_a_bad_stepper_is_refused():
    with pytest.raises(ValueError):
        compile_example("sum_to_n").run(stepper="fast")


@pytest.mark.parametrize("example", ["sum_to_n", "producer_consumer", "random_walk",
                                     "shared_counter", "exceptions", "array_max"])
def test_every_stepper_gives_the_same_run(example):
    net = compile_example(example)
    watch = [n.name for n in net.neurons][:30]
    runs = [net.run(watch=watch, stepper=s) for s in ("dense", "active", "auto")]
    for run in runs[1:]:
        assert run.vars == runs[0].vars
        assert run.end.iteration == runs[0].end.iteration
        assert np.array_equal(run.trace, runs[0].trace)


def test_stepping_by_hand_reaches_the_runs_end():
    net = compile_example("sum_to_n")
    whole = net.run()
    net.reset()
    assert net.iteration == 1
    assert net.value("Mn0In") == 1.0
    steps = 0
    while (end := net.step()).reason == "paused":
        steps += 1
    assert end.reason == "end"
    assert net.iteration == whole.end.iteration
    assert net.vars == whole.vars
    # A step after the end starts the run again.
    net.step(5)
    assert net.iteration == 6


def test_set_value_changes_what_the_run_goes_on_with():
    net = compile_example("sum_to_n")
    net.reset()
    while net.vars["i"] != 5:
        net.step()
    added_so_far = net.vars["sum"]
    net.set_value("sum", 0.5 + 100e-13)  # an integer n is carried as n / 10^13 + 0.5
    assert net.vars["sum"] == 100
    while net.step(1000).reason == "paused":
        pass
    assert net.vars == {"sum": 100 + 55 - added_so_far, "i": 10}


def test_names_no_neuron_has():
    net = compile_example("sum_to_n")
    with pytest.raises(KeyError):
        net.value("nothing")
    with pytest.raises(KeyError):
        net.set_value("nothing", 1.0)
    run = net.run(watch=["nothing"])
    assert (run.trace == -255).all()


def test_random_state_restarts_the_generator():
    net = compile_example("random_walk")
    walks = [net.run(random_state=state).vars for state in range(20)]
    assert len({w["position"] for w in walks}) > 1
    assert all(w["within"] and w["counted"] for w in walks)
    assert net.run(random_state=7).vars == walks[7]
    # Without a state every run draws as veldorc does, whatever the seed.
    assert_run_is_veldorcs(net.run(seed=0.3), "random_walk", "--seed", "0.3")


@pytest.mark.parametrize("example,max_iter", [("deadlock", 100), ("never_ends", 50),
                                              ("sum_to_n", 40), ("sum_to_n", 10000)])
def test_running_statements_are_veldorcs_why(example, max_iter):
    run = compile_example(example).run(max_iter)
    printed = veldorc("run", EXAMPLES_DIR / f"{example}.net", "--max-iter", max_iter, "--why",
                      "--watch", "Mn0In").splitlines()
    assert run.running == [line for line in printed[1:-1]]
