/*
 * Joins program name, version and commit into one line; the one-argument overload passes the
 * build's own constants to the other, so both share one format.
 */
#include "core/common/ProgramVersion.h"

#include "core/common/ProgramIdentity.h"

namespace korvessa {

std::string versionText(std::string_view program, std::string_view version,
                        std::string_view commit) {
    std::string text;
    text.append(program).append(" ").append(version);
    if (!commit.empty())
        text.append(" (commit ").append(commit).append(")");
    return text;
}

std::string versionText(std::string_view program) {
    return versionText(program, ApplicationVersion, ApplicationCommit);
}

} // namespace korvessa
