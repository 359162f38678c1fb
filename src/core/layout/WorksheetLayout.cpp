/*
 * Builds the worksheet's description anew on each call from constant pieces of text.
 */
#include "core/layout/WorksheetLayout.h"

#include "core/common/MethodReference.h"

namespace korvessa {

std::string worksheetDescription() {
    std::string text = DescriptionOpening;
    text += std::string(MethodReference[0]) + " " + MethodReference[1] + " " + MethodReference[2];
    // No separator is added here, since each sentence brings its own one or two blanks.
    for (const DescriptionSentence& sentence : DescriptionSentences)
        text += std::string(sentence.blanks) + sentence.text;
    return text;
}

} // namespace korvessa
