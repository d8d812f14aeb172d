#pragma once

#include <QAccessibleWidget>

class SymbolLabel;

// A symbol label as a screen reader reads it: one with a text is that text; one of a symbol alone is
// decoration, left to Qt.
class AccessibleSymbolLabel : public QAccessibleWidget {
public:
    // Has every SymbolLabel with a text read so.
    static void install();

    explicit AccessibleSymbolLabel(SymbolLabel* label);

    QString text(QAccessible::Text kind) const override;
};
