// The main function of every GUI test: the offscreen platform unless the
// environment names another (so that a test started by hand opens no
// window), no reachable print queue, printing and SVG images linked in, one
// application object, and message boxes, save dialogs and printers that stop
// the test with a message until the test installs its own.
//
//     KORVESSA_GUI_TEST_MAIN(TemplateFormTest)
#pragma once

#include <QObject>
#include <functional>
#include <memory>

int runGuiTest(int argc, char** argv, const std::function<std::unique_ptr<QObject>()>& makeTest);

#define KORVESSA_GUI_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char** argv) {                                                              \
        return runGuiTest(argc, argv, [] { return std::make_unique<TestClass>(); });               \
    }
