# The package's functions: the arguments as vectors, handed to the core
# (src/korvessa.cpp), and what comes back as R objects.

# The arguments of a call in order, and what each is when a data frame is
# handed in: the four scores' column names and the defaults.
case_argument_defaults <- list(vc = "vc", pr = "pr", wm = "wm", ps = "ps",
                               criterion = 5, basis = "deviation",
                               notes = NULL, decimal_separator = ".")
score_names <- c("vc", "pr", "wm", "ps")

# The call's arguments as vectors: the values of the arguments of the
# function whose environment is env (supplied: whether each was given). A
# data frame given first (and so in whichever place the named arguments left
# free) is taken out, and its columns named by vc, pr, wm and ps put in.
case_arguments <- function(env, supplied) {
  arguments <- lapply(stats::setNames(nm = names(case_argument_defaults)),
                      function(name) {
    if (name %in% score_names && !supplied[[name]]) NULL else get(name, envir = env)
  })
  framed <- vapply(arguments, is.data.frame, logical(1))
  if (any(framed)) {
    data <- arguments[[which(framed)[1]]]
    arguments[framed] <- case_argument_defaults[framed]
    for (name in score_names) {
      if (is.null(arguments[[name]])) arguments[[name]] <- case_argument_defaults[[name]]
      arguments[[name]] <- frame_column(data, arguments[[name]])
    }
  }
  lapply(arguments, plain_vector)
}

# A column of the data frame by its name: the name as it is, or else the
# one column whose name differs from it in case alone.
frame_column <- function(data, name) {
  if (!is.character(name) || length(name) != 1L || is.na(name)) {
    return(name)
  }
  if (name %in% names(data)) {
    return(data[[name]])
  }
  matching <- which(tolower(names(data)) == tolower(name))
  if (length(matching) != 1L) {
    missing_column(name)
  }
  data[[matching]]
}

# Which arguments were given, from whether the four scores are missing.
supplied_arguments <- function(vc, pr, wm, ps) {
  supplied <- lapply(case_argument_defaults, function(default) TRUE)
  supplied[score_names] <- !c(vc, pr, wm, ps)
  supplied
}

# Factors by their labels, everything else as it is.
plain_vector <- function(x) {
  if (is.factor(x)) as.character(x) else x
}

# The figures of each case as a data frame (man/korvessa_score.Rd).
korvessa_score <- function(vc, pr, wm, ps, criterion = 5, basis = "deviation",
                           notes = NULL, decimal_separator = ".") {
  a <- case_arguments(environment(), supplied_arguments(missing(vc), missing(pr),
                                                      missing(wm), missing(ps)))
  columns <- do.call(score_cases, unname(a))
  structure(columns, class = "data.frame",
            row.names = .set_row_names(length(columns[[1]])))
}

# The report of each case, and the results text in a file
# (man/korvessa_report.Rd).
korvessa_report <- function(vc, pr, wm, ps, criterion = 5, basis = "deviation",
                            notes = NULL, decimal_separator = ".",
                            file = NULL) {
  arguments <- unname(case_arguments(environment(),
                                     supplied_arguments(missing(vc), missing(pr),
                                                        missing(wm), missing(ps))))
  reports <- do.call(report_cases, arguments)
  for (message in attr(reports, "messages")) warning(message, call. = FALSE)
  attr(reports, "messages") <- NULL
  if (is.null(file)) {
    return(reports)
  }
  write_bytes(do.call(results_text, arguments), file)
  invisible(reports)
}

# Writes the bytes to the file or connection as they are.
write_bytes <- function(bytes, file) {
  if (is.character(file)) {
    file <- file(file, open = "wb")
    on.exit(close(file))
  }
  writeBin(bytes, file)
}
