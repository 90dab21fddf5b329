"""The tour notebook, executed as Jupyter would: any error in a cell fails.
Its figures are saved beside the test's scratch files as PNG."""

import base64
import os
import pathlib

import nbclient
import nbformat

SOURCE_DIR = pathlib.Path(os.environ.get("VELDOR_SOURCE_DIR",
                                         pathlib.Path(__file__).resolve().parents[1]))
NOTEBOOK = SOURCE_DIR / "examples" / "notebooks" / "tour.ipynb"


def test_the_tour_runs_and_draws_its_figures(tmp_path, monkeypatch):
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    # The kernel draws with the notebook's own (inline) backend, and its
    # debugger keeps quiet about frozen modules.
    monkeypatch.delenv("MPLBACKEND", raising=False)
    monkeypatch.setenv("PYDEVD_DISABLE_FILE_VALIDATION", "1")
    client = nbclient.NotebookClient(notebook, timeout=300, kernel_name="python3",
                                     resources={"metadata": {"path": str(NOTEBOOK.parent)}})
    client.execute()
    figures = [output["data"]["image/png"]
               for cell in notebook.cells if cell.cell_type == "code"
               for output in cell.get("outputs", [])
               if "image/png" in output.get("data", {})]
    for number, figure in enumerate(figures, 1):
        (tmp_path / f"tour-figure-{number}.png").write_bytes(base64.b64decode(figure))
    # i and sum, the walks' histogram, the cost per line, the sparsity.
    assert len(figures) == 4
