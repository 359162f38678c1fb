/*
 * The answer from dialogs().confirm alone decides whether the event loop quits.
 */
#include "desktop-qt/platform/ProgramExit.h"

#include "desktop-qt/platform/Dialogs.h"

#include <QCoreApplication>

using namespace korvessa;

void askToExitProgram() {
    if (dialogs().confirm(ExitQuestion))
        QCoreApplication::quit();
}
