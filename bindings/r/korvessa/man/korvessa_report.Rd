\name{korvessa_report}
\alias{korvessa_report}
\title{Report on cases: the plain-text report of each}
\description{
Composes the report of every case, as the desktop program shows it and the
batch command writes it; with \code{file}, writes the whole results text of
the cases there, the same bytes as \code{korvessa-batch} writes.
}
\usage{
korvessa_report(vc, pr, wm, ps, criterion = 5, basis = "deviation",
                notes = NULL, decimal_separator = ".", file = NULL)
}
\arguments{
\item{vc, pr, wm, ps, criterion, basis}{As for \code{\link{korvessa_score}},
a data frame as the first argument included.}
\item{notes}{One text per case, its lines separated by line breaks, or
\code{NULL} for none.}
\item{decimal_separator}{The decimal separator of the reports' numbers and
of the messages that show a score.}
\item{file}{\code{NULL}, or a file name or a connection to write the whole
results text of the cases to.}
}
\value{
A character vector with the report of each case, as the desktop program
shows it first in its results window (lines ending in CR LF), and \code{NA}
for a case the batch command would skip; invisibly when \code{file} is
given.
}
\details{
With \code{file}, the results text of all the cases is written there, the
same bytes as \code{korvessa-batch} writes for the same cases: the reports
one after another, each after a separator. The messages about skipped cases
are given as warnings (\code{"row 3 skipped: ..."}), as the batch command
gives them on standard error.
}
\examples{
report <- korvessa_report(vc = 100, pr = 95, wm = 104, ps = 99,
                          notes = "Seen on 4 May.\nRetest in a year.")
cat(gsub("\r", "", report))

path <- tempfile(fileext = ".txt")
korvessa_report(vc = c(100, 80), pr = c(95, 85), wm = c(104, 70),
                ps = c(99, 75), criterion = 10, file = path)
file.remove(path)
}
