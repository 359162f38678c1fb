# korvessa_score: arguments, recycling, rows aligned with the input, errors.

test_that("every case gives a row of the --csv output's columns, in order", {
  scored <- korvessa_score(vc = c(100, 72.5), pr = c(95, 88), wm = c(104, 61),
                           ps = c(99, 70))
  expect_s3_class(scored, "data.frame")
  expect_equal(nrow(scored), 2)
  expect_equal(names(scored)[1:8],
               c("row", "criterion", "basis", "vc", "pr", "wm", "ps", "vc_percent_lower"))
  expect_equal(names(scored)[36:39], c("low_base_rate", "deviation_base_rate",
                                       "pairwise_base_rate", "message"))
  expect_equal(scored$row, 1:2)
  expect_equal(scored$vc, c(100, 72.5))
  expect_type(scored$low_count, "integer")
  expect_equal(scored$criterion, c(4L, 4L))
  expect_equal(scored$basis, c(1L, 1L))
  expect_equal(scored$message, c(NA_character_, NA_character_))
  expect_equal(scored$vc_percent_lower[1], 50)
  expect_equal(scored$low_base_rate[1], 100)
})

test_that("a case the batch command would skip has NA figures and its message", {
  scored <- korvessa_score(vc = c(100, 160, NA, 100), pr = c(95, 95, 95, "9x"),
                           wm = 104, ps = 99)
  expect_equal(nrow(scored), 4)
  expect_false(is.na(scored$score_mean[1]))
  expect_true(all(is.na(scored[2:4, 2:38])))
  expect_match(scored$message[2], "Verbal Comprehension Index score:  160.000  ) / The valid range",
               fixed = TRUE)
  expect_match(scored$message[3], "Data have not been entered in this field.", fixed = TRUE)
  expect_match(scored$message[4], "Perceptual Reasoning Index score:  9x  ) /  / Enter numeric data only.",
               fixed = TRUE)
})

test_that("a number is taken as the decimal a person types for it", {
  # The worksheet builds 136.42 from its digits as 136.42000000000002.
  typed <- korvessa_score("136.42", "88.7", "104", "99.13")
  numbers <- korvessa_score(136.42, 88.7, 104L, 99.13)
  expect_identical(numbers[, 2:38], typed[, 2:38])
  expect_identical(numbers$vc, 136.42000000000002)
  expect_false(identical(numbers$vc, 136.42))
})

test_that("arguments recycle to the longest, per case where given so", {
  scored <- korvessa_score(vc = c(100, 90, 80, 70), pr = 95, wm = c(104, 100), ps = 99,
                           criterion = c(25, 1), basis = c("pairwise", "deviation"))
  expect_equal(scored$wm, c(104, 100, 104, 100))
  expect_equal(scored$criterion, c(0L, 6L, 0L, 6L))
  expect_equal(scored$basis, c(0L, 1L, 0L, 1L))
  criteria <- korvessa_score(100, 95, 104, 99, criterion = c(25, 15.87, 15, 10, 5, 2, 1))
  expect_equal(criteria$criterion, 0:6)
  expect_equal(nrow(korvessa_score(numeric(0), numeric(0), numeric(0), numeric(0))), 0)
})

test_that("a data frame's columns are named, or found by their names in any case", {
  cohort <- data.frame(id = c("a", "b"), VC = c(100, 160), PR = c(95, 90),
                       WM = factor(c("104", "100")), PS = 99)
  named <- korvessa_score(cohort, vc = "VC", pr = "PR", wm = "WM", ps = "PS",
                          criterion = 10)
  expect_equal(named$wm[1], 104)
  expect_equal(named$criterion[1], 3L)
  expect_true(is.na(named$wm[2]))
  expect_identical(korvessa_score(cohort, criterion = 10), named)
  expect_identical(korvessa_score(cohort, criterion = 10, basis = "deviation"), named)
  expect_error(korvessa_score(cohort, vc = "verbal"), "the data frame has no column \"verbal\"",
               fixed = TRUE)
})

test_that("arguments that cannot be used stop with the core's message", {
  cases <- list(
    list(list(vc = 1:3, pr = 1:2, wm = 100, ps = 100),
         "pr has 2 values, which does not recycle to the 3 cases of the longest argument"),
    list(list(vc = 1:2, pr = numeric(0), wm = 100, ps = 100),
         "pr has 0 values, which does not recycle to the 2 cases of the longest argument"),
    list(list(100, 100, 100, 100, criterion = 7),
         "criterion must be one of 25, 15.87, 15, 10, 5, 2 or 1, not 7"),
    list(list(100, 100, 100, 100, criterion = NA_real_),
         "criterion must be one of 25, 15.87, 15, 10, 5, 2 or 1, not NA"),
    list(list(100, 100, 100, 100, criterion = "5"), "criterion must be numbers"),
    list(list(100, 100, 100, 100, basis = "Pairwise"),
         "basis must be \"pairwise\" or \"deviation\", not \"Pairwise\""),
    list(list(100, 100, 100, 100, decimal_separator = "5"),
         "decimal_separator: the decimal separator must be one printable character"),
    list(list(100, 100, 100, 100, decimal_separator = c(".", ",")),
         "decimal_separator must be one text"),
    list(list(list(100), 100, 100, 100), "vc must be numbers or texts"),
    list(list(100, 100, 100, 100, notes = 1), "notes must be texts or NULL")
  )
  for (case in cases) {
    expect_error(do.call(korvessa_score, case[[1]]), case[[2]], fixed = TRUE)
  }
})

test_that("the range message shows the score with the decimal separator chosen", {
  scored <- korvessa_score(160.5, 95, 104, 99, decimal_separator = ",")
  expect_match(scored$message, "160,500", fixed = TRUE)
})

test_that("a long run stops for an interrupt between blocks", {
  # R's time limit is checked where an interrupt is.
  many <- rep(c(100, 101.5, 77.25), 400000)
  setTimeLimit(elapsed = 0.2, transient = TRUE)
  on.exit(setTimeLimit(elapsed = Inf))
  expect_error(korvessa_score(many, 95, 104, 99), "time limit")
})
