// The start-up benchmark's yardstick: the least a Qt Widgets program shows,
// one window of five widgets in the default font and style, nothing else.
// Built a second time at the worksheet's size, to tell how much of the
// program's start-up the size of its window alone takes.
#ifdef KORVESSA_BARE_WINDOW_AT_WORKSHEET_SIZE
#include "core/layout/WorksheetLayout.h"
using namespace korvessa;
#endif

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("A label"), &window));
    layout->addWidget(new QLineEdit(QStringLiteral("A line of text"), &window));
    layout->addWidget(new QCheckBox(QStringLiteral("A check box"), &window));
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &window));
    layout->addWidget(new QPushButton(QStringLiteral("Cancel"), &window));
#ifdef KORVESSA_BARE_WINDOW_AT_WORKSHEET_SIZE
    window.setFixedSize(WorksheetClientWidth, WorksheetClientHeight);
#endif
    window.show();
    return QApplication::exec();
}
