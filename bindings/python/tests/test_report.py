"""korvessa.report: one report per case, the batch command's results text in a
file."""

import io

import numpy as np
import pandas as pd
import pytest

import korvessa


def test_each_case_has_its_report_and_a_skipped_one_none_and_a_warning():
    with pytest.warns(UserWarning, match=r"row 2 skipped: INPUT ERROR / \(  Verbal Comprehension"):
        reports = korvessa.report([100, 200, 80], 95, 104, 99,
                                  notes=["First line\nsecond line", "", ""])
    assert len(reports) == 3 and reports[1] is None
    assert reports[0].startswith("\r\nKorvessa.EXE: Analysis of WISC-IV Index Scores\r\n")
    assert " User's Notes: First line\r\n               second line\r\n" in reports[0]
    assert "User's Notes" not in reports[2]


def test_notes_from_a_dataframe_column_with_missing_notes():
    notes = pd.Series(["Seen twice", None, np.nan])
    reports = korvessa.report([100, 90, 80], 95, 104, 99, notes=notes)
    assert " User's Notes: Seen twice\r\n" in reports[0]
    assert all("User's Notes" not in report for report in reports[1:])


def test_the_decimal_separator_is_the_report_s():
    assert "Case's Index score mean = 99,50" in korvessa.report(100, 95, 104, 99,
                                                                 decimal_separator=",")[0]


def test_the_file_holds_the_reports_one_after_another_each_after_a_separator(tmp_path):
    path = tmp_path / "results.txt"
    with pytest.warns(UserWarning):
        reports = korvessa.report([100, 200, 80], 95, 104, 99, file=path)
    text = path.read_bytes()
    assert text.count(b"\r\n") == text.count(b"\n")
    assert text.startswith(reports[0].encode()) and text.endswith(reports[2].encode())
    assert len(text) > len(reports[0]) + len(reports[2])
    out = io.BytesIO()
    with pytest.warns(UserWarning):
        korvessa.report([100, 200, 80], 95, 104, 99, file=out)
    assert out.getvalue() == text
