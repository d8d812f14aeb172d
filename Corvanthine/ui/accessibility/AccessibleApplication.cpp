/*
 * Adds the visible popup windows to Qt's accessible application. A factory hands out this
 * interface for the application object alone. Child counting, indexing and lookup place the popups
 * after Qt's own top-level windows, and the popups are looked up afresh on each call, so the
 * children follow popups as they open and close.
 */
#include "ui/accessibility/AccessibleApplication.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

// Keeps only top-level windows of popup type that are visible and whose accessible root has an
// object, in the order Qt lists them.
QObjectList shownPopups() {
    QObjectList popups;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() != Qt::Popup || !window->isVisible())
            continue;
        if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object())
            popups.append(root->object());
    }
    return popups;
}

QAccessibleInterface* accessibleApplication(const QString& className, QObject* object) {
    if (object == qApp && className == QLatin1String(qApp->metaObject()->className()))
        return new AccessibleApplication;
    return nullptr;
}

} // namespace

void AccessibleApplication::install() {
    // Makes later calls do nothing, so the factory is installed once however often this is called.
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(accessibleApplication);
    installed = true;
}

int AccessibleApplication::childCount() const {
    return QAccessibleApplication::childCount() + int(shownPopups().size());
}

int AccessibleApplication::indexOfChild(const QAccessibleInterface* child) const {
    const int window = QAccessibleApplication::indexOfChild(child);
    if (window >= 0 || !child)
        return window;
    // With 3 windows, the second popup shown answers 3 + 1 = 4. A child that is neither a window
    // nor a shown popup gets -1.
    const int popup = int(shownPopups().indexOf(child->object()));
    return popup < 0 ? -1 : QAccessibleApplication::childCount() + popup;
}

QAccessibleInterface* AccessibleApplication::child(int index) const {
    const int windows = QAccessibleApplication::childCount();
    if (index < windows)
        return QAccessibleApplication::child(index);
    // value() returns null for an index past the last popup, so such an index yields null, not an
    // interface.
    QObject* popup = shownPopups().value(index - windows);
    return popup ? QAccessible::queryAccessibleInterface(popup) : nullptr;
}
