#pragma once

#include <QAccessibleObject>

// The application as a screen reader reads it: Qt's, with the popups on show (menus, the analysis help)
// as windows of the application. Qt leaves popups out of the application's windows, so a screen reader
// walking the application's windows never met an open menu or popover.
class AccessibleApplication : public QAccessibleApplication {
public:
    // Has the application read so from now on. Call it once the application object exists and before
    // anything asks for its accessibility interface (Qt keeps the first one made).
    static void install();

    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* child(int index) const override;
};
