/*
 * Holds the storage for two global strings and copies the header's literals into them on request.
 */
#include "Metrics_Papers/ModuleStrings.h"

std::string ApplicationTitle;
std::string DataFileName;

void SetModuleStrings() {
    ApplicationTitle = ApplicationTitleText;
    DataFileName = DataFileNameText;
}
