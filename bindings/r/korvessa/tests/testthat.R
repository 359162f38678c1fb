library(testthat)
library(korvessa)

test_check("korvessa")
