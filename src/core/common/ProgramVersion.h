// The line that names a program's version and the commit it was built
// from, as --version prints it and the page's footer shows it.
#pragma once

#include <string>
#include <string_view>

namespace korvessa {

// "korvessa-batch 1.0.0 (commit 941ca29c0d1e)"; without the commit's part
// when commit is empty.
std::string versionText(std::string_view program, std::string_view version,
                        std::string_view commit);

// versionText() of this build's version and commit.
std::string versionText(std::string_view program);

} // namespace korvessa
