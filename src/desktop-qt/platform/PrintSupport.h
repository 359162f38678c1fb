// What needs Qt's printing and SVG libraries: print jobs on a printer, and
// SVG images. The program starts without those libraries and loads them, in
// a module of its own (korvessa-print-support, QtPrintSupport.cpp), when one
// of these is first used; tests install qtPrintSupport() (QtPrintSupport.h),
// which links them in (see Seam.h).
//
// Nothing here keeps state or shows a message: the module holds its own
// copy of whatever code it is built from, so the program's installed seams
// (dialogs, print destinations) reach it only as arguments.
#pragma once

#include "core/common/Seam.h"

#include <QByteArray>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class PrintDestination;
struct ImageDocument;

// A print job's pages: how they are laid out on the paper, and what is drawn
// on them.
class PrintedPages {
public:
    virtual ~PrintedPages() = default;
    // Sets the page layout (margins) of device, before anything is drawn.
    virtual void layOut(QPagedPaintDevice& device) = 0;
    // Draws the pages with painter, open on device, whose resolution is
    // given; false when a new page could not be started.
    virtual bool draw(QPagedPaintDevice& device, int resolution, QPainter& painter) = 0;
};

enum class PrintOutcome {
    Printed,
    NoPrinter,   // the destination has nothing to print on
    CannotStart, // the job could not be opened
    Failed,      // the job failed once started
    Unavailable, // the printing libraries could not be loaded
};

class PrintSupport {
public:
    virtual ~PrintSupport() = default;

    // Prints pages on the printer that destination aims at.
    virtual PrintOutcome print(PrintDestination& destination, PrintedPages& pages) = 0;
    // Points printer at the desktop's default printer; false when there is
    // none.
    virtual bool aimAtDefaultPrinter(QPrinter& printer) = 0;
    // The bytes of an SVG file of document, or an empty array when it could
    // not be drawn.
    virtual QByteArray svgImage(const ImageDocument& document) = 0;

    // Used until another is installed: the module, loaded on first use (from
    // the executable's folder, or from the installed copy's library folder).
    static PrintSupport& fallback();
};

// The name the module exports its PrintSupport under, as a function
// PrintSupport* () with C linkage.
inline constexpr const char* PrintSupportEntryPoint = "korvessaPrintSupport";

inline PrintSupport& printSupport() {
    return korvessa::Installed<PrintSupport>::current();
}

// Loads the module from the first of folders that holds it, and returns its
// PrintSupport; nullptr, with the reasons in error, when none does.
PrintSupport* loadPrintSupportModule(const QStringList& folders, QString& error);
