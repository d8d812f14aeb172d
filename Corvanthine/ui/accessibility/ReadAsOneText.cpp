/*
 * Marks a widget by a property and gives it an accessible name; a factory, installed on the first
 * call, then makes each marked widget's interface a static text with no children, so its labels
 * are never reached on their own.
 */
#include "ui/accessibility/ReadAsOneText.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr char readAsOneTextProperty[] = "readAsOneText";

class AccessibleTextGroup : public QAccessibleWidget {
public:
    explicit AccessibleTextGroup(QWidget* group)
        : QAccessibleWidget(group, QAccessible::StaticText) {}

    // Every query of children answers none: a count of 0, no child, index -1, nothing at any
    // point.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface* accessibleTextGroup(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->property(readAsOneTextProperty).toBool())
        return nullptr;
    return new AccessibleTextGroup(widget);
}

} // namespace

void readAsOneText(QWidget* group, const QString& text) {
    // The static's initializer runs once, so the factory is installed only on the first call.
    static const bool installed = (QAccessible::installFactory(accessibleTextGroup), true);
    Q_UNUSED(installed);
    // Marked before anything asks for its interface, which Qt makes once.
    group->setProperty(readAsOneTextProperty, true);
    // The name is the one text the group reads, since the interface shows none of its labels.
    group->setAccessibleName(text);
}
