\name{korvessa_score}
\alias{korvessa_score}
\title{Score cases: the figures of each, as a data frame}
\description{
Scores every case of four WISC-IV Index scores and returns one row per
case, in order, with the columns of \code{korvessa-batch --csv}. A case the
batch command would skip keeps its row, with \code{NA} figures and the
reason in the column \code{message}.
}
\usage{
korvessa_score(vc, pr, wm, ps, criterion = 5, basis = "deviation",
               notes = NULL, decimal_separator = ".")
}
\arguments{
\item{vc, pr, wm, ps}{The four Index scores: numbers (each taken as the
shortest decimal that reads back as it, as a person would type it; see
\code{\link{korvessa-package}}) or texts (parsed as the worksheet parses
them); \code{NA} for a score not given. With a data frame as the first
argument, the names of its four columns (by default \code{"vc"},
\code{"pr"}, \code{"wm"} and \code{"ps"}, in any case).}
\item{criterion}{The percentage of the population that defines
"abnormal": 25, 15.87, 15, 10, 5, 2 or 1; one, or one per case.}
\item{basis}{What the differences are taken from: \code{"pairwise"} or
\code{"deviation"}; one, or one per case.}
\item{notes}{One text per case, or \code{NULL}; notes appear in reports
only (\code{\link{korvessa_report}}).}
\item{decimal_separator}{The decimal separator of the messages that show a
score.}
}
\value{
A data frame with one row per case, in order: \code{row} (the case's
number, from 1), the 37 figures of \code{korvessa-batch --csv} under its
column names, and \code{message}. The criterion and the basis are numbered
as the batch command numbers them: the criterion 0 to 6 for 25, 15.87, 15,
10, 5, 2 and 1 per cent, the basis 0 for pairwise and 1 for deviation; they
and the counts are integers. A case the batch command would skip (a score
missing, not a number or out of its range) has \code{NA} figures and the
reason in \code{message}, so that the rows stay aligned with the data they
came from; otherwise \code{message} is \code{NA}, or holds what the analysis
warned of.
}
\details{
Arguments of different lengths are recycled to the length of the longest;
each length must divide it. An argument that cannot be used (a criterion
that is none of the seven, an unknown basis, lengths that do not recycle)
stops with an error whose message is the core's. A long run can be
interrupted.
}
\examples{
korvessa_score(vc = c(100, 72.5), pr = c(95, 88), wm = c(104, 61),
               ps = c(99, 70))

cohort <- data.frame(VC = c(100, 160), PR = c(95, 90), WM = 104, PS = 99)
scored <- korvessa_score(cohort, vc = "VC", pr = "PR", wm = "WM", ps = "PS",
                         criterion = 10)
scored[, c("row", "low_count", "low_base_rate", "message")]
}
