# korvessa_report: one report per case, the batch command's results text in
# a file.

test_that("each case has its report, and a skipped one NA and a warning", {
  expect_warning(
    reports <- korvessa_report(vc = c(100, 200, 80), pr = 95, wm = 104, ps = 99,
                               notes = c("First line\nsecond line", "", "")),
    "row 2 skipped: INPUT ERROR / (  Verbal Comprehension Index score:  200.000  )",
    fixed = TRUE)
  expect_length(reports, 3)
  expect_true(is.na(reports[2]))
  expect_match(reports[1], "^\r\nKorvessa.EXE: Analysis of WISC-IV Index Scores\r\n")
  expect_match(reports[1], " User's Notes: First line\r\n               second line\r\n",
               fixed = TRUE)
  expect_false(grepl("User's Notes", reports[3], fixed = TRUE))
})

test_that("the decimal separator is the report's", {
  report <- korvessa_report(100, 95, 104, 99, decimal_separator = ",")
  expect_match(report, "Case's Index score mean = 99,50", fixed = TRUE)
})

test_that("the file holds the reports one after another, each after a separator", {
  path <- tempfile()
  on.exit(unlink(path))
  reports <- suppressWarnings(
    korvessa_report(vc = c(100, 200, 80), pr = 95, wm = 104, ps = 99, file = path))
  text <- readBin(path, "raw", file.size(path))
  expect_equal(sum(text == as.raw(13)), sum(text == as.raw(10)))
  expect_true(startsWith(rawToChar(text), reports[1]))
  expect_true(endsWith(rawToChar(text), reports[3]))
  expect_gt(length(text), nchar(reports[1]) + nchar(reports[3]))
})

test_that("the file may be a connection", {
  path <- tempfile()
  on.exit(unlink(path))
  connection <- file(path, open = "wb")
  korvessa_report(100, 95, 104, 99, file = connection)
  close(connection)
  expect_equal(file.size(path), nchar(korvessa_report(100, 95, 104, 99), type = "bytes"))
})
