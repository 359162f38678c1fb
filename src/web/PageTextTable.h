// The page's fixed texts, each under the name the page's template and code
// use for it: all of them come from the core.
#pragma once

#include <string>
#include <vector>

struct PageText {
    std::string name;
    std::string value;
};

std::vector<PageText> pageTextTable();
