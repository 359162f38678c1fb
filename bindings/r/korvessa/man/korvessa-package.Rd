\name{korvessa-package}
\alias{korvessa-package}
\alias{korvessa}
\docType{package}
\title{Korvessa: base rates of abnormally low and abnormally different WISC-IV
Index scores}
\description{
Scores cases of the four WISC-IV Index scores (VC, PR, WM, PS) with the
same core, and the same digits, as the Korvessa desktop program, browser
page and batch command: \code{\link{korvessa_score}} gives the figures of
each case as a data frame (the columns of \code{korvessa-batch --csv}),
\code{\link{korvessa_report}} the plain-text reports.
}
\section{Numbers in, as a person typed them}{
The worksheet's parser builds a score from its text digit by digit, so that
the text \code{"136.42"} becomes 136.42000000000002, while R holds 136.42
as the nearest double. Each number handed in is therefore written as the
shortest decimal that reads back as the same double (136.42 as
\code{"136.42"}), and that text is checked and parsed as the worksheet
parses it. Every figure then equals what \code{korvessa-batch --csv} gives
for the same written numbers, bit for bit. Texts are parsed as they are.
}
\examples{
korvessa_score(vc = 100, pr = 95, wm = 104, ps = 99)$low_base_rate
}
\keyword{package}
