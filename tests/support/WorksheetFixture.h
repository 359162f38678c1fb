// A worksheet window for one test: the saved worksheet file in a private
// temporary folder, the dialogs recorded.
#pragma once

#include "core/common/ModuleStrings.h"
#include "desktop-qt/TemplateForm/TemplateForm.h"
#include "support/FakeDialogs.h"
#include "support/ResultsTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class WorksheetFixture {
public:
    WorksheetFixture() = default;
    WorksheetFixture(const WorksheetFixture&) = delete;
    WorksheetFixture& operator=(const WorksheetFixture&) = delete;

    QString dataFile() const {
        return m_folder.filePath(QString::fromStdString(korvessa::DataFileName));
    }

    void writeDataFile(const QByteArray& bytes) const {
        QFile file(dataFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QByteArray readDataFile() const { return fileContents(dataFile()); }

    TfrmTemplate& create() {
        m_form = std::make_unique<TfrmTemplate>(m_folder.path(), m_session);
        return *m_form;
    }

    // Creates the window, shows it and waits until it is active.
    TfrmTemplate& createShown() {
        TfrmTemplate& w = create();
        w.show();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("worksheet window did not become active");
        return w;
    }

    QTemporaryDir m_folder;
    FakeDialogs m_dialogs;
    korvessa::WorksheetSession m_session{'.'};
    std::unique_ptr<TfrmTemplate> m_form;
};

// The control that holds the focus, by its name on the worksheet; a radio
// button counts as its group.
inline QString focusedControl(const TfrmTemplate& w) {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    const std::pair<const QWidget*, const char*> controls[] = {
        {w.txtInput1, "txtInput1"},       {w.txtInput2, "txtInput2"},
        {w.txtInput3, "txtInput3"},       {w.txtInput4, "txtInput4"},
        {w.RadioGroup1, "RadioGroup1"},   {w.RadioGroup3, "RadioGroup3"},
        {w.memoComments, "memoComments"}, {w.cmdCompute, "cmdCompute"},
        {w.btnclearData, "btnclearData"}, {w.ExitBtn, "ExitBtn"},
        {w.DescripFld, "DescripFld"},
    };
    for (const auto& [control, name] : controls)
        if (control == focus || control->isAncestorOf(focus))
            return QString::fromLatin1(name);
    return QString::fromLatin1(focus->metaObject()->className());
}
