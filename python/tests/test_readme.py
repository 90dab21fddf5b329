"""The README's Python example, run as written from the top of the checkout,
prints what the comments beside its print calls say."""

import re
import subprocess
import sys

from conftest import SOURCE_DIR


def readme_example():
    text = (SOURCE_DIR / "README.md").read_text()
    blocks = re.findall(r"```python\n(.*?)```", text, re.S)
    assert len(blocks) == 1
    return blocks[0]


def test_the_readme_example_prints_what_it_says():
    example = readme_example()
    assert len(example.strip().splitlines()) == 5
    done = subprocess.run([sys.executable, "-c", example], cwd=SOURCE_DIR,
                          capture_output=True, text=True, check=True)
    promised = [line.split("# ", 1)[1] for line in example.splitlines()
                if line.startswith("print(")]
    assert done.stdout.splitlines() == promised
