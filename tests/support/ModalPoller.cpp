/*
 * A timer looks for the modal widget, because the call that opens it may block the test.
 */
#include "support/ModalPoller.h"

#include <QApplication>
#include <QTimer>

void whenModalAppears(const std::function<void(QWidget*)>& handle) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped first, so that an event loop run by handle cannot trigger it again.
            timer->stop();
            timer->deleteLater();
            handle(modal);
        }
    });
    timer->start(10);
}
