"""The figures and the report against korvessa-batch on the same cases, byte for
byte. The cases and the batch command's outputs are made outside (CI:
tests/bindings/run.sh): KORVESSA_COMPARISON_DIR holds cases.csv (vc, pr, wm,
ps, criterion 0-6, basis 0-1, notes), batch.csv (its --csv output) and
batch.txt (its report)."""

import csv
import os
import pathlib
import warnings

import numpy as np
import pytest

import korvessa
from korvessa import _korvessa

COMPARISON = os.environ.get("KORVESSA_COMPARISON_DIR")
pytestmark = pytest.mark.skipif(not COMPARISON, reason="KORVESSA_COMPARISON_DIR is not set")
PERCENTS = [25, 15.87, 15, 10, 5, 2, 1]
BASES = ["pairwise", "deviation"]


@pytest.fixture(scope="module")
def cases():
    with open(pathlib.Path(COMPARISON) / "cases.csv", newline="") as source:
        rows = list(csv.DictReader(source))
    columns = {name: [row[name] for row in rows] for name in rows[0]}
    columns["criterion"] = [PERCENTS[int(cell)] for cell in columns["criterion"]]
    columns["basis"] = [BASES[int(cell)] for cell in columns["basis"]]
    return columns


def numbers(cells):
    """The cells as Python reads numbers (NaN where it reads none)."""
    def number(cell):
        try:
            return float(cell)
        except ValueError:
            return np.nan
    return np.array([number(cell) for cell in cells])


def batch_output(name):
    return (pathlib.Path(COMPARISON) / name).read_bytes()


@pytest.mark.parametrize("convert", [numbers, list], ids=["numbers", "texts"])
def test_the_figures_are_the_batch_command_s_csv_output_byte_for_byte(cases, convert):
    columns = _korvessa.score_cases(
        scores=[korvessa._values(convert(cases[name])) for name in ("vc", "pr", "wm", "ps")],
        criterion=np.array(cases["criterion"], dtype=float), basis=cases["basis"], notes=None,
        decimal_separator=".")
    assert _korvessa.figures_csv(columns, 2) == batch_output("batch.csv")
    # What the DataFrame holds is what the columns held.
    frame = korvessa.score(*(convert(cases[name]) for name in ("vc", "pr", "wm", "ps")),
                           criterion=cases["criterion"], basis=cases["basis"])
    assert _korvessa.figures_csv({name: frame[name].to_numpy() for name in frame.columns},
                                 2) == batch_output("batch.csv")


def test_the_report_file_is_the_batch_command_s_report_byte_for_byte(cases, tmp_path):
    path = tmp_path / "results.txt"
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        korvessa.report(*(numbers(cases[name]) for name in ("vc", "pr", "wm", "ps")),
                        criterion=cases["criterion"], basis=cases["basis"], notes=cases["notes"],
                        file=path)
    assert path.read_bytes() == batch_output("batch.txt")
