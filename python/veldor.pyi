"""Compile Veldor programs into nets, run them and read their values and traces."""

from typing import Iterator, Literal, Optional, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

Stepper = Literal["auto", "dense", "active"]
ExportFormat = Literal["json", "dot", "mtx"]
Value = Union[int, float, bool, None]

class CompileError(Exception):
    """A program did not compile.

    messages lists the compiler's messages as (line, text) pairs, each text
    exactly as the compiler wrote it; line is 0 for a message that names none.
    """

    messages: list[Tuple[int, str]]

class End:
    """How a run ended."""

    iteration: int
    """The iteration the run reached."""
    reason: Literal["end", "limit", "stop_if", "breakpoint", "interrupted", "paused"]
    """Why: the end neuron fired, the limit, the stop_if test, a break line,
    Ctrl+C, or 'paused' for a step that did not end the run."""
    line: int
    """The break line that stopped the run; 0 otherwise."""
    def __str__(self) -> str:
        """veldorc's end line, e.g. 'end: iteration 57, end neuron fired'."""

class Run:
    """What a run left: its end, its variables and its trace."""

    end: End
    vars: dict[str, Value]
    """The variables decoded by their types, as veldorc run --vars shows them;
    None for an empty channel or a variable whose neuron was removed."""
    trace: npt.NDArray[np.float64]
    """Raw activations, one row per iteration from 1, one column per watched name."""
    iterations: npt.NDArray[np.int32]
    """The iteration of each trace row."""
    watched: list[str]
    """The watched names, the trace's columns."""
    running: list[str]
    """After a limit or an interrupt, the statements still running, innermost
    first, as veldorc run --why prints them; empty otherwise."""
    def decoded(self, name: str) -> npt.NDArray[np.float64]:
        """The trace column of the watched name decoded by its neuron's type
        (NaN where it carries no number)."""

class Neuron:
    """One neuron of a net; unpacks as (name, line, construct)."""

    name: str
    line: int
    """The source line of the statement that made it; 0 when unknown."""
    construct: str
    """What made it: 'assignment', 'SEQ', 'variable', ...; '' for none."""
    block: str
    """The construct's block prefix or symbol key."""
    def __iter__(self) -> Iterator[Union[str, int]]: ...

class Synapses:
    """A net's synapses, one entry per synapse; neurons numbered from 0 in list order."""

    targets: npt.NDArray[np.int64]
    sources: npt.NDArray[np.int64]
    seconds: npt.NDArray[np.int64]
    """A product synapse's second factor; -1 for a plain synapse."""
    weights: npt.NDArray[np.float64]
    product: npt.NDArray[np.bool_]
    """True for a product synapse."""
    neurons: int
    def __len__(self) -> int: ...

class LineCost:
    """What one source line costs in the net."""

    line: int
    """The source line; 0 for neurons no statement made."""
    neurons: int
    synapses: int
    """The synapses leaving the line's neurons."""
    kinds: list[str]
    """The construct kinds of the line's neurons."""

class Net:
    """A compiled program.

    Names given to its methods are neuron names or variables of the main
    program ('sum', 'table[2]'), which stand for their neurons.
    """

    def __len__(self) -> int:
        """The number of neurons."""
    @property
    def synapse_count(self) -> int:
        """The number of synapses."""
    @property
    def neurons(self) -> list[Neuron]:
        """The neurons in list order."""
    @overload
    def synapses(self, sparse: Literal[False] = False) -> Synapses: ...
    @overload
    def synapses(self, sparse: Literal[True]) -> "scipy.sparse.csr_matrix":  # type: ignore[name-defined]
        ...
    def synapses(self, sparse: bool = False):
        """The synapses as arrays; with sparse=True the plain synapses as a
        scipy.sparse CSR matrix, row the target and column the source."""
    def equations(self) -> list[str]:
        """The equation listing, one line per neuron, as veldorc equations prints it."""
    def cost(self) -> list[LineCost]:
        """The cost of each source line, by line, as veldorc cost counts it."""
    def export(self, path: str, format: ExportFormat = "json") -> None:
        """Writes the net to path as veldorc export does."""
    def run(
        self,
        max_iter: int = 10000,
        *,
        seed: float = 0.987,
        random_state: Optional[int] = None,
        inputs: Sequence[str] = ...,
        watch: Sequence[str] = ...,
        stop_if: Optional[Tuple[str, Union[float, str]]] = None,
        stepper: Stepper = "auto",
        break_lines: Sequence[int] = ...,
    ) -> Run:
        """Runs the program from its start, as veldorc run does.

        seed is GuessR's value at the start; random_state, an int, restarts the
        random generator from that state, for runs whose draws differ (None: its
        fixed start, as in veldorc). inputs are 'Uk:START:CYCLE:VALUE' texts; watch names what the trace
        records; stop_if=(name, value) stops the run when the name holds the
        value after an iteration (a variable's value in its own terms, a
        neuron's raw, a text as veldorc --stop-if reads it); break_lines stop
        the run when a statement on one of them starts. The interpreter lock is
        released while the net runs; Ctrl+C raises KeyboardInterrupt and leaves
        the net where the run stopped.
        """
    def step(self, n: int = 1) -> End:
        """Goes on with the current run for n iterations or until it ends; a
        fresh net, or one whose run ended, starts a new run first. Ctrl+C ends
        it as it ends a run."""
    def value(self, name: str) -> float:
        """The raw activation of the neuron name stands for (KeyError if none)."""
    def set_value(self, name: str, x: float) -> None:
        """Sets the raw activation of the neuron name stands for."""
    def reset(self) -> None:
        """Back to the start of a run: values reset, start neuron set, iteration 1."""
    @property
    def iteration(self) -> int:
        """The iteration the current run has reached; 0 before any."""
    @property
    def vars(self) -> dict[str, Value]:
        """The variables as the net holds them now, decoded as Run.vars."""

def compile(source: str, *, suffix: int = 0, keep_unused: bool = False) -> Net:
    """Compiles the program text into a Net; raises CompileError when it is not accepted."""

def compile_file(path: str, *, suffix: int = 0, keep_unused: bool = False) -> Net:
    """compile() of the program in the file at path."""

def calc(lines: Union[str, Sequence[str]]) -> list[str]:
    """Evaluates lines with the Notebook's calculator ($a to $z carry over) and
    returns one answer per line as veldorc calc prints it; a line the
    calculator has a message about also gives a RuntimeWarning."""
