"""Runs in several threads at once, and Ctrl+C in the middle of a run."""

import concurrent.futures
import os
import signal
import threading

import numpy as np
import pytest

import veldor
from conftest import SOURCE_DIR

EXAMPLES_DIR = SOURCE_DIR / "examples"

# Counts for ever: a run of it ends only at its limit or by an interrupt.
FOREVER = """VELDOR forever(0,0) IS
VAR
  n : INTEGER;
SEQ
  n := 0;
  WHILE n >= 0 DO
    n := SUCC(n);
ENDSEQ;
ENDDEF.
"""

JOBS = [("random_walk", seed) for seed in (0.1, 0.2, 0.3, 0.4)] + \
       [("producer_consumer", 0.987), ("shared_counter", 0.987), ("sum_to_n", 0.987),
        ("array_max", 0.987)]


def run_job(job):
    example, seed = job
    net = veldor.compile_file(str(EXAMPLES_DIR / f"{example}.net"))
    watch = [n.name for n in net.neurons][:20]
    run = net.run(seed=seed, watch=watch)
    return run.vars, run.end.iteration, run.trace


def test_four_threads_give_the_sequential_results():
    sequential = [run_job(job) for job in JOBS]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        threaded = list(pool.map(run_job, JOBS))
    for (vars_, end, trace), (s_vars, s_end, s_trace) in zip(threaded, sequential):
        assert vars_ == s_vars
        assert end == s_end
        assert np.array_equal(trace, s_trace)


def test_one_net_in_four_threads_runs_one_at_a_time_or_refuses():
    net = veldor.compile(FOREVER)
    expected = net.run(20000).vars
    outcomes = []

    def run():
        try:
            outcomes.append(net.run(20000).vars)
        except RuntimeError as busy:
            outcomes.append(str(busy))

    threads = [threading.Thread(target=run) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert len(outcomes) == 4
    for outcome in outcomes:
        assert outcome in (expected, "the net is busy in another thread")


def interrupted(call):
    """Calls |call| and sends this process a SIGINT while it runs."""
    timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            call()
    finally:
        timer.cancel()


def test_ctrl_c_ends_the_run_and_keeps_the_state():
    net = veldor.compile(FOREVER)
    interrupted(lambda: net.run(2**31 - 1, watch=["n"]))
    stopped_at = net.iteration
    assert 1 < stopped_at < 2**31 - 1
    # The run goes on from where it stopped, not from the start. An
    # assignment empties its variable's neuron for an iteration on its way,
    # so the count is read where it holds a value.
    steps = 0

    def count_after_a_step():
        nonlocal steps
        assert net.step().reason == "paused"
        steps += 1
        return net.vars["n"]

    while (counted := count_after_a_step()) < 0:
        pass
    assert counted > 1000
    while count_after_a_step() <= counted:
        assert steps < 1000
    assert net.iteration == stopped_at + steps
    # Stepping by hand is interrupted the same way.
    before = net.iteration
    interrupted(lambda: net.step(2**31 - 1))
    assert before + 1000 < net.iteration < 2**31 - 1
