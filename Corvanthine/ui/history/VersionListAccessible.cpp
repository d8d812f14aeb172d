/*
 * Gives the version list's screen reader view: once makeAccessibleVersionList installs the factory
 * and marks the rows widget, Qt asks the factory for an interface for that widget and for each
 * VersionRow. The list interface counts and orders its children by walking the rows widget's
 * layout again on each query, so rows added, removed or hidden are reflected without any notice
 * from here. Each row interface reads its name, selection and Press action straight from its
 * VersionRow.
 */
#include "ui/history/VersionListAccessible.h"

#include "ui/history/VersionRow.h"

#include <QAccessibleWidget>
#include <QLayout>

namespace {

// The dynamic property that marks the rows widget, so the factory knows which plain QWidget is the
// version list.
constexpr char versionListProperty[] = "accessibleVersionList";

// Layout items that hold no widget, or a widget other than a VersionRow, and hidden rows are left
// out; a widget without a layout gives an empty list.
QList<VersionRow*> shownRows(const QWidget* rows) {
    QList<VersionRow*> shown;
    const QLayout* layout = rows->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        auto* row = qobject_cast<VersionRow*>(layout->itemAt(i)->widget());
        if (row && !row->isHidden())
            shown.append(row);
    }
    return shown;
}

// Lists the rows alone: the separator between the current prompt and the versions is no item.
class AccessibleVersionList : public QAccessibleWidget {
public:
    explicit AccessibleVersionList(QWidget* rows)
        : QAccessibleWidget(rows, QAccessible::List) {}

    int childCount() const override { return int(shownRows(widget()).size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<VersionRow*> rows = shownRows(widget());
        // An index outside the shown rows gives null.
        return index >= 0 && index < rows.size() ? QAccessible::queryAccessibleInterface(rows.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        auto* row = child ? qobject_cast<VersionRow*>(child->object()) : nullptr;
        // Gives -1 for anything that isn't a shown VersionRow of this list.
        return row ? int(shownRows(widget()).indexOf(row)) : -1;
    }
};

class AccessibleVersionRow : public QAccessibleWidget {
public:
    explicit AccessibleVersionRow(VersionRow* row)
        : QAccessibleWidget(row, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override {
        // Only the name is replaced, with the row's date-bearing summary; other texts come from
        // the base class.
        return t == QAccessible::Name ? row()->summary() : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isSelected();
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    // Press clicks the row, so it chooses the entry just as a mouse click does.
    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            row()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    VersionRow* row() const { return static_cast<VersionRow*>(widget()); }
};

// VersionRow is checked first; any other object gets null, leaving it to Qt's other factories.
QAccessibleInterface* versionListFactory(const QString&, QObject* object) {
    if (auto* row = qobject_cast<VersionRow*>(object))
        return new AccessibleVersionRow(row);
    if (object && object->isWidgetType() && object->property(versionListProperty).toBool())
        return new AccessibleVersionList(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void makeAccessibleVersionList(QWidget* rows, const QString& name) {
    // Before the name: naming tells a listening screen reader, which has Qt make the interface.
    QAccessible::installFactory(versionListFactory);
    rows->setProperty(versionListProperty, true);
    rows->setAccessibleName(name);
}
