"""Shared helpers of the module's tests: the examples, and veldorc (the
build's own, named by $VELDORC) to compare the module's results with."""

import os
import pathlib
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("VELDOR_SOURCE_DIR",
                                         pathlib.Path(__file__).resolve().parents[2]))
EXAMPLES = sorted((SOURCE_DIR / "examples").glob("*.net"))
VELDORC = os.environ.get("VELDORC", str(SOURCE_DIR / "build" / "veldorc"))


def veldorc(*args):
    """veldorc's standard output for args; its messages are left out."""
    done = subprocess.run([VELDORC, *map(str, args)], capture_output=True, text=True,
                          check=True)
    return done.stdout


def veldorc_messages(*args):
    """veldorc's message lines (standard error) for args."""
    done = subprocess.run([VELDORC, *map(str, args)], capture_output=True, text=True)
    return done.stderr.splitlines()


def var_lines(output):
    """The NAME = VALUE lines of a `veldorc run --vars` output, as a dict,
    and its end line."""
    lines = output.splitlines()
    values = dict(line.split(" = ", 1) for line in lines[:-1] if " = " in line)
    return values, lines[-1]


def value_text(value):
    """A decoded value as veldorc prints it, for the values whose text is
    one spelling only; None stands for either kind of missing value."""
    if value is None:
        return None
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, int):
        return str(value)
    return value


def same_value(text, value):
    """Whether the module's decoded value is the one veldorc wrote as text."""
    if value is None:
        return text in ("(empty)", "(not in the net)")
    if isinstance(value, (bool, int)):
        return value_text(value) == text
    return float(text) == pytest.approx(value, rel=1e-14, abs=1e-15)
