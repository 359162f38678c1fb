#include "desktop-qt/platform/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

// The dynamic property that holds the role setAccessibleRole gave.
constexpr const char* RoleProperty = "korvessaAccessibleRole";

// Qt asks its factories for each class of an object from the most derived
// one up; a widget with the property gets its interface here, every other
// object from Qt's own factories.
QAccessibleInterface* interfaceWithRole(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object),
                                 static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    // Installed once, with the first widget that needs it.
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(interfaceWithRole), true);
    widget->setProperty(RoleProperty, static_cast<int>(role));
}
