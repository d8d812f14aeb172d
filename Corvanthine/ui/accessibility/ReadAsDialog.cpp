/*
 * Reads windows marked by readAsDialog with the dialog role: a factory, installed on the first
 * call, makes that interface for each marked window and returns null for every other object.
 */
#include "ui/accessibility/ReadAsDialog.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr char readAsDialogProperty[] = "readAsDialog";

QAccessibleInterface* accessibleDialogWindow(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || !widget->property(readAsDialogProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Dialog);
}

} // namespace

void readAsDialog(QWidget* window) {
    // The static's initializer runs once, so the factory is installed only on the first call.
    static const bool installed = (QAccessible::installFactory(accessibleDialogWindow), true);
    Q_UNUSED(installed);
    // Marked before anything asks for its interface, which Qt makes once.
    window->setProperty(readAsDialogProperty, true);
}
