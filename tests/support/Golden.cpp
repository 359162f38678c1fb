/*
 * Expands a stored LF template into a report's CR LF text.
 */
#include "support/Golden.h"

#include "core/common/MethodReference.h"
#include "support/Files.h"

using namespace korvessa;

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // Resumes after the inserted text; otherwise the LF inside each new CR LF would match forever.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string goldenReport(const std::string& name) {
    std::string text = fileContents(KORVESSA_GOLDEN_DIR "/" + name);
    // @REF1@ takes MethodReference[0].
    for (int i = 0; i < 3; ++i)
        replaceAll(text, "@REF" + std::to_string(i + 1) + "@", MethodReference[i]);
    // A CR LF already in the text would become CR CR LF.
    replaceAll(text, "\n", "\r\n");
    return text;
}
