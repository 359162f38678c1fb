"""Korvessa: base rates of abnormally low and abnormally different WISC-IV
Index scores.

Scores cases of the four WISC-IV Index scores (VC, PR, WM, PS) with the same
core, and the same digits, as the Korvessa desktop program, browser page and
batch command: :func:`score` and :func:`score_frame` give the figures of each
case (the columns of ``korvessa-batch --csv``), :func:`report` the plain-text
reports.

Numbers are taken as a person would type them: each is written as the
shortest decimal that reads back as the same double (136.42 as "136.42"),
and that text is checked and parsed as the worksheet parses it, so that
every figure equals ``korvessa-batch --csv`` for the same written numbers,
bit for bit. Texts are parsed as they are.
"""

from __future__ import annotations

import numbers
import os
import warnings
from typing import IO, Any, Dict, Iterable, List, Optional, Sequence, Union

import numpy as np

from . import _korvessa

__all__ = ["score", "score_frame", "report", "FIGURE_COLUMNS"]

#: The version, and the commit it was built from ("" where unknown), as the
#: Korvessa programs' ``--version`` names them.
__version__: str = _korvessa.__version__
__commit__: str = _korvessa.COMMIT

#: The figures of a case, in the order and with the names of the
#: ``korvessa-batch --csv`` output's columns.
FIGURE_COLUMNS = _korvessa.FIGURE_COLUMNS

ArrayLike = Union[Sequence[Any], np.ndarray, Any]
Scores = Union[ArrayLike, float, int, str]


def _is_missing(value: Any) -> bool:
    return value is None or (isinstance(value, float) and np.isnan(value)) or (
        type(value).__name__ in ("NAType", "NaTType"))


def _is_number(value: Any) -> bool:
    return isinstance(value, numbers.Real) and not isinstance(value, bool)


def _items(items: List[Any]) -> Union[np.ndarray, List[Any], None]:
    """Numbers and missing values as float64 (NaN: none given); texts,
    numbers and missing values as a list (None: none given), in which the
    core takes each number as the text a person types for it; None for
    anything else."""
    if all(_is_missing(item) or _is_number(item) for item in items):
        return np.array([np.nan if _is_missing(item) else float(item) for item in items],
                        dtype=np.float64)
    if all(_is_missing(item) or _is_number(item) or isinstance(item, str) for item in items):
        return [None if _is_missing(item) else
                float(item) if _is_number(item) else item for item in items]
    return None


def _values(values: Any) -> Union[np.ndarray, List[Any], Any]:
    """An argument as the core takes it: a one-dimensional float64 array of
    numbers (NaN: none given) or a list of texts ("" for none given);
    anything else is handed on as it is, for the core to refuse."""
    if isinstance(values, str) or _is_number(values) or values is None:
        values = [values]
    if isinstance(values, (list, tuple)):
        items = _items(list(values))
        return values if items is None else items
    if hasattr(values, "to_numpy") and hasattr(values, "dtype"):  # pandas
        if getattr(values.dtype, "kind", "O") in "fiu":
            return np.ascontiguousarray(values.to_numpy(dtype=np.float64, na_value=np.nan))
        values = values.to_numpy(dtype=object)
    if not isinstance(values, np.ndarray) or values.ndim != 1:
        return values
    if values.dtype.kind in "fiu":
        return np.ascontiguousarray(values, dtype=np.float64)
    if values.dtype.kind in "US":
        return [str(item) for item in values]
    if values.dtype.kind == "O":
        items = _items(list(values))
        return values if items is None else items
    return values


def _texts(values: Any) -> Any:
    """Texts as a list, a missing one as "" (no notes; for the basis, a
    name the core refuses); anything else as it is, for the core to
    refuse."""
    if isinstance(values, str):
        return [values]
    if hasattr(values, "to_numpy") and hasattr(values, "dtype"):  # pandas
        values = values.to_numpy(dtype=object)
    if isinstance(values, (list, tuple, np.ndarray)) and np.ndim(values) == 1:
        items = list(values)
        if all(_is_missing(item) or isinstance(item, str) for item in items):
            return ["" if _is_missing(item) else str(item) for item in items]
    return values


def _arguments(vc: Scores, pr: Scores, wm: Scores, ps: Scores, criterion: Any, basis: Any,
               notes: Any, decimal_separator: str) -> Dict[str, Any]:
    return dict(scores=[_values(vc), _values(pr), _values(wm), _values(ps)],
                criterion=_values(criterion),
                basis=_texts(basis),
                notes=None if notes is None else _texts(notes),
                decimal_separator=decimal_separator)


def _frame(columns: Dict[str, Any], index: Any = None) -> Any:
    """A pandas DataFrame of the columns, or the dict where pandas is
    missing."""
    try:
        import pandas
    except ImportError:
        columns["message"] = np.array(columns["message"], dtype=object)
        return columns
    return pandas.DataFrame(columns, index=index, copy=False)


def score(vc: Scores, pr: Scores, wm: Scores, ps: Scores, criterion: Union[float, ArrayLike] = 5,
          basis: Union[str, ArrayLike] = "deviation", notes: Optional[Union[str, ArrayLike]] = None,
          decimal_separator: str = ".") -> Any:
    """Scores cases of four WISC-IV Index scores.

    vc, pr, wm, ps: the four Index scores, as lists, numpy arrays, pandas
        Series or single values: numbers (each taken as the shortest decimal
        that reads back as it, as a person would type it), or texts (parsed
        as the worksheet parses them); None or NaN for a score not given.
    criterion: the percentage of the population that defines "abnormal":
        25, 15.87, 15, 10, 5, 2 or 1; one, or one per case.
    basis: "pairwise" or "deviation"; one, or one per case.
    notes: one text per case, or None; notes appear in reports only.
    decimal_separator: the decimal separator of the messages that show a
        score.

    Arguments of different lengths are recycled to the longest; each length
    must divide it.

    Returns a pandas DataFrame (a dict of numpy arrays where pandas is
    missing) with one row per case, in order: "row" (the case's number, from
    1), the 37 figures of ``korvessa-batch --csv`` under its column names
    (float64; the criterion numbered 0 to 6 for 25 to 1 per cent, the basis 0
    for pairwise and 1 for deviation) and "message". A case the batch
    command would skip has NaN figures and the reason in "message", so that
    the rows stay aligned with the data; otherwise "message" is None, or
    holds what the analysis warned of.

    Raises ValueError, with the core's message, for an argument that cannot
    be used.
    """
    return _frame(_korvessa.score_cases(**_arguments(vc, pr, wm, ps, criterion, basis, notes,
                                                     decimal_separator)))


def _column(frame: Any, name: str) -> Any:
    """The column of the frame by its name, or else the one column whose
    name differs from it in case alone."""
    if name in frame.columns:
        return frame[name]
    matching = [column for column in frame.columns
                if isinstance(column, str) and column.lower() == name.lower()]
    if len(matching) != 1:
        _korvessa.missing_column(name)
    return frame[matching[0]]


def score_frame(df: Any, vc: str = "vc", pr: str = "pr", wm: str = "wm", ps: str = "ps",
                criterion: Union[float, ArrayLike] = 5, basis: Union[str, ArrayLike] = "deviation",
                notes: Optional[Union[str, ArrayLike]] = None,
                decimal_separator: str = ".") -> Any:
    """Scores the cases of a pandas DataFrame: as :func:`score`, the four
    scores from the columns named by vc, pr, wm and ps (found in any case).
    The result has the DataFrame's index, so that it aligns with it."""
    columns = _korvessa.score_cases(
        **_arguments(_column(df, vc), _column(df, pr), _column(df, wm), _column(df, ps),
                     criterion, basis, notes, decimal_separator))
    return _frame(columns, index=df.index)


def report(vc: Scores, pr: Scores, wm: Scores, ps: Scores, criterion: Union[float, ArrayLike] = 5,
           basis: Union[str, ArrayLike] = "deviation",
           notes: Optional[Union[str, ArrayLike]] = None, decimal_separator: str = ".",
           file: Optional[Union[str, "os.PathLike[str]", IO[bytes]]] = None
           ) -> List[Optional[str]]:
    """The plain-text report of each case, as the desktop program shows it
    (lines ending in CR LF), None for a case the batch command would skip;
    the messages about skipped cases are given as warnings ("row 3 skipped:
    ..."), as the batch command gives them on standard error.

    The arguments are those of :func:`score`; notes holds one text per case,
    its lines separated by line breaks, and decimal_separator is also the
    reports' own. With file (a path, or a file open for writing bytes), the
    whole results text of the cases is written there, the same bytes as
    ``korvessa-batch`` writes for the same cases.
    """
    arguments = _arguments(vc, pr, wm, ps, criterion, basis, notes, decimal_separator)
    texts, messages = _korvessa.report_cases(**arguments)
    for message in messages:
        warnings.warn(message, stacklevel=2)
    if file is not None:
        text = _korvessa.results_text(**arguments)
        if hasattr(file, "write"):
            file.write(text)
        else:
            with open(file, "wb") as out:
                out.write(text)
    return texts
