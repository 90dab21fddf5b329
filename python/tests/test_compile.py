"""Compiling: the accepted programs' nets, the refused ones' messages."""

import pytest

import veldor
from conftest import EXAMPLES, SOURCE_DIR, veldorc_messages

HEADER = "VELDOR broken(0,0) IS\nVAR\n  a, b : INTEGER;\nSEQ\n"
FOOTER = "ENDSEQ;\nENDDEF.\n"

# Programs that fail at a known line.
BROKEN = [
    ("a missing expression", HEADER + "  a := ;\n" + FOOTER, 5),
    ("an unknown word on the fifth line", HEADER + "  a := 1;\n  b := a +* 2;\n" + FOOTER, 6),
    ("a missing ENDSEQ", HEADER + "  a := 1;\nENDDEF.\n", 6),
    ("no header", "SEQ a := 1; ENDSEQ;\n", 1),
]


@pytest.mark.parametrize("what,source,line", BROKEN, ids=[b[0] for b in BROKEN])
def test_a_refused_program_raises_the_compilers_messages(what, source, line, tmp_path):
    with pytest.raises(veldor.CompileError) as caught:
        veldor.compile(source)
    messages = caught.value.messages
    assert messages, what
    assert messages[0][0] == line
    program = tmp_path / "broken.net"
    program.write_text(source)
    printed = veldorc_messages("equations", program)
    assert [text for _, text in messages] == printed[:-1]
    assert printed[-1] == "Parsing Error!!!"


def test_compile_file_reads_the_same_program_as_compile():
    path = SOURCE_DIR / "examples" / "sum_to_n.net"
    from_file = veldor.compile_file(str(path))
    from_text = veldor.compile(path.read_text())
    assert from_file.equations() == from_text.equations()


def test_compile_file_of_a_missing_file_is_an_os_error(tmp_path):
    with pytest.raises(FileNotFoundError):
        veldor.compile_file(str(tmp_path / "none.net"))


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
def test_the_compile_options_act_as_veldorcs(example):
    from conftest import veldorc
    for options, flags in [({}, []), ({"suffix": 3}, ["--suffix", "3"]),
                           ({"keep_unused": True}, ["--keep-unused"])]:
        net = veldor.compile_file(str(example), **options)
        assert net.equations() == veldorc("equations", example, *flags).splitlines()
        assert len(net) == len(net.neurons) == len(net.equations())
