"""korvessa.score and korvessa.score_frame: arguments, recycling, rows aligned
with the input, errors, threads and interrupts."""

import _thread
import math
import threading

import numpy as np
import pandas as pd
import pytest

import korvessa


def test_every_case_gives_a_row_of_the_csv_output_columns_in_order():
    scored = korvessa.score([100, 72.5], [95, 88], [104, 61], [99, 70])
    assert isinstance(scored, pd.DataFrame)
    assert list(scored.columns[:8]) == ["row", "criterion", "basis", "vc", "pr", "wm", "ps",
                                        "vc_percent_lower"]
    assert list(scored.columns[-4:]) == ["low_base_rate", "deviation_base_rate",
                                         "pairwise_base_rate", "message"]
    assert list(scored.columns[1:-1]) == list(korvessa.FIGURE_COLUMNS)
    assert list(scored["row"]) == [1, 2]
    assert list(scored["vc"]) == [100, 72.5]
    assert list(scored["criterion"]) == [4, 4]
    assert list(scored["basis"]) == [1, 1]
    assert list(scored["message"]) == [None, None]
    assert scored["vc_percent_lower"][0] == 50
    assert scored["low_base_rate"][0] == 100


def test_a_case_the_batch_command_would_skip_has_nan_figures_and_its_message():
    scored = korvessa.score([100, 160, None, 100], [95, 95, 95, "9x"], 104, 99)
    assert len(scored) == 4
    assert not math.isnan(scored["score_mean"][0])
    assert scored.iloc[1:, 1:-1].isna().all().all()
    assert "Verbal Comprehension Index score:  160.000  ) / The valid range" in scored["message"][1]
    assert "Data have not been entered in this field." in scored["message"][2]
    assert "Perceptual Reasoning Index score:  9x  ) /  / Enter numeric data only." in \
        scored["message"][3]


def test_a_number_is_taken_as_the_decimal_a_person_types_for_it():
    # The worksheet builds 136.42 from its digits as 136.42000000000002.
    typed = korvessa.score("136.42", "88.7", "104", "99.13")
    for numbers in (korvessa.score(136.42, 88.7, 104, 99.13),
                    korvessa.score(np.array([136.42]), pd.Series([88.7]), [104], (99.13,))):
        pd.testing.assert_frame_equal(numbers, typed)
    assert typed["vc"][0] == 136.42000000000002


@pytest.mark.parametrize("values", [
    [100, 90], np.array([100, 90]), np.array([100.0, 90.0], dtype=np.float32),
    pd.Series([100, 90]), pd.Series([100, 90], dtype="Int64"), ["100", "90"],
    np.array(["100", "90"]), pd.Series(["100", "90"]), [100.0, 90]])
def test_array_likes_of_numbers_or_texts(values):
    assert list(korvessa.score(values, 95, 104, 99)["vc"]) == [100, 90]


def test_numbers_among_texts_are_taken_as_typed_too():
    mixed = korvessa.score(["100", 136.42, None, "9x"], 95, 104, 99)
    texts = korvessa.score(["100", "136.42", "", "9x"], 95, 104, 99)
    pd.testing.assert_frame_equal(mixed, texts)


def test_missing_values_of_every_kind_are_a_score_not_given():
    for missing in (None, math.nan, pd.NA):
        scored = korvessa.score(pd.Series([100, missing], dtype=object), 95, 104, 99)
        assert "Data have not been entered" in scored["message"][1]
    scored = korvessa.score(pd.Series([100, None], dtype="Float64"), 95, 104, 99)
    assert "Data have not been entered" in scored["message"][1]


def test_arguments_recycle_to_the_longest_per_case_where_given_so():
    scored = korvessa.score([100, 90, 80, 70], 95, [104, 100], 99, criterion=[25, 1],
                            basis=["pairwise", "deviation"])
    assert list(scored["wm"]) == [104, 100, 104, 100]
    assert list(scored["criterion"]) == [0, 6, 0, 6]
    assert list(scored["basis"]) == [0, 1, 0, 1]
    criteria = korvessa.score(100, 95, 104, 99, criterion=[25, 15.87, 15, 10, 5, 2, 1])
    assert list(criteria["criterion"]) == list(range(7))
    assert len(korvessa.score([], [], [], [])) == 0


def test_score_frame_takes_the_named_columns_and_keeps_the_index():
    df = pd.DataFrame({"id": ["a", "b"], "VC": [100, 160], "PR": [95, 90], "WM": ["104", "100"],
                       "PS": 99}, index=[10, 20])
    named = korvessa.score_frame(df, vc="VC", pr="PR", wm="WM", ps="PS", criterion=10)
    assert list(named.index) == [10, 20]
    assert named["wm"][10] == 104 and math.isnan(named["wm"][20])
    assert named["criterion"][10] == 3
    pd.testing.assert_frame_equal(korvessa.score_frame(df, criterion=10), named)
    with pytest.raises(ValueError, match='the data frame has no column "verbal"'):
        korvessa.score_frame(df, vc="verbal")


@pytest.mark.parametrize("arguments, message", [
    (dict(vc=[1, 2, 3], pr=[1, 2]),
     "pr has 2 values, which does not recycle to the 3 cases of the longest argument"),
    (dict(vc=[1, 2], pr=[]),
     "pr has 0 values, which does not recycle to the 2 cases of the longest argument"),
    (dict(criterion=7), "criterion must be one of 25, 15.87, 15, 10, 5, 2 or 1, not 7"),
    (dict(criterion=math.nan), "criterion must be one of 25, 15.87, 15, 10, 5, 2 or 1, not NA"),
    (dict(criterion="5"), "criterion must be numbers"),
    (dict(basis="Pairwise"), 'basis must be "pairwise" or "deviation", not "Pairwise"'),
    (dict(basis=1), "basis must be texts"),
    (dict(decimal_separator="5"),
     "decimal_separator: the decimal separator must be one printable character"),
    (dict(vc=[[100, 100]]), "vc must be numbers or texts"),
    (dict(vc=[100, b"100"]), "vc must be numbers or texts"),
    (dict(vc=[100, True]), "vc must be numbers or texts"),
    (dict(notes=[1]), "notes must be texts or None"),
])
def test_arguments_that_cannot_be_used_raise_value_error_with_the_core_message(arguments,
                                                                               message):
    given = dict(vc=100, pr=100, wm=100, ps=100)
    given.update(arguments)
    with pytest.raises(ValueError) as raised:
        korvessa.score(**given)
    assert str(raised.value).startswith(message)


def test_the_range_message_shows_the_score_with_the_decimal_separator_chosen():
    assert "160,500" in korvessa.score(160.5, 95, 104, 99, decimal_separator=",")["message"][0]


def test_threads_give_the_same_figures_and_run_while_another_scores():
    cases = np.tile([100, 101.5, 77.25, 160], 50000)
    alone = korvessa.score(cases, 95, 104, 99)
    results = [None] * 4
    progress = []

    def run(i):
        results[i] = korvessa.score(cases, 95, 104, 99, decimal_separator=",." [i % 2])

    threads = [threading.Thread(target=run, args=(i,)) for i in range(4)]
    for thread in threads:
        thread.start()
    # The interpreter lock is released while cases are scored: this thread
    # runs meanwhile.
    while any(thread.is_alive() for thread in threads):
        progress.append(1)
    for thread in threads:
        thread.join()
    for result in results:
        pd.testing.assert_frame_equal(result.drop(columns="message"), alone.drop(columns="message"))
    assert results[1]["message"].equals(alone["message"])
    assert "160,000" in results[0]["message"][3]
    assert len(progress) > 1000


def test_a_long_run_stops_for_an_interrupt():
    cases = np.tile([100, 101.5, 77.25], 2000000)
    timer = threading.Timer(0.2, _thread.interrupt_main)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            korvessa.score(cases, 95, 104, 99)
    finally:
        timer.cancel()


def test_without_pandas_the_columns_are_a_dict_of_numpy_arrays(monkeypatch):
    import builtins
    real_import = builtins.__import__

    def no_pandas(name, *args, **kwargs):
        if name == "pandas":
            raise ImportError(name)
        return real_import(name, *args, **kwargs)

    monkeypatch.setattr(builtins, "__import__", no_pandas)
    scored = korvessa.score([100, 200], 95, 104, 99)
    assert isinstance(scored, dict)
    assert list(scored) == ["row"] + list(korvessa.FIGURE_COLUMNS) + ["message"]
    assert scored["vc"].dtype == np.float64 and scored["row"].dtype == np.int64
    assert scored["message"][0] is None and "INPUT ERROR" in scored["message"][1]


def test_the_version_is_the_distributions_and_the_commit_is_named_as_the_programs_name_it():
    from importlib import metadata
    import re
    assert korvessa.__version__ == metadata.version("korvessa")
    assert re.fullmatch(r"([0-9a-f]{12,}(-dirty)?)?", korvessa.__commit__)
