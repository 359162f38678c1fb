/*
 * Quits the Qt application once the user has confirmed the question.
 */
#include "platform/ProgramExit.h"

#include "Metrics_Papers/Dialogs.h"

#include <QCoreApplication>

void askToExitProgram() {
    if (dialogs().confirm(ExitQuestion))
        QCoreApplication::quit();
}
