/*
 * Shows messages as modal QMessageBox windows, which showBox builds and runs until the user
 * answers. The callers differ in icon, caption and buttons, and confirm is the one that uses the
 * answer. Texts pass through messageBoxText on the way to the box.
 */
#include "desktop-qt/platform/QtDialogs.h"

#include "core/layout/MessageBoxTexts.h"

#include <QApplication>
#include <QMessageBox>

namespace {

using namespace korvessa::MessageBoxTexts;

QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const char* caption,
                                    const std::string& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QString::fromLatin1(caption), messageBoxText(text), buttons,
                    QApplication::activeWindow());
    // Keeps Qt from reading a message that happens to contain markup as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

QString messageBoxText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // Pairs go first: if single returns were replaced before them, "a\r\nb" would show two line
    // breaks instead of one.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void QtDialogs::warning(const std::string& text) {
    showBox(QMessageBox::Warning, WarningCaption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::confirm(const std::string& text) {
    return showBox(QMessageBox::Question, ConfirmCaption, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes) == QMessageBox::Yes;
}

void QtDialogs::errorReport(const std::string& text) {
    showBox(QMessageBox::Critical, ErrorCaption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::beep() {
    QApplication::beep();
}
