/*
 * Gives SymbolLabel widgets that have a text a static-text interface. Its name falls back to the
 * label's content text when no accessible name is set. Labels without text get no interface from
 * this factory.
 */
#include "ui/accessibility/AccessibleSymbolLabel.h"

#include "ui/kit/SymbolWidgets.h"

namespace {

QAccessibleInterface* symbolLabelFactory(const QString& className, QObject* object) {
    auto* label = qobject_cast<SymbolLabel*>(object);
    // Labels of a symbol alone get null, so Qt's default handles them.
    if (!label || className != QLatin1String("SymbolLabel") || label->content().text.isEmpty())
        return nullptr;
    return new AccessibleSymbolLabel(label);
}

} // namespace

void AccessibleSymbolLabel::install() {
    QAccessible::installFactory(symbolLabelFactory);
}

AccessibleSymbolLabel::AccessibleSymbolLabel(SymbolLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QString AccessibleSymbolLabel::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const SymbolLabel*>(widget())->content().text;
    return QAccessibleWidget::text(kind);
}
