# The figures and the report against korvessa-batch on the same cases, byte
# for byte. The cases and the batch command's outputs are made outside (CI:
# tests/bindings/run.sh): KORVESSA_COMPARISON_DIR holds cases.csv (vc, pr,
# wm, ps, criterion 0-6, basis 0-1, notes), batch.csv (its --csv output) and
# batch.txt (its report).

comparison <- Sys.getenv("KORVESSA_COMPARISON_DIR")

read_comparison <- function(name) {
  path <- file.path(comparison, name)
  readBin(path, "raw", file.size(path))
}

cases <- NULL
if (nzchar(comparison)) {
  cases <- utils::read.csv(file.path(comparison, "cases.csv"), colClasses = "character",
                           na.strings = character(0))
}

options_of <- function(cases) {
  list(criterion = c(25, 15.87, 15, 10, 5, 2, 1)[as.integer(cases$criterion) + 1],
       basis = c("pairwise", "deviation")[as.integer(cases$basis) + 1])
}

as_numbers <- function(cells) suppressWarnings(as.numeric(cells))

test_that("numbers give the batch command's --csv figures, byte for byte", {
  skip_if(is.null(cases), "KORVESSA_COMPARISON_DIR is not set")
  o <- options_of(cases)
  scored <- korvessa_score(as_numbers(cases$vc), as_numbers(cases$pr), as_numbers(cases$wm),
                           as_numbers(cases$ps), criterion = o$criterion, basis = o$basis)
  expect_identical(korvessa:::figures_csv(scored, 2L), read_comparison("batch.csv"))
})

test_that("texts give the batch command's --csv figures, byte for byte", {
  skip_if(is.null(cases), "KORVESSA_COMPARISON_DIR is not set")
  o <- options_of(cases)
  scored <- korvessa_score(cases$vc, cases$pr, cases$wm, cases$ps,
                           criterion = o$criterion, basis = o$basis)
  expect_identical(korvessa:::figures_csv(scored, 2L), read_comparison("batch.csv"))
})

test_that("the report file is the batch command's report, byte for byte", {
  skip_if(is.null(cases), "KORVESSA_COMPARISON_DIR is not set")
  o <- options_of(cases)
  path <- tempfile()
  on.exit(unlink(path))
  suppressWarnings(
    korvessa_report(as_numbers(cases$vc), as_numbers(cases$pr), as_numbers(cases$wm),
                    as_numbers(cases$ps), criterion = o$criterion, basis = o$basis,
                    notes = cases$notes, file = path))
  expect_identical(readBin(path, "raw", file.size(path)), read_comparison("batch.txt"))
})
